#pragma once

// The scripted service rig with the delete requests read back and answered.

#include "preprig.h"

namespace delete_test {

using namespace prep_test;

struct FolderDelete
{
    QString path;
    QString device;
    quint32 date = 0;
    QString token;
};

struct BatchDelete
{
    DeleteBatchOfFilesDataList files;
    QString device;
    quint32 date = 0;
};

inline FolderDelete folderDelete(const Rig& rig, int index)
{
    FolderDelete r;
    S::parseDeleteDirectory(rig.requests(T::DeleteDirectory).value(index).getPayload(), r.path, r.device, r.date,
                            r.token);
    return r;
}

inline BatchDelete batchDelete(const Rig& rig, int index)
{
    BatchDelete r;
    S::parseDeleteBatchOfFiles(rig.requests(T::DeleteBatchOfFiles).value(index).getPayload(), r.files, r.device,
                               r.date);
    return r;
}

inline void reply(Rig& rig, T type, const QByteArray& json, quint32 error = 0)
{
    rig.service->send(IpcMessage(toCode(type), json, error));
}

inline QByteArray folderReply(int deleted, quint32 code = 0, bool last = true, const QString& token = QString())
{
    QJsonObject o{{QStringLiteral("code"), qint64(code)}, {QStringLiteral("deleted_files"), deleted},
                  {QStringLiteral("is_last_page"), last}, {QStringLiteral("next_token"), token}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// {"batch": {"0": {"<date>": code}, ...}}, one entry per code.
inline QByteArray batchReply(const QList<quint32>& codes)
{
    QJsonObject batch;
    for (int i = 0; i < codes.size(); ++i)
        batch.insert(QString::number(i), QJsonObject{{QStringLiteral("1700000000"), qint64(codes.at(i))}});
    return QJsonDocument(QJsonObject{{QStringLiteral("batch"), batch}}).toJson(QJsonDocument::Compact);
}

inline QStringList batchPaths(const BatchDelete& b)
{
    QStringList out;
    for (const DeleteBatchOfFilesData& f : b.files)
        out.append(f.absFileName);
    return out;
}

// A detached selected item as the restore page hands it over.
inline RestoreItemData* selected(const QString& path)
{
    const bool folder = path.endsWith(QLatin1Char('/'));
    return new RestoreItemData(path, folder, 0, false, 0, 0, 0, QString(), 0);
}

} // namespace delete_test
