#pragma once

#include <QString>

#include "device/orvvolumeinfo.h"

// Questions both programs ask about this machine. Static only; keeps no state.
class DeviceInfo
{
public:
    DeviceInfo() = delete;

    // 32 lower-case hex digits, the same for every user and run on this machine.
    static QString getUniqueId();
    static QString getDeviceName();
    // No web engine here: always the shared browser user agent.
    static QString getUserAgent();
    // The home folder's entry (type 1) first, then one entry (type 2) per removable volume.
    static OrvVolumeInfoList getMountedVolumes();
};
