#include "device/deviceinfo.h"

#include <QCryptographicHash>

#include "orvconstants.h"
#include "platform/platformdevice.h"

QString DeviceInfo::getUniqueId()
{
    QString idText = PlatformDevice::machineIdText();
    // No machine id (containers, minimal systems): host and user name still give an id that
    // stays the same from run to run, rather than an empty one.
    if (idText.isEmpty())
        idText = PlatformDevice::hostName() + PlatformDevice::userName();
    return QString::fromLatin1(
        QCryptographicHash::hash(idText.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString DeviceInfo::getDeviceName()
{
    return PlatformDevice::hostName();
}

QString DeviceInfo::getUserAgent()
{
    return REQUEST_RAW_HEADER;
}

OrvVolumeInfoList DeviceInfo::getMountedVolumes()
{
    OrvVolumeInfoList volumes;
    volumes.append(PlatformDevice::homeVolume());
    volumes.append(PlatformDevice::removableVolumes());
    return volumes;
}
