#pragma once

#include <QMetaObject>
#include <QObject>

// Runs a function on its context object's thread right after the current event, once however
// often it is asked for meanwhile. A member of the context object: the posted call goes with it.
class CoalescedCall
{
public:
    template <typename Fn>
    void post(QObject* context, Fn fn)
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            context,
            [this, fn] {
                m_pending = false;
                fn();
            },
            Qt::QueuedConnection);
    }

private:
    bool m_pending = false;
};
