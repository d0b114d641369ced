#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>

class QWidget;

// The window a tooltip's owner sits in, looked up once at the owner's global top-left, and the
// rectangle pop-ups keep inside: the window's geometry without a dialog's transparent shadow.
class PopupBounds
{
public:
    // A null rectangle when there is no window (the pop-up then keeps inside the main window).
    QRect boundsFor(const QWidget* owner);
    QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    QMargins m_margins;
    bool m_lookedUp = false;
};
