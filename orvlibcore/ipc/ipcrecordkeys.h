#pragma once

#include <QtGlobal>

// Keys of the record maps of ipc/ipcmessagetypes.h that both programs fill or read. A key a
// writer does not know is absent; a reader takes absent as 0, empty or invalid.

// Keys of a BackupFileData map. The desktop application fills 0 and 3, the service the rest.
namespace BackupFileDataField {
enum Key : quint8 {
    AbsFileName = 0,      // QString, absolute local path
    Md5 = 1,              // QByteArray, hex digest of the file
    Sha256 = 2,           // QByteArray, hex digest of the file
    Size = 3,             // qulonglong, bytes
    ModificationDate = 4, // uint, seconds since the epoch
    CreationDate = 5,     // uint, seconds since the epoch
    SignatureName = 6,    // QString, local signature file
    SignatureSha256 = 7,  // QByteArray, hex digest of the signature
    SignatureMd5 = 8,     // QByteArray, hex digest of the signature
    SignatureSize = 9,    // qulonglong, bytes of the signature
    SignatureError = 10,  // int, SIGNATURE_ERROR_CODE when the signature or its digests failed
    SignatureData = 11,   // QByteArray, the signature itself when the service keeps it in memory (no key 6 then)
    FileContent = 12      // QByteArray, a small file's bytes as the service hashed them, uploaded from memory
};
}

// Keys of a BackupShortcutData map.
namespace BackupShortcutDataKey {
enum Key : quint8 { Tag = 0, Path = 1 };
}

// Keys of a SearchFileData map.
namespace SearchFileDataKey {
enum Key : quint16 {
    DeviceId = 0,
    BaseItemName = 1,
    PageSize = 2,
    FileMinSize = 3,
    FileMaxSize = 4,
    ItemDateFrom = 5,
    ItemDateTo = 6,
    FileExtensions = 7,
    FileTypes = 8,
    Token = 9
};
}

// Keys of RestoreFileData: one file the desktop wants back.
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

// Keys of a DriveNotification map. The service's drive worker fills 0 to 2; the desktop's drive
// model reads them all.
namespace DriveNotificationKey {
enum Key : quint8 {
    Flags = 0,            // int, DriveChangeFlag bits; change notices only
    Path = 1,             // relative to the drive folder: UTF-8 bytes in change notices, QString in the state
    Status = 2,           // int, sync status: 0 synced, 1 syncing, 2 failed
    HasLink = 3,          // bool
    HasCollaborators = 4, // bool
    HasVersions = 5       // bool
};
}

// Bits of DriveNotificationKey::Flags.
namespace DriveChangeFlag {
enum Flag : int {
    Created = 1,
    Removed = 2,
    Modified = 4,
    StatusChanged = 8,
    LinkChanged = 16,
    CollaboratorsChanged = 32,
    VersionsChanged = 64
};
}
