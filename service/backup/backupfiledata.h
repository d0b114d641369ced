#pragma once

#include <QList>
#include <QMetaType>

#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"

inline constexpr int SIGNATURE_ERROR_CODE = 2345;

// Key 10 counts as set only when it converts to an unsigned number other than 0.
inline bool hasSignatureError(const BackupFileData& data)
{
    return data.value(BackupFileDataField::SignatureError, 0).toUInt() != 0;
}

Q_DECLARE_METATYPE(QList<BackupFileData*>)
