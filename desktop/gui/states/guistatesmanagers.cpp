#include "gui/states/guistatesmanagers.h"

#include "gui/notifications/notificationpresenter.h"
#include "gui/states/headerstatesmanager.h"
#include "gui/states/infostatesmanager.h"
#include "states/notificationstatescontroller.h"
#include "states/statesmanagersholder.h"

namespace gui_states {
void installManagers(StatesManagersHolder* holder, SettingsManager* settings)
{
    auto* info = new InfoStatesManager;
    holder->setManager(StatesManagersHolder::Info, info);
    holder->setManager(StatesManagersHolder::Header, new HeaderStatesManager);
    holder->setInfoStateHandlerRegistry(info->registry());
    if (NotificationStatesController* notifications = holder->notificationController()) {
        notifications->attachSettings(settings);
        notifications->setPresenter(new NotificationPresenter);
    }
}

InfoStatesManager* infoStatesManager(const StatesManagersHolder* holder)
{
    return holder ? dynamic_cast<InfoStatesManager*>(holder->manager(StatesManagersHolder::Info)) : nullptr;
}

HeaderStatesManager* headerStatesManager(const StatesManagersHolder* holder)
{
    return holder ? dynamic_cast<HeaderStatesManager*>(holder->manager(StatesManagersHolder::Header)) : nullptr;
}
} // namespace gui_states
