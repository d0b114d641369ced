// The double's state file: written in QJsonDocument's indented form of what it holds, whether a
// version's text is made anew or kept from an earlier write, and read back as it was written.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "doubleinstance.h"
#include "doubleupload.h"

using namespace double_test;

namespace {

// Ties the seeded records together: the account and the device list are keyed by it, and the
// snapshot and versions name it as their owner.
const QString kOther = QStringLiteral("other@orvane.test");

// Gives a complete version record in which only the arguments differ. The default size,
// 1099511627776, doesn't fit in 32 bits, so a narrowed number would show. The order of the fields
// here doesn't matter, as QJsonObject keeps its keys sorted.
QJsonObject version(const QString& id, const QString& path, bool deleted, qint64 size = qint64(1) << 40)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("owner"), kOther},
                       {QStringLiteral("device"), QStringLiteral("dev-x")},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("snapshot"), qint64(1700000000)},
                       {QStringLiteral("committed"), true},
                       {QStringLiteral("deleted"), deleted},
                       {QStringLiteral("delta"), false},
                       {QStringLiteral("data"), QStringLiteral("abc123")},
                       {QStringLiteral("full"), QString()},
                       {QStringLiteral("base"), QString()},
                       {QStringLiteral("sign"), QStringLiteral("def456")},
                       {QStringLiteral("size"), size},
                       {QStringLiteral("md5"), QStringLiteral("0123456789abcdef0123456789abcdef")},
                       {QStringLiteral("sha256"), QString(64, QLatin1Char('e'))},
                       {QStringLiteral("mtime"), qint64(1700000000123)},
                       {QStringLiteral("ctime"), qint64(0)}};
}

// Names a writer could get wrong: quotes, back-slashes, control characters, non-ASCII.
QJsonArray seededVersions()
{
    // The third size is 9007199254740993, the first whole number a double can't hold: passed
    // through one it would become 9007199254740992. The test compares these entries by position,
    // so their order counts too.
    return {version(QStringLiteral("v1"), QStringLiteral(":home:/Ünïcödé/日本/\"quoted\" name.txt"), false),
            version(QStringLiteral("v2"), QStringLiteral(":home:/back\\slash/tab\there/bell\x01/line\nbreak"), true),
            version(QStringLiteral("v3"), QStringLiteral(":home:/plain/file.bin"), false, (qint64(1) << 53) + 1)};
}

// Builds a state the double can load, with one entry of each kind beside an empty session list,
// already in the indented form that the test expects of later writes.
QByteArray seededState()
{
    QJsonObject root;
    root.insert(QStringLiteral("secret"), QStringLiteral("00112233445566778899aabbccddeeff"));
    root.insert(QStringLiteral("sessions"), QJsonObject());
    root.insert(QStringLiteral("accounts"),
                QJsonObject{{kOther, QJsonObject{{QStringLiteral("salt"), QStringLiteral("0011")},
                                                 {QStringLiteral("hash"), QStringLiteral("2233")},
                                                 {QStringLiteral("generation"), 3},
                                                 {QStringLiteral("confirmed"), false}}}});
    root.insert(QStringLiteral("devices"),
                QJsonObject{{kOther, QJsonObject{{QStringLiteral("dev-x"),
                                                  QJsonObject{{QStringLiteral("name"), QStringLiteral("Bob's \"laptop\"")},
                                                              {QStringLiteral("shortcuts"), QJsonObject{{QStringLiteral("a"), 1}}}}}}}});
    root.insert(QStringLiteral("snapshots"),
                QJsonArray{QJsonObject{{QStringLiteral("owner"), kOther},
                                       {QStringLiteral("device"), QStringLiteral("dev-x")},
                                       {QStringLiteral("date"), qint64(1700000000)},
                                       {QStringLiteral("open"), false}}});
    root.insert(QStringLiteral("versions"), seededVersions());
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Text that doesn't parse gives an empty list instead of a failure, so a poll that meets an
// unfinished file simply tries again.
QJsonArray versionsIn(const QByteArray& file)
{
    return QJsonDocument::fromJson(file).object().value(QStringLiteral("versions")).toArray();
}

// Returns the first version with this path, or an empty object. On that, toBool() is false for any
// field, so a false flag alone doesn't prove that the version exists.
QJsonObject versionOf(const QByteArray& file, const QString& path)
{
    for (const QJsonValue& v : versionsIn(file)) {
        if (v.toObject().value(QStringLiteral("path")).toString() == path)
            return v.toObject();
    }
    return QJsonObject();
}

} // namespace

