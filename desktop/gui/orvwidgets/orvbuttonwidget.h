#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

// Clickable frame of an icon label and a text label (menu entries, dialog buttons), styled by
// its "class" and the dynamic properties "hover" and "pressed".
//
// Keys: Space clicks a focused button; Return and Enter click it only when it is its dialog's
// default (a dialog whose confirmation destroys something has no default).
class OrvButtonWidget : public QFrame
{
    Q_OBJECT
public:
    enum IconPosition { IconLeft = 0, IconRight = 1, NoIcon = 2 };

    explicit OrvButtonWidget(QWidget* parent = nullptr);

    // 0 before the text, 1 after it, 2 hidden; other values leave the icon out of the layout.
    void setIconPosition(int position);
    // An empty path changes nothing.
    void setIcon(const QString& svgPath, const QSize& size);
    QPixmap icon() const;
    void setText(const QString& text);
    QString text() const;
    void setTextAlignment(Qt::Alignment alignment);
    void setLayoutMargins(const QMargins& margins);
    void setSpacing(int spacing);

    void setDefault(bool isDefault) { m_default = isDefault; }
    bool isDefault() const { return m_default; }
    // As a click by the mouse.
    void click();

    QLabel* iconLabel() const { return m_lblIcon; }
    QLabel* textLabel() const { return m_lblText; }

signals:
    void clicked();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setState(const char* name, bool value);

    QHBoxLayout* m_layout = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
    bool m_default = false;
};
