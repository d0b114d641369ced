#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

// The "Space Left" square of the info bar: its style class draws the picture, a label over the
// lower half shows the caption and the amount.
class SpaceButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SpaceButton(QWidget* parent = nullptr);

    // Rebuilds the label only when the text changes.
    void setSpaceLeft(const QString& text);
    QString spaceLeft() const { return m_spaceLeft; }
    QLabel* label() const { return m_label; }
    // Rebuilds the label for the current size, colours and language.
    void updateLabel();

private slots:
    void onSkinChanged();

private:
    void loadColors();

    QLabel* m_label = nullptr;
    int m_fontSize = 10;
    QString m_spaceLeft;
    QString m_firstColor;
    QString m_secondColor;
};
