#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <array>
#include <mutex>
#include <thread>
#include <vector>

#include "orvdoublebatchinput.h"
#include "orvdoublechunkedlist.h"
#include "orvdoublefiles.h"
#include "orvdoublefilesupply.h"
#include "orvdoublepartfile.h"
#include "orvdoubleoptions.h"
#include "orvdoublestoragetickets.h"
#include "orvdoubleworkers.h"
#include "orvformbody.h"

class OrvDoubleS3Gateway;
class OrvDoubleS3Storage;

// One reply of the double: status, JSON body, extra headers.
struct OrvDoubleReply
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QJsonDocument document; // to be the body; written out without the back end's lock
};

// A REST call after the transport checks: who calls, from which device, with which form.
struct OrvDoubleCall
{
    QString path;
    QString accessId;
    QString email; // of the session; empty for the calls that need none
    QString sessionToken;
    QString authorization;
    OrvFormBody form;
};

// Accounts, sessions, devices, snapshots, upload jobs and versions of the double, kept under one
// mutex and saved (sessions too, not the upload jobs) to <data-dir>/state.json (0600) by a saver
// thread SAVE_DELAY_MS after a change, or longer when the last write took long (rewriting it per
// request made the double the bottleneck of a backup), and once more at the end. File names under the data folder
// are made from ids generated here, never from client text.
class OrvDoubleBackend
{
public:
    static const QByteArray STORAGE_KEY_HEADER;

    static constexpr int SAVE_DELAY_MS = 500;
    // Between two writes at least this many times the last one's duration.
    static constexpr int SAVE_TIME_FACTOR = 4;
    static constexpr int SAVER_NICE = 10;

    explicit OrvDoubleBackend(const OrvDoubleOptions& options);
    // Stops the saver and writes the last changes.
    ~OrvDoubleBackend();
    OrvDoubleBackend(const OrvDoubleBackend&) = delete;
    OrvDoubleBackend& operator=(const OrvDoubleBackend&) = delete;

    // Loads the saved state and applies the --user accounts; false with a reason on failure.
    bool open(QString& error);
    // Where the REST service and the storage host listen.
    void setBaseUrl(const QString& baseUrl, const QString& storageUrl);

    // Session of an "Accesstoken": the account's e-mail, or empty (expired sessions are dropped).
    QString sessionEmail(const QString& token);
    OrvDoubleReply handle(const OrvDoubleCall& call);
    // As the link of the confirmation mail would; false for an unknown account.
    bool confirmAccount(const QString& email);

    // Storage side. With --s3-env it is the gateway's endpoint; the double's own host is not used.
    QString s3Endpoint() const;
    bool ticket(const QString& id, OrvStorageTicket& out);
    QString blobPath(const QString& blobId) const;
    QString tempPath() const;
    // A file for a part upload to be written to (with its SHA-256 for a whole file); check ok().
    std::shared_ptr<OrvDoublePartFile> newPartFile(bool wholeFile);
    // Records a received part with the MD5 and size of its body and what its workers will tell
    // (on disk; a whole file's SHA-256), replacing an earlier upload of the same part; the parts of
    // a multipart file are joined as they arrive. False when the job vanished meanwhile or is
    // being completed.
    bool partStored(const OrvStorageTicket& ticket, const std::shared_ptr<OrvDoublePartFile>& received,
                    const QByteArray& md5, qint64 size, const std::shared_future<OrvDoublePartFile::Outcome>& outcome);
    // The workers that write and digest received parts.
    OrvDoubleWorkers& workers() { return *m_workers; }

    void countFault(const QString& kind);
    void countTrackingHit();
    // Ends --hold-assembly: the completions held and every later one go on.
    void releaseAssembly();
    QByteArray stateJson();
    // Deterministic fault choice for the n-th attempt of one part.
    bool chooseFault(const QString& salt, const OrvStorageTicket& ticket, int pct);

