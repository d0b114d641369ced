#pragma once

#include <QList>
#include <QMetaType>

#include "ipc/ipcmessagetypes.h"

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
    SignatureError = 10   // int, SIGNATURE_ERROR_CODE when the signature or its digests failed
};
}

inline constexpr int SIGNATURE_ERROR_CODE = 2345;

// Key 10 counts as set only when it converts to an unsigned number other than 0.
inline bool hasSignatureError(const BackupFileData& data)
{
    return data.value(BackupFileDataField::SignatureError, 0).toUInt() != 0;
}

Q_DECLARE_METATYPE(QList<BackupFileData*>)
