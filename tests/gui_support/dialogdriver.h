#pragma once

// Drives widgets and modal dialogs from a test.

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QWidget>

#include <functional>

class QDialog;

namespace gui_test {

// A mouse event with these buttons held, sent at once (QTest's moves carry no buttons).
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons);
// Runs the action once, as soon as the dialog is up as the active modal window (inside its exec()).
void whenModal(QDialog* dialog, const std::function<void()>& action);

// The descendant of that object name and type; the test stops with a fatal error without one.
template <typename T>
T* namedChild(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The visible top-level dialog of this type (the first found), or null.
template <typename Dialog>
Dialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace gui_test
