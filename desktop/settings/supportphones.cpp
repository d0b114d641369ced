#include "settings/supportphones.h"

#include "coresettings.h"
#include "orvguiconstants.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"

SupportPhones SupportPhones::read(const SettingsManager* settings)
{
    const QMap<int, QString> reply = settings ? settings->backendLinks() : QMap<int, QString>();
    auto value = [&reply](BackendLink fromReply, const QString& key) {
        const QString given = reply.value(int(fromReply)).trimmed();
        return given.isEmpty() ? CoreSettings::value(key).toString().trimmed() : given;
    };
    return {value(BackendLink::SupportPhoneIreland, SUPPORT_PHONE_IRELAND),
            value(BackendLink::SupportPhoneUsa, SUPPORT_PHONE_USA),
            value(BackendLink::SupportPhoneUsaTollFree, SUPPORT_PHONE_USA_TOLL_FREE)};
}
