#pragma once

// Stores file versions in orvbackend-double the way the service's backup does (uploadFile):
// begin_upload, a delta against the previous signature when the double asks for one, negotiate,
// upload addresses, storage PUTs and complete_upload.

#include "doubleinstance.h"
#include "doubleupload.h"

namespace restore_test {

using namespace double_test;
using namespace orv_http;

// One snapshot holding the given versions; returns its date (0 on failure).
inline quint32 storeSnapshot(DoubleInstance& d, const QString& workDir, const QList<QPair<QString, QByteArray>>& files)
{
    const Reply start = d.call(API_BACKUP_SNAPSHOT_START_URL, form({{POST_SIZE, QStringLiteral("1000")}}));
    const quint32 date = start.status == 200 ? quint32(start.object().value(POST_SNAPSHOT_DATE).toDouble()) : 0;
    for (const auto& f : files) {
        if (uploadFile(d, workDir, f.first, f.second).code != 0)
            return 0;
    }
    return d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status == 200 ? date : 0;
}

} // namespace restore_test
