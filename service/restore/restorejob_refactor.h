#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include "berequest.h"
#include "communication/fsjob_refactor.h"
#include "rdiff/rdiffjob_refactor.h"

namespace service_refactor {

class BESessionManager;
class FSCommunicator;
class RdiffManager;

extern const QString DELTA_NAME_TEMP;
extern const QString TEMP_FILE_NAME_TEMP;

// "<name>.tmp" in native separators.
QString genTempFileName(const QString& fileName);
// Where a downloaded delta waits for its patch: the service's private work folder, named from
// the digest of its address and its index; empty when that folder cannot be used.
QString genDeltaFileName(const QString& name, int index);

// The three services a restore job hands its work to; not owned.
struct RestoreJobServices
{
    BESessionManager* sessionManager = nullptr;
    FSCommunicator* storage = nullptr;
    RdiffManager* rdiff = nullptr;
};

// One version of the file's chain: 0 the base, 1... the deltas in the order they apply.
struct RestoreVersion
{
    enum State : quint8 { NeedsUrl = 0, ReadyToDownload = 1, Downloading = 2, Downloaded = 3, ReadyToPatch = 4, Patching = 5 };
    enum DataKey : quint8 { Url = 0, Headers = 1, Target = 2, PatchBase = 3, PatchDelta = 4, PatchOutput = 5 };

    quint8 state = NeedsUrl;
    QMap<quint8, QVariant> data;
};

// Restores one backed-up file of one snapshot to one local path: asks for the addresses of its
// base and deltas, downloads the base beside the destination and the deltas to the work folder,
// patches them in order and puts the result in place. A file already at the destination is
// moved aside first and, at the end, kept under a numbered name (action 0) or deleted (action
// 1); on any failure it is put back. Stepped by update() from its owner and by its own slots,
// all on the thread it was made on.
class RestoreJob : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 URLS_VALID_MS = 600000;
    enum Result : quint32 {
        Success = 0,
        StartPatchFailed = 1000,
        StartDownloadFailed = 1001,
        PatchFailed = 1002,
        DownloadFailed = 1003,
        DownloadedUnknownVersion = 1004,
        UnexpectedJson = 1005,
        EmptyUrlList = 1006,
        UrlRequestFailed = 1007,
        PlacingFailed = 1008,
        UnsafePath = 1009
    };

    RestoreJob(const RestoreJobServices& services, quint8 action, quint32 snapshotDate, const QString& remoteFileName,
               const QString& fileName);
    ~RestoreJob() override;

    // One step; virtual so that tests can stand in for a job.
    virtual void update();

    bool m_finished = false;
    quint32 m_result = Success;
    quint8 m_action;
    quint32 m_snapshotDate;
    QString m_remoteFileName;
    QString m_fileName;
    QString m_tempFileName;
    QString m_backupFileName;
    qint64 m_urlsExpireAt = 0;
    bool m_urlsRequested = false;
    QMap<quint32, RestoreVersion> m_versions;

    // Device of the restore in progress; written only while no job exists.
    static QString s_deviceId;

signals:
    void finished();
    void downloaded(int byteCount);

protected:
    // Milliseconds since the epoch; tests move the clock.
    virtual qint64 currentTime() const;
    // Puts the restored file in place in one step (replacing nothing of the user's: the
    // destination was moved aside when the job began).
    virtual bool placeFile(const QString& from, const QString& to);

private slots:
    void onGetUrlsFinished(BERequestPtr request);
    void onDownloadFinished(FSJobPtr job);
    void onPatchFinished(RdiffJobPtr job);
    void onDownloaded(FSJobPtr job, int byteCount);

private:
    void startDownload(quint32 index);
    void startPatch(quint32 index);
    void refreshUrls();
    void complete();
    void finishJob(quint32 result);
    static QVariant takeData(RestoreVersion& version, quint8 key);

    RestoreJobServices m_services;
    bool m_moveAsideFailed = false;
};

} // namespace service_refactor
