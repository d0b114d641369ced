#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

class IOrvState;

// A panel that shows one of its states at a time, by state id (the dashboard's state panel, the
// backup and restore pages' header states). Ids it does not know are ignored. Each state widget
// is made on first request and then reused, so it keeps its data between showings.
class IStatesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IStatesWidget(QWidget* parent = nullptr);
    // Deletes every state widget still alive, placed or not.
    ~IStatesWidget() override;

    // Shows the state of this id and emits currentStateChanged(id).
    virtual void setCurrentState(int stateId) = 0;

    // The live widget made for this id; null when none was made or it is gone.
    IOrvState* state(int stateId) const;

signals:
    void currentStateChanged(int stateId);

protected:
    // The live widget for this id, else a new one from createState (stored, *created set);
    // null for an id without a class.
    IOrvState* findOrCreateState(int stateId, bool* created);
    // Built without a parent; null for an id the panel does not know.
    virtual IOrvState* createState(int stateId) const = 0;

    // Guarded: a deleted widget counts as absent and is replaced by the next creation.
    QMap<int, QPointer<IOrvState>> m_states;
};
