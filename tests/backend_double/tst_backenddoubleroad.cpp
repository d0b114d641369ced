// The service's request builder and HTTP layer against orvbackend-double: every request it builds
// passes the double's client checks, and a whole file and then a delta of it travel the upload
// road and come back through download_file.

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include "communication/orvbackendrequestcreator.h"
#include "doubleinstance.h"
#include "httpmodule/implqt/orvhttpqt.h"

using namespace double_test;

namespace {

// One case of the request table. The request is built only when its case runs, so build sees the
// creator as it is at that moment, with the session token that initTestCase stored in it.
struct Row
{
    const char* name;
    std::function<IOrvHttpRequest*(OrvBackendRequestCreator&)> build;
    int status;
};

// Steps down to the first object of the batch without checking each step: a body that is no JSON,
// a missing batch or an empty one all end in an empty object. A member read from that is
// undefined, so toInt() gives 0 unless the caller passes another default, as upload does with -3
// for the last answer.
QJsonObject firstEntry(const IOrvHttpRequest* r)
{
    return QJsonDocument::fromJson(r->getResponse()).object().value(orv_http::POST_BATCH).toArray().at(0).toObject();
}

} // namespace

class TestBackendDoubleRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRequestPassesTheChecks_data();
    void everyRequestPassesTheChecks();
    void uploadRoad();
    // Has to stay the last slot, since QtTest runs the slots in the order of declaration and this
    // one ends the session and stops the double that the others use.
    void logoutEndsTheSession();

private:
    std::unique_ptr<IOrvHttpRequest> exec(IOrvHttpRequest* request);
    // Uploads through the builder's requests; returns the complete_upload entry code.
    int upload(const QString& localPath, const QByteArray& content, QString& mode);

    // Declared first and so destroyed last: the folder is still there while the HTTP layer, the
    // creator and the double are torn down.
    QTemporaryDir m_home;
    DoubleInstance m_double;
    std::unique_ptr<OrvBackendRequestCreator> m_creator;
    std::unique_ptr<OrvHttpQt> m_http;
    // Set by initTestCase; the "token login" row reads it through this when the row runs.
    QString m_jwt;
    // Filled by the _data slot and read by index in the test slot. The test column then carries a
    // plain int, and Row needs no registration as a metatype.
    QList<Row> m_rows;
};

// Sends one request and blocks until the HTTP layer reports an end, then hands the request over to
// the caller, who deletes it by dropping the pointer. A wait that runs out is not reported here;
// callers notice it by the status or the body. Any requestFinished ends the wait, so only one
// request may be under way at a time.
std::unique_ptr<IOrvHttpRequest> TestBackendDoubleRoad::exec(IOrvHttpRequest* request)
{
    // The spy has to exist before send(), or a signal emitted during the call would be lost.
    QSignalSpy spy(m_http.get(), &IOrvHttp::requestFinished);
    m_http->send(request);
    // wait() looks for a further signal, so calling it after the request has already finished
    // would sit out the whole 60 seconds.
    if (spy.isEmpty())
        spy.wait(60000);
    return std::unique_ptr<IOrvHttpRequest>(request);
}

void TestBackendDoubleRoad::initTestCase()
{
    // The environment is set before the creator and the HTTP layer are built, so whatever they
    // read from it on construction is the temporary home and not the user's.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("ORV_CORE_CONFIG", QFile::encodeName(m_home.filePath(QStringLiteral("no-such.ini"))));
    // Small parts make a small file travel in several: at 65536 bytes, the 150000 bytes of
    // uploadRoad come to three parts.
    QVERIFY(m_double.start({QStringLiteral("--part-size=65536"), QStringLiteral("--sign-part-size=65536"),
                            QStringLiteral("--url-form=mixed")}));
    // The port is known only once the double has started, so the addresses can't be set any
    // earlier.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_double.port());
    qputenv("ORV_BACKEND_URL", base.toUtf8());
    qputenv("ORV_SUPPORT_URL", base.toUtf8());
    m_creator = std::make_unique<OrvBackendRequestCreator>();
    m_creator->m_accessId = kDevice;
    m_http = std::make_unique<OrvHttpQt>();

    const auto login = exec(m_creator->loginRequest(kEmail, kPassword));
    QCOMPARE(int(login->getStatusCode()), 200);
    // The session id comes in a reply header and the JWT in the body. The creator keeps the first,
    // and the requests built from here on belong to that session.
    m_creator->m_sessionToken = login->getReplyHeader(orv_http::HEAD_SESSION_ID).toString();
    QVERIFY(!m_creator->m_sessionToken.isEmpty());
    m_jwt = QJsonDocument::fromJson(login->getResponse()).object().value(login::VALUE_JWT_TOKEN).toString();
}

