#pragma once

#include <QString>

// The support line's three phone numbers as this installation's settings give them
// (SUPPORT_PHONE_* in orvguiconstants.h); empty where the deployment set none.
struct SupportPhones
{
    QString ireland;
    QString usa;
    QString usaTollFree;

    static SupportPhones read();
};
