/*
 * Delivers hand-made mouse events synchronously, and finds the moment a dialog becomes modal by
 * polling every 10 ms.
 */
#include "dialogdriver.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

namespace gui_test {

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void whenModal(QDialog* dialog, const std::function<void()>& action)
{
    // Owned by the dialog, so a dialog deleted before it was shown takes the poll with it.
    auto* poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, action] {
        if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        // Stopped before the action, which may spin an event loop and would otherwise be entered
        // again.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(10);
}

} // namespace gui_test