class TestDoubleStateFile : public QObject
{
    Q_OBJECT

private slots:
    void writtenAsItsDocumentThroughChanges();

private:
    // Holds the files to be uploaded, apart from the double's own directory.
    QTemporaryDir m_work;
};

// One long test, because each step builds on the file the last one left: load, upload, commit,
// delete, restart.
void TestDoubleStateFile::writtenAsItsDocumentThroughChanges()
{
    QTemporaryDir dir;
    const QString stateFile = dir.path() + QStringLiteral("/state.json");
    // Must be in place before start(), which loads it.
    QVERIFY(writeFile(stateFile, seededState()));
    // Parses the text and writes it again; only the exact same bytes pass. Empty text is ruled out
    // first, since it parses to a null document whose text is empty too and would compare as
    // equal.
    auto inItsForm = [](const QByteArray& file) {
        return !file.isEmpty() && file == QJsonDocument::fromJson(file).toJson(QJsonDocument::Indented);
    };
    const QString first = QStringLiteral(":home:/S/first.bin");
    const QString second = QStringLiteral(":home:/S/second \"two\".bin");
    // Declared outside the block, as it is compared after the first double is gone.
    QByteArray last;
    {
        DoubleInstance d;
        QVERIFY(d.start({}, dir.path()));
        // Written once at the start, with the account of --user added.
        QByteArray file = readFile(stateFile);
        QVERIFY(inItsForm(file));
        // Shows that loading and writing changed nothing in the seeded versions, the odd names and
        // the large size included.
        QCOMPARE(versionsIn(file), seededVersions());

        QVERIFY(d.login());
        const quint32 date = startSnapshot(d);
        QVERIFY(date);
        QCOMPARE(uploadFile(d, m_work.path(), first, patternBytes(3000, 1)).code, 0);
        QCOMPARE(uploadFile(d, m_work.path(), second, patternBytes(5000, 2)).code, 0);
        // The file may be written some time after an upload is answered, so it is polled. The
        // later upload is the one waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!versionOf(readFile(stateFile), second).isEmpty(), 20000);
        file = readFile(stateFile);
        QVERIFY(inItsForm(file));
        // Three seeded and two uploaded. This count also makes sure that the false flag checked
        // next isn't that of a missing version.
        QCOMPARE(versionsIn(file).size(), 5);
        QCOMPARE(versionOf(file, first).value(QStringLiteral("committed")).toBool(), false);

        // Versions changed after their text was written once: the next write shows the change.
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
        QTRY_VERIFY_WITH_TIMEOUT(versionOf(readFile(stateFile), second).value(QStringLiteral("committed")).toBool(), 20000);
        file = readFile(stateFile);
        QVERIFY(inItsForm(file));
        QVERIFY(versionOf(file, first).value(QStringLiteral("committed")).toBool());
        // The seeded versions belong to another account and must keep both their content and their
        // place while others change.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(versionsIn(file).at(i), seededVersions().at(i));

        const Reply deleted = d.call(API_DELETE_BATCH_OF_FILES, form({{QStringLiteral("batch[0][abs_file_name]"), first},
                                                                      {POST_DEVICE_ID, kDevice}, {POST_SNAPSHOT_DATE, QString::number(date)}}));
        QVERIFY2(deleted.status == 200, deleted.body.constData());
        // Deleting sets a flag and keeps the record, which is why the count is still 5 after the
        // stop.
        QTRY_VERIFY_WITH_TIMEOUT(versionOf(readFile(stateFile), first).value(QStringLiteral("deleted")).toBool(), 20000);
        QCOMPARE(d.stop(), 0);
        // Read after the stop, so that no later write by this double can make it out of date.
        last = readFile(stateFile);
        QVERIFY(inItsForm(last));
        QVERIFY(versionOf(last, first).value(QStringLiteral("deleted")).toBool());
        QVERIFY(!versionOf(last, second).value(QStringLiteral("deleted")).toBool());
        QCOMPARE(versionsIn(last).size(), 5);
    }
    // Read back and written anew at the next start: the same bytes.
    DoubleInstance again;
    QVERIFY(again.start({}, dir.path()));
    // A new start has no text kept from earlier writes, so equal bytes show that the kept text
    // matched what is made anew, and that the start itself added nothing.
    QCOMPARE(readFile(stateFile), last);
    QCOMPARE(again.stop(), 0);
}

// No display is needed; the polling macros above still get the event loop they use.
QTEST_GUILESS_MAIN(TestDoubleStateFile)
#include "tst_doublestatefile.moc"
