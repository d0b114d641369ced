#pragma once

#include <QPixmap>
#include <QPushButton>

// The small text button of the info states: its icon turns to the hover picture while the mouse
// is over it and back to the normal one when it leaves or presses.
class ActionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ActionButton(QWidget* parent = nullptr);

    // An svg that does not load gives an empty icon.
    void setPixmaps(const QString& normalSvg, const QString& hoverSvg);

    const QPixmap& normalPixmap() const { return m_pixNormal; }
    const QPixmap& hoverPixmap() const { return m_pixHover; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_pixNormal;
    QPixmap m_pixHover;
};
