#pragma once

#include <QList>
#include <QSharedPointer>

#include <utility>

// Owned items sent to another thread: those still in the holder are freed with its last copy,
// so a queued delivery dropped with its receiver (or with the application), or a signal nobody
// is connected to any more, loses none.
template <typename T>
using HandedList = QSharedPointer<QList<T*>>;

template <typename T>
HandedList<T> handOver(const QList<T*>& items)
{
    return HandedList<T>(new QList<T*>(items), [](QList<T*>* left) {
        qDeleteAll(*left);
        delete left;
    });
}

// The items pass to the caller; the holder is left empty. Empty for a null holder.
template <typename T>
QList<T*> takeHanded(const HandedList<T>& holder)
{
    return holder ? std::exchange(*holder, QList<T*>()) : QList<T*>();
}
