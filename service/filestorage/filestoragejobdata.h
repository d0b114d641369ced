#pragma once

#include <QMap>
#include <QVariant>

// Result record of one storage job, passed by value through FileStorageComm::jobFinished.
using FileStorageJobData = QMap<int, QVariant>;

namespace FileStorageJobDataField {
enum Key : int {
    Type = 0,       // int, FSJobType
    Id = 1,         // QString
    StatusCode = 2, // uint, HTTP status of the last attempt, 0 without a reply
    ErrorCode = 3,  // uint, 0 on success
    ETag = 4,       // QString without quotes (uploads)
    IsSign = 5,     // bool (uploads)
    Part = 6,       // uint (uploads)
    PartSize = 7,   // uint, bytes sent; the requested size when reading failed; 0 for a whole file
    FileName = 8,   // QString (downloads)
    Sha256 = 9,     // QString, lower-case hex of the bytes written (downloads that asked for it, when good)
    WrittenSize = 10, // qulonglong, the bytes written (with Sha256)
    // qulonglong (downloads), when not 0: bytes written by downloads and not yet counted by a
    // dataDownloaded notice; taken as one of those notices just before this end.
    DownloadedBytes = 11
};
}
namespace FileStorageJobDataKey = FileStorageJobDataField;

// Error codes of the storage side besides network (QNetworkReply) and file (QFileDevice) errors.
namespace FileStorageError {
inline constexpr quint32 NoPartNumber = 666;      // part size given but part number 0
inline constexpr quint32 Stalled = 99999;         // no progress through the last retry
inline constexpr quint32 StalledStatus = 500;
inline constexpr quint32 UnknownJobType = 666;
}
