#pragma once

#include <QString>

class SettingsManager;

// The support line's three phone numbers: as the back end's settings reply gave them, each one
// the reply lacks from this installation's settings (SUPPORT_PHONE_* in orvguiconstants.h);
// empty where neither has one.
struct SupportPhones
{
    QString ireland;
    QString usa;
    QString usaTollFree;

    // settings: where the reply's values are kept; null reads the installation's settings only.
    static SupportPhones read(const SettingsManager* settings);
};
