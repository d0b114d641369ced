#pragma once

#include <QDebug>

#include "backup/backupfiledata.h"

// Log form of a file record: a label and the value of each key present, without separators.
QDebug operator<<(QDebug debug, const BackupFileData* data);
