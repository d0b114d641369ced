#pragma once

#include <QMetaType>
#include <QString>

// What storage reports of one part upload, to the upload manager alone: read field by field out
// of a table of boxed values, each answer cost the pass more than its own handling.
struct UploadPartResult
{
    QString jobId;
    quint32 part = 0;
    bool isSign = false;
    quint32 errorCode = 0;  // 0 on success
    quint32 statusCode = 0; // HTTP status of the last attempt, 0 without a reply
    QString etag;           // without quotes
    quint32 partSize = 0;   // bytes sent; the requested size when reading failed; 0 for a whole file
};

Q_DECLARE_METATYPE(UploadPartResult)
