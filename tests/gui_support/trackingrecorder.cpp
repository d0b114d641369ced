/*
 * Listens to a tracking manager's queueing signal and keeps the events in a list under a mutex.
 * The queries work on the copy that events() returns, so logging threads are held up only while
 * the list is copied.
 */
#include "trackingrecorder.h"

#include <QMutexLocker>
#include <QTest>

#include "tracking/trackingmanager.h"

namespace gui_test {

TrackingRecorder::TrackingRecorder(TrackingManager* manager, QObject* parent) : QObject(parent), m_manager(manager)
{
    // Direct: the event is recorded when it is logged, on the thread that logs it.
    connect(m_manager, &TrackingManager::logEventQueued, this,
            [this](int level, QString category, QString action, QString label) {
                // The logging thread writes here while the test's thread may be reading.
                QMutexLocker lock(&m_mutex);
                m_events.append(TrackedEvent{level, category, action, label});
            },
            Qt::DirectConnection);
}

QList<TrackedEvent> TrackingRecorder::events() const
{
    // The mutex is not recursive, so a method that holds it must not call this.
    QMutexLocker lock(&m_mutex);
    return m_events;
}

void TrackingRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}

int TrackingRecorder::count(const QString& action) const
{
    int n = 0;
    for (const TrackedEvent& e : events())
        n += e.action == action ? 1 : 0;
    return n;
}

QList<TrackedEvent> TrackingRecorder::find(const QString& category, const QString& action) const
{
    QList<TrackedEvent> found;
    for (const TrackedEvent& e : events()) {
        if (e.category == category && e.action == action)
            found.append(e);
    }
    return found;
}

QStringList TrackingRecorder::userActions(const QString& category) const
{
    QStringList out;
    for (const TrackedEvent& e : events()) {
        if (e.category != category)
            continue;
        out << e.action;
        // The extra entry makes a comparison with the expected actions fail: a level 4 event "A"
        // gives "A", "bad level or label".
        if (e.level != 5 || !e.label.isEmpty())
            out << QStringLiteral("bad level or label");
    }
    return out;
}

bool TrackingRecorder::waitFor(const QString& action, int timeoutMs) const
{
    // Events recorded earlier count too and end the wait at once; call clear() first to wait for a
    // new one.
    return QTest::qWaitFor([&] { return count(action) > 0; }, timeoutMs);
}

} // namespace gui_test
