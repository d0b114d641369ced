#pragma once

// Widgets of a dialog by object name; a missing one ends the test run at once.

#include <QLabel>

template <typename W>
W* child(QWidget* parent, const char* name)
{
    W* widget = parent->findChild<W*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

inline QString text(QWidget* parent, const char* name)
{
    return child<QLabel>(parent, name)->text();
}
