#pragma once

#include <QMap>
#include <QString>

// Free bytes of every mounted volume the backup can use, by mount path.
QMap<QString, quint64> getVolumesFreeSpace();