void TestBackendDoubleRoad::everyRequestPassesTheChecks_data()
{
    QTest::addColumn<int>("row");
    // The lambdas take this by value because they run after this function has returned.
    const QString dev = kDevice;
    const QString jwt = QStringLiteral("Bearer ");
    // Rows run in this order against one session. The batch calls with empty lists stand between
    // "snapshot start" and "snapshot complete" and are expected to get 200, while asking for a
    // file that was never uploaded gets 404. The password change passes the same password twice,
    // so the account can still log in with it.
    m_rows = {
        {"signup", [](auto& c) { return c.registerRequest(QStringLiteral("new one@orvane.test"), QStringLiteral("p+w&=x"), QString()); }, 200},
        {"login", [](auto& c) { return c.loginRequest(kEmail, kPassword); }, 200},
        {"token login", [this](auto& c) { return c.loginRequest(QStringLiteral("Bearer ") + m_jwt); }, 200},
        {"ping", [](auto& c) { return c.pingRequest(); }, 200},
        {"fetch_space", [](auto& c) { return c.userSpaceRequest(); }, 200},
        {"add_device", [](auto& c) { return c.registerDeviceRequest(QStringLiteral("My Linux box")); }, 200},
        {"devices", [](auto& c) { return c.userDevicesRequest(); }, 200},
        {"file_groups", [](auto& c) { return c.fileGroupsExtensionsRequest(); }, 200},
        {"settings", [](auto& c) { return c.backendSettings(); }, 200},
        {"get_dates", [dev](auto& c) { return c.backupGetSnapshotDatesRequest(dev, 0, QString()); }, 200},
        {"add_shortcuts", [dev](auto& c) {
             BackupShortcutData s;
             s.insert(BackupShortcutDataKey::Tag, QStringLiteral(":desktop:"));
             s.insert(BackupShortcutDataKey::Path, QStringLiteral(":home:/Desktop"));
             return c.backupAddShortcutsRequest(dev, {s});
         }, 200},
        {"get_shortcuts", [dev](auto& c) { return c.backupGetShortcutsRequest(dev); }, 200},
        {"dir_structure", [dev](auto& c) { return c.backupDirStructRequest(dev, 0, 25, QString()); }, 200},
        {"get_files", [dev](auto& c) { return c.backupGetFilesRequest(dev, QStringLiteral(":home:/My Docs"), 0, 0, QString(), 3); }, 200},
        {"file_version", [dev](auto& c) { return c.backupFileVersions(dev, QStringLiteral(":home:/a b.txt"), QString(), 10); }, 200},
        {"search", [dev](auto& c) {
             SearchFileData s;
             s.insert(SearchFileDataKey::DeviceId, dev);
             s.insert(SearchFileDataKey::BaseItemName, QStringLiteral("a b"));
             s.insert(SearchFileDataKey::FileExtensions, QStringList{QStringLiteral("txt"), QStringLiteral("doc")});
             return c.searchInBackupAndDriveRequest(s, -1);
         }, 200},
        {"download_file of nothing", [dev](auto& c) { return c.backupDownloadFileRequest(dev, QStringLiteral(":home:/none"), 0); }, 404},
        {"snapshot start", [](auto& c) { return c.backupSnapshotStartRequest(0); }, 200},
        {"begin_upload of nothing", [](auto& c) { return c.backupBeginUpload({}); }, 200},
        {"negotiate of nothing", [](auto& c) { return c.backupUploadParams({}); }, 200},
        {"upload_urls of nothing", [](auto& c) { return c.backupUploadUrls({}); }, 200},
        {"complete_upload of nothing", [](auto& c) { return c.backupCompleteUpload({}); }, 200},
        {"snapshot complete", [](auto& c) { return c.backupSnapshotCompleteRequest(); }, 200},
        {"delete_directory", [dev](auto& c) { return c.deleteDirectory(QStringLiteral(":home:/old stuff"), dev, 0, QString()); }, 200},
        {"delete_files", [dev](auto& c) {
             DeleteBatchOfFilesData f;
             f.absFileName = QStringLiteral(":home:/x y.txt");
             f.snapshotDates = {QDateTime::fromSecsSinceEpoch(1700000000)};
             return c.deleteBatchOfFiles({f}, dev, 0);
         }, 200},
        {"create_ticket", [](auto& c) { return c.supportCreateTicket(1, QStringLiteral("Hello there"), QStringLiteral("It's 100% broken & more"), support::STATUS_OPEN); }, 200},
        {"ticket types", [](auto& c) { return c.supportGetTicketProblemTypes(); }, 200},
        {"tickets", [](auto& c) { return c.supportGetTickets(0); }, 200},
        {"mark_as_read", [](auto& c) { return c.supportMarkAsRead({17, 18}); }, 200},
        {"reply_to_ticket", [](auto& c) { return c.supportReplyToTicket(1, QStringLiteral("Re: x"), QStringLiteral("thanks")); }, 200},
        {"change_password", [](auto& c) { return c.changePasswordRequest(kPassword, kPassword); }, 200},
    };
    // The index is the link to m_rows: "ping", the fourth row, is passed on as 3.
    for (int i = 0; i < m_rows.size(); ++i)
        QTest::newRow(m_rows.at(i).name) << i;
}

