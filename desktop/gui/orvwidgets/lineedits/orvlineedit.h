#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QString>

class QHBoxLayout;
class QLabel;
class QSpacerItem;

// A line edit with a small icon inside its left (0) or right (1, the default) end; the text
// margins keep the text clear of it.
class OrvLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum IconPosition : int { IconLeft = 0, IconRight = 1 };

    explicit OrvLineEdit(QWidget* parent = nullptr);
    ~OrvLineEdit() override;

    // An SVG at the icon's size.
    void setIcon(const QString& svgPath);
    void setIcon(const QIcon& icon);
    // An unchanged value touches nothing; a value other than 0 and 1 leaves the icon out.
    void setIconPosition(int position);
    int iconPosition() const { return m_iconPosition; }

private slots:
    void applyColorScheme();

private:
    void layOutIcon();

    QHBoxLayout* m_layout = nullptr;
    QSpacerItem* m_spacer = nullptr;
    QLabel* m_lblIcon = nullptr;
    int m_iconPosition = IconRight;
};
