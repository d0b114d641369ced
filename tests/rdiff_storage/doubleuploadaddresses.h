/*
 * Takes one file and its signature through the backend's upload handshake and yields upload jobs
 * ready for the storage. login() must come first: it creates the request maker and the HTTP object
 * that the other calls dereference, and stores the session token. The other calls follow in the
 * order of the handshake, with partJobs filling the SnapshotJob that complete() later sends back.
 * Requests go one at a time through exec, which waits for the end of each before returning it.
 */
#pragma once

// Test helper: asks orvbackend-double for upload addresses the way the service does (login,
// snapshot start, begin_upload, negotiate_upload, upload_urls) and turns them into part jobs.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

#include "backup/backuputils.h"
#include "communication/orvbackendrequestcreator.h"
#include "doubleinstance.h"
#include "filestorage/fsuploadjob.h"
#include "httpmodule/implqt/orvhttpqt.h"
#include "rdiff/orvrdiff.h"
#include "utils/utils.h"

class DoubleUploadAddresses
{
public:
    // Call after the double runs and ORV_BACKEND_URL points at it.
    bool login()
    {
        m_creator = std::make_unique<OrvBackendRequestCreator>();
        // The device id has to be in place before the login request is built; the session token
        // can only be filled in from the reply.
        m_creator->m_accessId = double_test::kDevice;
        m_http = std::make_unique<OrvHttpQt>();
        const auto reply = exec(m_creator->loginRequest(double_test::kEmail, double_test::kPassword));
        m_creator->m_sessionToken = reply->getReplyHeader(orv_http::HEAD_SESSION_ID).toString();
        // A 200 without a session id still counts as a failed login.
        return reply->getStatusCode() == 200 && !m_creator->m_sessionToken.isEmpty();
    }

    bool startSnapshot(quint64 size)
    {
        return exec(m_creator->backupSnapshotStartRequest(size))->getStatusCode() == 200;
    }

    bool completeSnapshot()
    {
        return exec(m_creator->backupSnapshotCompleteRequest())->getStatusCode() == 200;
    }

    // Announces the file, negotiates multipart and asks for every file part and signature part;
    // the jobs come back in `jobs` and the record of the upload in `job`.
    bool partJobs(const QString& path, const QString& signature, SnapshotJob& job, FSJobList& jobs)
    {
        BackupFileData file;
        QByteArray md5, sha256, signMd5, signSha256;
        // Both files are hashed before anything is sent, so an unreadable one ends here without a
        // request.
        if (!Utils::calcFileMd5AndSha256(path, md5, sha256) || !Utils::calcFileMd5AndSha256(signature, signMd5, signSha256))
            return false;
        file.insert(BackupFileDataField::AbsFileName, path);
        file.insert(BackupFileDataField::Md5, md5);
        file.insert(BackupFileDataField::Sha256, sha256);
        file.insert(BackupFileDataField::Size, qulonglong(QFileInfo(path).size()));
        file.insert(BackupFileDataField::ModificationDate, 1700000000u);
        file.insert(BackupFileDataField::CreationDate, 1600000000u);
        file.insert(BackupFileDataField::SignatureMd5, signMd5);
        file.insert(BackupFileDataField::SignatureSha256, signSha256);
        file.insert(BackupFileDataField::SignatureSize, qulonglong(QFileInfo(signature).size()));
        const QJsonObject begin = firstEntry(exec(m_creator->backupBeginUpload({&file})));
        // A missing or non-numeric code reads as -1, so an empty or malformed reply is treated
        // like a refusal; 0 alone goes on.
        if (begin.value(orv_http::POST_JOB_CODE).toInt(-1) != 0)
            return false;
        job.jobId = begin.value(orv_http::POST_JOB_ID).toString();
        job.fileName = path;
        job.signName = signature;
        job.actualSize = quint64(QFileInfo(path).size());
        job.signSize = quint64(QFileInfo(signature).size());

        const QJsonObject params = firstEntry(exec(m_creator->backupUploadParams({&job})));
        if (params.value(orv_http::POST_JOB_CODE).toInt(-1) != 0)
            return false;
        job.isMultipart = params.value(orv_http::POST_JOB_IS_MULTI).toBool();
        // A part size of 0 stands for "sent whole" from here on: numbers() then gives the single
        // part 1, and the job carries the 0 along.
        job.partSize = job.isMultipart ? quint32(params.value(orv_http::POST_JOB_CHUNK_SIZE).toInt()) : 0;
        job.signIsMultipart = params.value(orv_http::POST_JOB_IS_SING_MULTI).toBool();
        job.signPartSize = job.signIsMultipart ? quint32(params.value(orv_http::POST_JOB_SIGN_CHUNK_SIZE).toInt()) : 0;
        const QList<uint> parts = numbers(job.actualSize, job.partSize);
        const QList<uint> signParts = numbers(job.signSize, job.signPartSize);

        const QJsonObject urls = firstEntry(exec(m_creator->backupUploadUrls({SnapshotUrlData(job.jobId, parts, signParts)})));
        // The signature's jobs are made only if the file's were. On false, jobs already appended
        // stay in the list, so the caller has to deal with them in either case.
        return addJobs(urls.value(orv_http::POST_JOB_URLS).toObject(), job, false, jobs)
            && addJobs(urls.value(orv_http::POST_JOB_SIGN_URLS).toObject(), job, true, jobs);
    }