    static OrvDoubleReply error(int status, int code, const QString& message);

private:
    struct Account
    {
        QByteArray salt;
        QByteArray hash;
        quint32 generation = 0;
        bool confirmed = true; // a sign-up's account signs in only once confirmed
    };
    struct Session
    {
        QString email;
        qint64 expiresAtMs = 0; // 0: never
    };
    struct Device
    {
        QString name;
        QJsonObject shortcuts;
    };
    struct Version : QSharedData
    {
        QString id;
        QString owner; // account e-mail
        QString deviceId;
        QString path;
        quint32 snapshotDate = 0;
        bool committed = false;
        bool deleted = false;
        bool isDelta = false;
        QString dataBlob; // the whole file, or the delta onto baseVersion
        QString fullBlob; // the whole file; kept for complete versions and for the latest delta
        QString baseVersion;
        QString signBlob;
        qint64 size = 0;
        QString md5;
        QString sha256;
        quint64 modificationDate = 0;
        quint64 creationDate = 0;
        // Of the newest version of a path, when made here since the start: where a delta onto it resumes its digests.
        std::shared_ptr<const OrvDoubleFiles::Checkpoints> checkpoints;
    };
    // Each version shared on its own, in a list shared by chunks: the saver's copy of the list
    // costs a reference per chunk, and a change after it copies only the chunk and the version
    // changed, not the whole list (a copy of every reference, under the lock, at each save).
    using Versions = OrvDoubleChunkedList<QSharedDataPointer<Version>>;
    // A stored part: its file and what was learnt as it arrived.
    struct StoredPart
    {
        std::shared_ptr<OrvDoublePartFile> file;
        QByteArray md5;
        qint64 size = 0;
        std::shared_future<OrvDoublePartFile::Outcome> outcome; // written; a whole file's SHA-256
    };
    // The stored parts of a job's file or of its signature, and the join of a multipart one.
    struct Parts
    {
        std::map<quint32, StoredPart> stored;
        std::shared_ptr<OrvDoubleFiles::Joiner> joiner;
        std::map<quint32, std::shared_ptr<OrvDoublePartFile>> files() const;
    };
    struct Job
    {
        QString id;
        int seq = 0;
        QString owner;
        QString deviceId;
        quint32 snapshotDate = 0;
        QString path;
        QString md5, sha256, signMd5, signSha256;
        qint64 size = 0;
        qint64 signSize = 0;
        quint64 modificationDate = 0, creationDate = 0;
        bool isDelta = false;
        QString baseVersion;
        bool negotiated = false;
        qint64 deltaSize = 0;
        QString deltaMd5, deltaSha256;
        quint32 partSize = 0, partCount = 0, signPartSize = 0, signPartCount = 0;
        Parts parts, signParts;
        // A delta's patch, begun as soon as its last part was stored, and the part files it was
        // begun from: a completion with other parts patches anew.
        std::shared_ptr<OrvDoubleFiles::Patcher> patcher;
        std::map<quint32, std::shared_ptr<OrvDoublePartFile>> patchedFrom;
        bool done = false;
    };
    // A begin_upload item made into its job before m_mutex is taken: all but what the state
    // decides (its seq, snapshot and mode); key: its path's pathKey.
    struct NewJob
    {
        Job job;
        QString key;
        QByteArray entry; // its answer's entry when it is to be uploaded whole
    };
    struct Snapshot
    {
        QString owner;
        QString deviceId;
        quint32 date = 0;
        bool open = false;
    };

    // handle() under m_mutex; input: the read "input" of a batch call (null when it is no
    // {"batch":[...]}), items: the batch of a begin_upload or negotiate_upload form.
    struct NewJob;
    OrvDoubleReply dispatch(const OrvDoubleCall& call, const OrvDoubleBatchInput* input, const QVector<OrvFormBody::Item>& items,
                            std::vector<NewJob>& newJobs, std::unique_lock<std::mutex>& lock);
    OrvDoubleReply signUp(const OrvDoubleCall& call);
    OrvDoubleReply login(const OrvDoubleCall& call);
    OrvDoubleReply logout(const OrvDoubleCall& call);
    OrvDoubleReply changePassword(const OrvDoubleCall& call);
    OrvDoubleReply fetchSpace(const OrvDoubleCall& call);
    OrvDoubleReply devices(const OrvDoubleCall& call);
    OrvDoubleReply addDevice(const OrvDoubleCall& call);
    OrvDoubleReply snapshotStart(const OrvDoubleCall& call);
    OrvDoubleReply snapshotComplete(const OrvDoubleCall& call);
    OrvDoubleReply snapshotDates(const OrvDoubleCall& call);
    OrvDoubleReply addShortcuts(const OrvDoubleCall& call);
    OrvDoubleReply getShortcuts(const OrvDoubleCall& call);
    OrvDoubleReply listFiles(const OrvDoubleCall& call);
    OrvDoubleReply fileVersions(const OrvDoubleCall& call);
    OrvDoubleReply search(const OrvDoubleCall& call);
    // The checks of a begin_upload batch that need no state: status 200 when it passes them.
    // jobs: each item made into its job as it passes, its fields found in one walk of it and its
    // numbers read once.
    static OrvDoubleReply checkBeginUpload(const OrvDoubleCall& call, const QVector<OrvFormBody::Item>& items,
                                           std::vector<NewJob>& jobs);
    OrvDoubleReply beginUpload(const OrvDoubleCall& call, std::vector<NewJob>& jobs);
    OrvDoubleReply negotiateUpload(const OrvDoubleCall& call, const QVector<OrvFormBody::Item>& items);
    // Checked under m_mutex; on the double's own storage the addresses are made without it.
    OrvDoubleReply uploadUrls(const OrvDoubleCall& call, const OrvDoubleBatchInput* input, std::unique_lock<std::mutex>& lock);
    OrvDoubleReply completeUpload(const OrvDoubleCall& call, const OrvDoubleBatchInput* input, std::unique_lock<std::mutex>& lock);
    OrvDoubleReply downloadFile(const OrvDoubleCall& call);
    OrvDoubleReply deleteDirectory(const OrvDoubleCall& call);
    OrvDoubleReply deleteFiles(const OrvDoubleCall& call);
    OrvDoubleReply settings();
    OrvDoubleReply fileGroups();

