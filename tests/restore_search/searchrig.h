#pragma once

// The restore search tests: search requests seen by the scripted service end and its replies.

#include "ipc/ipcrecordkeys.h"
#include "preprig.h"

namespace search_test {

using namespace prep_test;

struct SearchRequest
{
    SearchFileData data;
    qint64 id = 0;
    QString token() const { return data.value(SearchFileDataKey::Token).toString(); }
};

inline SearchRequest searchRequest(const Rig& rig, int index)
{
    SearchRequest r;
    S::parseSearchInBackupAndDrive(rig.requests(T::SearchInBackupAndDrive).value(index).getPayload(), r.data, r.id);
    return r;
}

inline void replySearch(Rig& rig, quint32 error, const QByteArray& json, qint64 id)
{
    rig.service->send(IpcMessage(toCode(T::SearchInBackupAndDrive), S::makeSearchInBackupAndDriveResult(error, json, id), 0));
}

// [name, snapshot date, is file, size, sha256, several versions, ctime, mtime, folder path]
inline QJsonArray hit(const QString& folder, const QString& name, qint64 size = 10, bool isFile = true)
{
    return QJsonArray{name, 1650000000, isFile, size, QStringLiteral("ab"), false, 1630000000, 1640000000, folder};
}

// count rows a.000, a.001... in one folder.
inline QJsonArray hits(const QString& folder, int count, int from = 0, const QString& ext = QStringLiteral("txt"))
{
    QJsonArray rows;
    for (int i = from; i < from + count; ++i)
        rows.append(hit(folder, QStringLiteral("f%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(ext)));
    return rows;
}

} // namespace search_test
