#pragma once

#include <QtGlobal>

// Keys of RestoreFileData (ipc/ipcmessagetypes.h): one file the desktop wants back.
// A missing key reads as an invalid QVariant: 0 for numbers, empty for strings.
namespace RestoreFileDataField {
enum Field : quint8 {
    Action = 0,           // int: 1 replace an existing file, 0 keep it under a numbered name
    FilePath = 1,         // QString, as backed up, maybe starting with a path tag
    SnapshotDate = 2,     // uint, time_t
    Size = 3,             // qulonglong
    ModificationDate = 4, // uint, time_t; not read by the service
    Sha256 = 5            // QString, hex digest of the version
};
}