    int completeJob(const QString& jobId, const OrvDoubleBatchInput::Entry& entry, std::unique_lock<std::mutex>& lock);
    // With --hold-assembly: waits, without m_mutex, until releaseAssembly().
    void holdAssembly();
    // complete_upload's work when storage is the S3 gateway: the code of every entry.
    QVector<int> completeOnGateway(const std::vector<OrvDoubleBatchInput::Entry>& requests, const QString& owner,
                                   std::unique_lock<std::mutex>& lock);
    // The completed job's version, made before m_mutex is taken again.
    static Version newVersion(const Job& job, const QString& dataBlob, const QString& fullBlob, const QString& signBlob,
                              const std::shared_ptr<const OrvDoubleFiles::Checkpoints>& checkpoints);
    // v (of newVersion) the newest of its path (key: its pathKey), and the job's end.
    void recordVersion(const Job& job, Version v, const QString& key);
    // Releases m_mutex, then lets the retired jobs go with their storage addresses.
    void releaseLock(std::unique_lock<std::mutex>& lock);
    // Signed with the account's password generation; refused once expiresAtSec has passed.
    QString makeJwt(const QString& email, qint64 expiresAtSec) const;
    qint64 jwtLifetimeSec() const;
    // The "jwt", "token_type" and "expires_in" of a login or password change.
    QJsonObject signInToken(const QString& email) const;
    QString jwtEmail(const QString& jwt) const;
    QByteArray passwordHash(const QByteArray& salt, const QString& password) const;
    bool checkPassword(const QString& email, const QString& password) const;
    void setPassword(const QString& email, const QString& password);
    OrvDoubleReply loginReply(const QString& email);
    Snapshot* openSnapshot(const QString& owner, const QString& deviceId);
    // The date of the device's newest committed snapshot; 0 without one.
    quint32 newestSnapshotDate(const QString& owner, const QString& deviceId) const;
    // Versions are only ever appended; these find them without walking the whole list.
    // key: its pathKey, when known already.
    void appendVersion(Version v, const QString& key = QString());
    static QString pathKey(const QString& owner, const QString& deviceId, const QString& path);
    // The newest version a begin_upload compares with: committed, or of the open snapshot openDate
    // (0: none), which commits it.
    // key: the path's pathKey.
    const Version* latestVersion(const QString& key, quint32 openDate) const;
    const Version* findVersion(const QString& id) const;
    // A storage address for ticket: its id, and the key storage will require (empty: none).
    QString issueAddress(OrvStorageTicket ticket, QByteArray& requiredKey);
    // The address as a reply hands it out: the URL, or an object of it under urlKey and the
    // header storage requires. As a value, or as JSON text.
    QJsonValue storageAddress(const OrvStorageTicket& ticket, const QString& urlKey);
    QByteArray storageAddressText(OrvStorageTicket ticket, const QString& urlKey);
    // issueAddress() without handing it out yet: ticket takes its required key.
    QString newAddress(OrvStorageTicket& ticket, QByteArray& requiredKey);
    // The text of an address of the double's own storage, as storageAddressText() writes it.
    void appendAddressText(QByteArray& out, const QString& id, const QByteArray& requiredKey, const QString& urlKey) const;
    QString materialize(const QString& versionId, QStringList& temporaries);
    // Begins the patch of a negotiated delta job whose parts are all stored onto a base with a
    // whole copy, so its completion waits for little more than the new file's MD5; drops a patch
    // begun from other parts.
    void startPatch(Job& job);
    // The file or signature of a job as its blob: a single part is its blob already, parts are
    // joined; made lists the blobs made here (removed should the completion fail).
    OrvDoubleFiles::Digests assemble(const Parts& parts, quint32 count, QString& blob, QStringList& made);
    void dropTickets(const Job& job);
    // Upload addresses handed out for jobs that ended before the answer went.
    void dropIssued(const std::vector<std::pair<QString, OrvStorageTicket>>& issued);
    bool wrongCount(const QString& path);
    // Marks the state changed; the saver thread writes it soon.
    void save();
    // What the state file holds: shared copies, taken under m_mutex in no time, written out of it.
    struct SavedState
    {
        QByteArray secret;
        QMap<QString, Account> accounts;
        QMap<QString, QMap<QString, Device>> devices;
        QList<Snapshot> snapshots;
        Versions versions;
        QHash<QString, Session> sessions;
    };
    SavedState savedState()
    {
        const std::lock_guard<std::mutex> sessions(m_sessionMutex);
        return {m_secret, m_accounts, m_devices, m_snapshots, m_versions, m_sessions};
    }
    // Only the thread writing the file calls it (the saver, or another while there is none).
    QByteArray stateFile(const SavedState& state);
    // A version as the state file shows it, made once: most of a large state file is versions,
    // and they rarely change. An entry holds its version, so a change through m_versions copies
    // it and shows under a new address.
    struct VersionText
    {
        QSharedDataPointer<Version> version;
        QByteArray text;
        quint64 pass = 0; // of the last stateFile() that wrote it
    };
    static QByteArray versionText(const Version& v);
    QHash<const Version*, VersionText> m_versionTexts;
    quint64 m_statePass = 0;
    void writeStateFile(const QByteArray& content);
    void saverLoop();
    bool load(QString& error);