    // complete_upload with the ETags collected in `job`; the entry's code (0: stored).
    int complete(SnapshotJob& job)
    {
        return firstEntry(exec(m_creator->backupCompleteUpload({&job}))).value(orv_http::POST_JOB_CODE).toInt(-1);
    }

private:
    static QList<uint> numbers(quint64 size, quint32 partSize)
    {
        QList<uint> list;
        // Rounds up: 250 bytes in parts of 100 give (250 + 99) / 100 = 3, while 200 bytes give 299
        // / 100 = 2. Part numbers start at 1. An empty file with a part size gives no parts.
        const quint64 count = partSize == 0 ? 1 : (size + partSize - 1) / partSize;
        for (quint64 i = 1; i <= count; ++i)
            list.append(uint(i));
        return list;
    }

    static bool addJobs(const QJsonObject& urls, const SnapshotJob& job, bool isSign, FSJobList& jobs)
    {
        // The keys are the part numbers as text and come in text order, "10" before "2", so a
        // job's place in the list says nothing about its part. An object without entries adds no
        // jobs and still returns true.
        for (auto it = urls.begin(); it != urls.end(); ++it) {
            auto* upload = new FSUploadJob(job.jobId);
            QMap<QString, QVariant> headers;
            if (!BackupUtils::processBackupJobUrls(it.value().toVariant(), upload->url, headers)) {
                // Until it is appended the job belongs to this loop, so it is freed here.
                delete upload;
                return false;
            }
            upload->setHeaders(headers);
            upload->isSign = isSign;
            upload->part = it.key().toUInt();
            upload->fileName = isSign ? job.signName : job.fileName;
            // The negotiated size, given to the last part too even when fewer bytes are left for
            // it.
            upload->partSize = isSign ? job.signPartSize : job.partSize;
            jobs.append(upload);
        }
        return true;
    }

    std::unique_ptr<IOrvHttpRequest> exec(IOrvHttpRequest* request)
    {
        // Set up before sending, so a request that finishes inside send() is not missed; in that
        // case the wait is skipped, as it would sit out its full minute. Any finished request ends
        // the wait, so requests must not overlap.
        QSignalSpy spy(m_http.get(), &IOrvHttp::requestFinished);
        m_http->send(request);
        if (spy.isEmpty())
            spy.wait(60000);
        // Takes ownership, so the request is freed when the caller's result goes. A timeout is not
        // reported separately; callers judge by the status or the JSON.
        return std::unique_ptr<IOrvHttpRequest>(request);
    }

    static QJsonObject firstEntry(const std::unique_ptr<IOrvHttpRequest>& request)
    {
        // Each step yields an empty value when something is missing, and at(0) on an empty array
        // is allowed, so a bad reply ends as an empty object.
        return QJsonDocument::fromJson(request->getResponse()).object().value(orv_http::POST_BATCH).toArray().at(0).toObject();
    }

    std::unique_ptr<OrvBackendRequestCreator> m_creator;
    std::unique_ptr<OrvHttpQt> m_http;
};
