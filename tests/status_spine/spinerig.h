#pragma once

#include <QStringList>

#include "gui/states/guistatesmanagers.h"
#include "gui/states/headerstatesmanager.h"
#include "gui/states/infostatesmanager.h"
#include "gui/states/istateswidget.h"
#include "guitestlook.h"
#include "states/statecondition.h"
#include "states/statesmanagersholder.h"

// A states panel that keeps every id it is sent.
class RecordingStatesWidget : public IStatesWidget
{
public:
    void setCurrentState(int stateId) override
    {
        ids << stateId;
        emit currentStateChanged(stateId);
    }
    QList<int> ids;

protected:
    IOrvState* createState(int) const override { return nullptr; }
};

// Steps of a condition sequence, one per string:
//   "c:6=1" setCondition, "q:6=0" the same muted, "m:0=0,1=1" setConditions ("m:" empty),
//   "qm:..." setConditions muted, "r" reset.
inline void runStep(StatesManagersHolder* holder, const QString& step)
{
    if (step == QLatin1String("r")) {
        holder->reset();
        return;
    }
    const int colon = step.indexOf(QLatin1Char(':'));
    const QString kind = step.left(colon);
    QMap<quint8, bool> values;
    for (const QString& pair : step.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split(QLatin1Char('='));
        values.insert(quint8(kv.at(0).toUInt()), kv.at(1) == QLatin1String("1"));
    }
    if (kind == QLatin1String("c") || kind == QLatin1String("q")) {
        StatesManagersHolder::QuietScope quiet(holder, kind == QLatin1String("q"));
        holder->setCondition(StateCondition(values.firstKey()), values.first());
    } else {
        StatesManagersHolder::QuietScope quiet(holder, kind == QLatin1String("qm"));
        holder->setConditions(values);
    }
}