void TestBackendDoubleRoad::everyRequestPassesTheChecks()
{
    QFETCH(int, row);
    const auto r = exec(m_rows.at(row).build(*m_creator));
    // The body goes into the failure message, so a refused row shows the double's answer beside
    // the status.
    QVERIFY2(int(r->getStatusCode()) == m_rows.at(row).status,
             qPrintable(QStringLiteral("%1: %2").arg(r->getStatusCode()).arg(QString::fromUtf8(r->getResponse()))));
}

// Takes one file through begin, negotiation, addresses, the PUTs of its parts and signature, and
// completion. Gives -1 if begin is refused, -2 if the negotiation is, -3 if the completion answer
// holds no number for a code, and otherwise that code, where 0 is success. mode is written only
// once begin has succeeded.
int TestBackendDoubleRoad::upload(const QString& localPath, const QByteArray& content, QString& mode)
{
    QDir().mkpath(QFileInfo(localPath).path());
    writeFile(localPath, content);
    // Taken from the whole new content in both modes, and uploaded beside the data, so that a
    // later version has something to make its delta against.
    const QByteArray signature = rsSignature(m_home.path(), content);
    BackupFileData file;
    file.insert(BackupFileDataField::AbsFileName, localPath);
    file.insert(BackupFileDataField::Md5, hex(content, QCryptographicHash::Md5));
    file.insert(BackupFileDataField::Sha256, hex(content, QCryptographicHash::Sha256));
    file.insert(BackupFileDataField::Size, qulonglong(content.size()));
    file.insert(BackupFileDataField::ModificationDate, 1700000000u);
    file.insert(BackupFileDataField::CreationDate, 1600000000u);
    file.insert(BackupFileDataField::SignatureMd5, hex(signature, QCryptographicHash::Md5));
    file.insert(BackupFileDataField::SignatureSha256, hex(signature, QCryptographicHash::Sha256));
    file.insert(BackupFileDataField::SignatureSize, qulonglong(signature.size()));
    const auto begin = exec(m_creator->backupBeginUpload({&file}));
    const QJsonObject entry = firstEntry(begin.get());
    if (begin->getStatusCode() != 200 || entry.value(orv_http::POST_JOB_CODE).toInt() != 0)
        return -1;

    SnapshotJob job;
    job.jobId = entry.value(orv_http::POST_JOB_ID).toString();
    // Stays the size of the whole file even when only a delta is sent; the delta has a size and
    // hashes of its own.
    job.actualSize = quint64(content.size());
    mode = entry.value(orv_http::POST_JOB_MODE).toString();
    QByteArray data = content;
    // The double chooses the mode in its answer to begin. For a delta it also names a signature,
    // which is fetched and used to work out the difference to the new content. From here on data
    // is the delta, so the parts below carry its bytes and not the file's.
    if (mode == orv_http::SNAPSHOT_MODE_DELTA) {
        httplib::Headers h;
        const QString url = address(entry.value(orv_http::POST_JOB_SIGNATURE), h);
        data = rsDelta(m_home.path(), m_double.get(url, h).body, content);
        job.mode = SnapshotMode::Delta;
        job.deltaSize = quint64(data.size());
        job.deltaMd5 = hex(data, QCryptographicHash::Md5);
        job.deltaSha256 = hex(data, QCryptographicHash::Sha256);
    }
    // Comes after the delta is made, because the job has to hold the delta's size and hashes by
    // now.
    const QJsonObject params = firstEntry(exec(m_creator->backupUploadParams({&job})).get());
    if (params.value(orv_http::POST_JOB_CODE).toInt() != 0)
        return -2;
    const QList<QByteArray> parts = params.value(orv_http::POST_JOB_IS_MULTI).toBool()
        ? [&] {
              QList<QByteArray> list;
              const int size = params.value(orv_http::POST_JOB_CHUNK_SIZE).toInt();
              // mid() cuts the last piece short by itself: 150000 bytes in chunks of 65536 give
              // pieces of 65536, 65536 and 18928.
              for (int off = 0; off < data.size(); off += size)
                  list.append(data.mid(off, size));
              return list;
          }()
        : QList<QByteArray>{data};
    // Part numbers start at 1, so parts.at(0) travels as part 1 and its address is looked up under
    // "1".
    QList<uint> numbers;
    for (int i = 1; i <= parts.size(); ++i)
        numbers.append(uint(i));
    // The signature is asked for, and sent, as a single part with the number 1.
    const QJsonObject urls = firstEntry(exec(m_creator->backupUploadUrls({SnapshotUrlData(job.jobId, numbers, {1})})).get());
    for (int i = 0; i < parts.size(); ++i) {
        // Fresh for each address, so that headers meant for one are not sent to another.
        httplib::Headers h;
        const QString url = address(urls.value(orv_http::POST_JOB_URLS).toObject().value(QString::number(i + 1)), h);
        const Reply r = m_double.put(url, parts.at(i), h);
        // The header carries the ETag in double quotes; they are taken off before it is kept under
        // its part number for the completion.
        job.partEtags.insert(uint(i + 1), r.header(QString::fromLatin1(orv_http::HEAD_ETAG)).remove(QLatin1Char('"')));
    }
    httplib::Headers h;
    const QString signUrl = address(urls.value(orv_http::POST_JOB_SIGN_URLS).toObject().value(QStringLiteral("1")), h);
    const Reply s = m_double.put(signUrl, signature, h);
    job.signPartEtags.insert(1, s.header(QString::fromLatin1(orv_http::HEAD_ETAG)).remove(QLatin1Char('"')));
    return firstEntry(exec(m_creator->backupCompleteUpload({&job})).get()).value(orv_http::POST_JOB_CODE).toInt(-3);
}

