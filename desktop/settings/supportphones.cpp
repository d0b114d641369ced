#include "settings/supportphones.h"

#include "coresettings.h"
#include "orvguiconstants.h"

SupportPhones SupportPhones::read()
{
    auto value = [](const QString& key) { return CoreSettings::value(key).toString().trimmed(); };
    return {value(SUPPORT_PHONE_IRELAND), value(SUPPORT_PHONE_USA), value(SUPPORT_PHONE_USA_TOLL_FREE)};
}
