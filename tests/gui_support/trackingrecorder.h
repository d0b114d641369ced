#pragma once

// Records every event a TrackingManager queues (logEventQueued), in order, from any thread.
// A manager that was never initialised sends nothing, so a test's manager stays local.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class TrackingManager;

namespace gui_test {

struct TrackedEvent
{
    int level = 0;
    QString category;
    QString action;
    QString label;
};

class TrackingRecorder : public QObject
{
    Q_OBJECT
public:
    explicit TrackingRecorder(TrackingManager* manager, QObject* parent = nullptr);

    TrackingManager* manager() const { return m_manager; }
    QList<TrackedEvent> events() const;
    int count(const QString& action) const;
    // The events of this category and action, in order.
    QList<TrackedEvent> find(const QString& category, const QString& action) const;
    // The actions of this category's user events, in order; an event off level 5 or with a label
    // shows as "bad level or label" after its action.
    QStringList userActions(const QString& category) const;
    // Waits (spinning the event loop) until an event of this action was recorded.
    bool waitFor(const QString& action, int timeoutMs = 5000) const;
    void clear();

private:
    TrackingManager* m_manager = nullptr;
    mutable QMutex m_mutex;
    QList<TrackedEvent> m_events;
};

} // namespace gui_test