void TestBackendDoubleRoad::uploadRoad()
{
    const QString local = m_home.filePath(QStringLiteral("My Documents/road & back.bin"));
    // The same file as local, in the form that starts from the home tag; it was uploaded by its
    // local path and is asked for by this one.
    const QString tagged = QStringLiteral(":home:/My Documents/road & back.bin");
    const QByteArray v1 = patternBytes(150000, 7);
    QByteArray v2 = v1;
    // Ten bytes give way to 64, so v2 has 150054 bytes and all that follows the change is shifted
    // by 54. The delta has to cope with moved data, not just with bytes changed in place.
    v2.replace(100000, 10, QByteArray(64, 'q'));

    QString mode;
    QCOMPARE(int(exec(m_creator->backupSnapshotStartRequest(quint64(v1.size())))->getStatusCode()), 200);
    QCOMPARE(upload(local, v1, mode), 0);
    // Nothing is stored under this path yet, so there is no signature to work from and the whole
    // file is asked for.
    QCOMPARE(mode, orv_http::SNAPSHOT_MODE_COMPLETE);
    QCOMPARE(int(exec(m_creator->backupSnapshotCompleteRequest())->getStatusCode()), 200);

    QCOMPARE(int(exec(m_creator->backupSnapshotStartRequest(quint64(v2.size())))->getStatusCode()), 200);
    QCOMPARE(upload(local, v2, mode), 0);
    // Now the first version's signature is there, and the same call leads to a delta.
    QCOMPARE(mode, orv_http::SNAPSHOT_MODE_DELTA);
    QCOMPARE(int(exec(m_creator->backupSnapshotCompleteRequest())->getStatusCode()), 200);

    const auto list = exec(m_creator->backupDownloadFileRequest(kDevice, tagged, 0));
    QCOMPARE(int(list->getStatusCode()), 200);
    const QJsonArray chain = QJsonDocument::fromJson(list->getResponse()).array();
    // The newest version comes back as two addresses, the whole first version and then the delta
    // on it. The order matters, as the patch below applies the second to the first.
    QCOMPARE(chain.size(), 2);
    QByteArray parts[2];
    for (int i = 0; i < 2; ++i) {
        httplib::Headers h;
        const QString url = address(chain.at(i), h);
        parts[i] = m_double.get(url, h).body;
    }
    QVERIFY(parts[0] == v1);
    QVERIFY(rsPatch(m_home.path(), parts[0], parts[1]) == v2);
}

void TestBackendDoubleRoad::logoutEndsTheSession()
{
    QCOMPARE(int(exec(m_creator->logoutRequest())->getStatusCode()), 200);
    // The same ping got 200 in the table above, so the 401 comes from the ended session.
    QCOMPARE(int(exec(m_creator->pingRequest())->getStatusCode()), 401);
    QCOMPARE(m_double.stop(), 0);
}

QTEST_GUILESS_MAIN(TestBackendDoubleRoad)
#include "tst_backenddoubleroad.moc"
