#include "rdiff/backupfiledatadebug.h"

namespace {

const char* labelOf(quint8 key)
{
    switch (key) {
    case BackupFileDataField::AbsFileName: return "Absolute file name: ";
    case BackupFileDataField::Md5: return "MD5: ";
    case BackupFileDataField::Sha256: return "SHA256: ";
    case BackupFileDataField::Size: return "Size: ";
    case BackupFileDataField::SignatureName: return "Signature name: ";
    case BackupFileDataField::SignatureSha256: return "Signature SHA256: ";
    case BackupFileDataField::SignatureMd5: return "Signature MD5: ";
    case BackupFileDataField::SignatureSize: return "Signature Size: ";
    default: return nullptr;
    }
}

} // namespace

QDebug operator<<(QDebug debug, const BackupFileData* data)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace();
    if (!data)
        return debug << "BackupFileData(null)";
    for (auto it = data->cbegin(); it != data->cend(); ++it) {
        if (const char* label = labelOf(it.key()))
            debug << label << it.value().toString();
    }
    return debug;
}
