#pragma once

// Doubles of the back-end communicator and the storage facade with the slot and signal names the
// upload worker uses.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>

#include <functional>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"
#include "filestorage/fsuploadjob.h"
#include "filestorage/uploadpartresult.h"

// Records every call; replies are injected by the test.
class FakeBackend : public QObject
{
    Q_OBJECT
public:
    QList<SnapshotJobList> negotiated;
    QList<SnapshotUrlDataList> urlRequests;
    // Each pass's guess of the next one, with the number of url requests made when it came.
    QList<QPair<int, SnapshotUrlDataList>> prepared;
    QList<SnapshotJobList> completed;
    QList<QList<BackupFileData*>> beginUploads;
    std::function<void()> onBeginUpload; // as each begin_upload is asked for
    std::function<void()> onNegotiate;   // as each negotiate_upload is asked for

public slots:
    void backupBeginUpload(const QList<BackupFileData*>& files)
    {
        beginUploads.append(files);
        if (onBeginUpload)
            onBeginUpload();
    }
    void backupAskUploadParams(const SnapshotJobList& jobs)
    {
        negotiated.append(jobs);
        if (onNegotiate)
            onNegotiate();
    }
    void backupGetUploadUrls(const SnapshotUrlDataList& requests) { urlRequests.append(requests); }
    void prepareUploadUrls(const SnapshotUrlDataList& requests) { prepared.append({urlRequests.size(), requests}); }
    void backupCompleteUpload(const SnapshotJobList& jobs) { completed.append(jobs); }

signals:
    void backupUploadParamsResponse(uint error, QByteArray response);
    void backupUploadUrlsResponse(uint error, QByteArray response);
    void backupCompleteUploadResponse(uint error, QByteArray response);
};

// Keeps (and finally frees) the transfers handed over; results are injected by the test.
class FakeStorage : public QObject
{
    Q_OBJECT
public:
    ~FakeStorage() override { qDeleteAll(handed); }
    QList<FSUploadJob*> handed;

public slots:
    void addJobs(FSJobList jobs)
    {
        for (FSJob* job : jobs)
            handed.append(static_cast<FSUploadJob*>(job));
    }

signals:
    void uploadFinished(const UploadPartResult& result);
};

// Answers every request at once, as a well-behaved back end and storage would, from whatever
// thread calls it: single-part negotiation, an address for every part, code 0 on complete.
class AnsweringBackend : public QObject
{
    Q_OBJECT
public slots:
    void backupAskUploadParams(const SnapshotJobList& jobs)
    {
        QJsonArray batch;
        for (int i = 0; i < jobs.size(); ++i)
            batch.append(QJsonObject{{"code", 0}, {"is_multipart", false}, {"sign_is_multipart", false}});
        emit backupUploadParamsResponse(0, QJsonDocument(QJsonObject{{"batch", batch}}).toJson());
    }
    void backupGetUploadUrls(const SnapshotUrlDataList& requests)
    {
        QJsonArray batch;
        for (const SnapshotUrlData& r : requests) {
            QJsonObject urls, signUrls;
            for (uint p : r.partNumbers)
                urls.insert(QString::number(p), QStringLiteral("http://127.0.0.1:9/%1/%2").arg(r.jobId).arg(p));
            for (uint p : r.signPartNumbers)
                signUrls.insert(QString::number(p), QStringLiteral("http://127.0.0.1:9/%1/s%2").arg(r.jobId).arg(p));
            batch.append(QJsonObject{{"job_id", r.jobId}, {"urls", urls}, {"sign_urls", signUrls}});
        }
        emit backupUploadUrlsResponse(0, QJsonDocument(QJsonObject{{"batch", batch}}).toJson());
    }
    void backupCompleteUpload(const SnapshotJobList& jobs)
    {
        QJsonArray batch;
        for (int i = 0; i < jobs.size(); ++i)
            batch.append(QJsonObject{{"code", 0}});
        emit backupCompleteUploadResponse(0, QJsonDocument(QJsonObject{{"batch", batch}}).toJson());
    }

signals:
    void backupUploadParamsResponse(uint error, QByteArray response);
    void backupUploadUrlsResponse(uint error, QByteArray response);
    void backupCompleteUploadResponse(uint error, QByteArray response);
};

class AnsweringStorage : public QObject
{
    Q_OBJECT
public slots:
    void addJobs(FSJobList jobs)
    {
        for (FSJob* job : jobs) {
            auto* upload = static_cast<FSUploadJob*>(job);
            UploadPartResult result;
            result.jobId = upload->id;
            result.statusCode = 200;
            result.etag = QStringLiteral("etag-%1").arg(upload->part);
            result.isSign = upload->isSign;
            result.part = upload->part;
            result.partSize = upload->partSize;
            delete upload;
            emit uploadFinished(result);
        }
    }

signals:
    void uploadFinished(const UploadPartResult& result);
};
