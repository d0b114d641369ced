#pragma once

#include <QFrame>

class QLabel;

// Title bar of a dialog content: a square icon of the bar's height and a text.
class OrvDlgTitle : public QFrame
{
    Q_OBJECT
public:
    explicit OrvDlgTitle(QWidget* parent = nullptr);

    void setIcon(const QString& iconPath);
    void setText(const QString& text);
    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderIcon();

    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
    QString m_iconPath;
};
