#pragma once

#include <QWidget>

// A panel that shows one of its states at a time, by state id (the dashboard's state panel, the
// backup and restore pages' header states). Ids it does not know are ignored.
class IStatesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IStatesWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    // Shows the state of this id and emits currentStateChanged(id).
    virtual void setCurrentState(int stateId) = 0;

signals:
    void currentStateChanged(int stateId);
};