    OrvDoubleOptions m_options;
    // Before the jobs: parts and tasks that hold part files go first.
    std::unique_ptr<OrvDoubleFileSupply> m_files;
    std::unique_ptr<OrvDoubleWorkers> m_workers;
    std::unique_ptr<OrvDoubleS3Gateway> m_gateway;
    std::unique_ptr<OrvDoubleS3Storage> m_s3; // storage on the gateway; null: the double's own
    QString m_baseUrl;
    QString m_storageUrl;
    // The storage URL and "/storage/" as JSON text without its closing quote.
    QByteArray m_addressPrefixText;
    QByteArray m_secret;
    std::mutex m_mutex;
    std::mutex m_saveMutex; // guards the flags below; never held while taking m_mutex
    std::condition_variable m_saveWake;
    bool m_dirty = false;
    bool m_stopSaver = false;
    std::thread m_saver;
    QMap<QString, Account> m_accounts;
    // Every REST call looks its session up: under a lock of their own, so that look-up does not
    // wait while another call holds m_mutex. Taken after m_mutex, never before it.
    std::mutex m_sessionMutex;
    QHash<QString, Session> m_sessions;
    QMap<QString, QMap<QString, Device>> m_devices; // owner -> device id -> device
    QList<Snapshot> m_snapshots;
    Versions m_versions;
    QHash<QString, QVector<int>> m_versionsByPath; // pathKey -> positions in m_versions, oldest first
    QHash<QString, int> m_versionById;
    QHash<QString, Job> m_jobs; // looked up by every upload call and every stored part
    // Jobs completed by the call under way; releaseLock() lets them go after releasing m_mutex.
    std::vector<Job> m_retiredJobs;
    // The storage addresses handed out; their lock is taken after m_mutex, never before it.
    OrvDoubleStorageTickets m_tickets;
    QMap<QString, int> m_faults;
    QHash<QString, int> m_attempts;
    int m_jobSeq = 0;
    std::atomic<int> m_addressSeq{0}; // upload addresses are made without m_mutex
    int m_tokenLoginFailuresLeft = 0;
    bool m_openSnapshotPending = false;
    std::mutex m_holdMutex; // guards the two below; taken after m_mutex, never before it
    std::condition_variable m_assemblyReleased;
    bool m_assemblyHeld = true;
    int m_heldAssemblies = 0;
    qint64 m_partsStored = 0;
    qint64 m_partBytesStored = 0; // bodies of stored parts: what clients sent
    qint64 m_trackingHits = 0;
    qint64 m_addDeviceCalls = 0;
    qint64 m_snapshotStarts = 0;
    // Every abs_file_name a begin_upload named, in arrival order.
    QStringList m_beginUploadPaths;
};
