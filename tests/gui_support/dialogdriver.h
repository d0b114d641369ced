#pragma once

// Drives widgets and modal dialogs from a test.

#include <QEvent>
#include <QPoint>

#include <functional>

class QDialog;
class QWidget;

namespace gui_test {

// A mouse event with these buttons held, sent at once (QTest's moves carry no buttons).
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons);
// Runs the action once, as soon as the dialog is up as the active modal window (inside its exec()).
void whenModal(QDialog* dialog, const std::function<void()>& action);

} // namespace gui_test
