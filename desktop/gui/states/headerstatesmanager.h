#pragma once

#include <QList>
#include <QPointer>

#include "states/statesmanager.h"

class IStatesWidget;

// Key 2 of the states holder: decides the header states of the backup and the restore page. Every
// header id goes to every registered page widget, which shows only its own page's ids.
class HeaderStatesManager : public StatesManager
{
public:
    HeaderStatesManager();

    // A widget already listed is not added again; not owned.
    void addStatesWidget(IStatesWidget* widget);
    void setState(int headerStateId);

protected:
    void createStates() override;

private:
    // Held weakly: a page deleted before the manager is skipped.
    QList<QPointer<IStatesWidget>> m_widgets;
};
