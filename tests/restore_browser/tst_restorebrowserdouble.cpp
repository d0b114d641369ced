// The restore browser's tree through the real service from the back-end double, after a backup.

#include <QtTest>

#include "backuproad.h"
#include "desktopipc.h"
#include "gui/models/restore/restoremodel.h"
#include "guitestapp.h"
#include "ipc/ipccommunicator.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "startup/startupmanager.h"

using namespace backup_test;

namespace {

// An upper bound in milliseconds, not a delay: a wait returns as soon as its signal or state
// arrives.
constexpr int kWait = 120000;

// Takes the direct children in row order, so comparing the list checks the order of the rows as
// well as their names.
QStringList names(const RestoreItemData* node)
{
    QStringList out;
    for (const RestoreItemData* c : node->getChildren())
        out << c->getName();
    return out;
}

} // namespace

class TestRestoreBrowserDouble : public QObject
{
    Q_OBJECT

private slots:
    void browseAfterBackup();
};

void TestRestoreBrowserDouble::browseAfterBackup()
{
    Road road;
    QVERIFY(road.start({}));
    // QMap iterates in key order, so the paths reach m_order sorted by code unit:
    // Documents/Sub/deep.txt comes before Documents/a.txt, since 'S' sorts before 'a'.
    const QMap<QString, QByteArray> fixture{
        {QStringLiteral("Desktop/note.txt"), QByteArray("desktop note")},
        {QStringLiteral("Documents/a.txt"), QByteArray(300, 'a')},
        {QStringLiteral("Documents/b.txt"), QByteArray(200, 'b')},
        {QStringLiteral("Documents/Sub/deep.txt"), QByteArray("deep")},
        {QStringLiteral("Other/o.txt"), QByteArray("other")}};
    for (auto it = fixture.constBegin(); it != fixture.constEnd(); ++it) {
        const QString path = road.m_home.filePath(it.key());
        // The folder must exist before the file is written; mkpath also succeeds when an earlier
        // file already created it.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, it.value());
        road.m_order << path;
    }
    Completed completed;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(1700000000001, completed, notices), qPrintable(road.warnings()));
    QCOMPARE(completed.error, 0u);
    // All five files must be in the backup, or the counts and names compared further down would
    // not hold.
    QCOMPARE(completed.files, 5u);

    const std::unique_ptr<IpcCommunicator> link = takeOverIpc(road, kWait);
    QVERIFY(link);
    IpcCommunicator& ipc = *link;
    // The shortcuts the start-up sequence files for this machine: standard folders under the
    // home tag, and the home folder's name.
    const TagManager tags;
    // The spy is set up before the request, so a quick reply cannot be missed.
    QSignalSpy added(&ipc, &IpcCommunicator::backupAddShortcutsResult);
    ipc.backupAddShortcuts(kDevice, StartUpManager::defaultBackupShortcuts(tags));
    QVERIFY(added.wait(kWait));
    QCOMPARE(added.at(0).at(0).toUInt(), 0u);

    ProcessingManager pool;
    // Declared after the link, the tags and the pool it points to, so it is destroyed before them.
    RestoreModel model(&ipc, &pool, &tags);
    QSignalSpy finished(&model, &RestoreModel::refreshFinished);
    model.setDeviceId(kDevice);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.count(), 1);

    const RestoreItemData* root = model.rootItem().get();
    // Shortcut items come first and carry their folder's whole path as name; the real home folder
    // follows as row 2.
    QCOMPARE(names(root), (QStringList{QStringLiteral(":home:/Desktop"), QStringLiteral(":home:/Documents"),
                                       QStringLiteral(":home:")}));
    // The path leads to the real folder below :home:, not to the shortcut item whose name is the
    // same text.
    const RestoreItemData* desktop = model.findItemByPath(QStringLiteral(":home:/Desktop"));
    const RestoreItemData* documents = model.findItemByPath(QStringLiteral(":home:/Documents"));
    QVERIFY(desktop && documents);
    QCOMPARE(root->child(0)->getLinkedCopy(), desktop);
    QCOMPARE(root->child(1)->getLinkedCopy(), documents);
    QCOMPARE(model.index(2, 0).data(RestoreModel::DisplayNameRole).toString(), QDir(QDir::homePath()).dirName());
    QCOMPARE(names(root->child(2)), (QStringList{QStringLiteral("Desktop"), QStringLiteral("Documents"),
                                                 QStringLiteral("Other")}));
    // Counts a.txt and b.txt but not Sub/deep.txt, and is known before any file of the folder is
    // loaded.
    QCOMPARE(documents->getOwnFileCount(), 2u);

    // Opening Documents loads exactly its backed-up files, beside its sub-folder.
    model.processFilesParentDir(model.findIndexByPath(QStringLiteral(":home:/Documents")));
    // State 2 means the files are loaded. The listing arrives asynchronously, hence the polling.
    QTRY_COMPARE_WITH_TIMEOUT(documents->getContentState(), 2u, kWait);
    QCOMPARE(names(documents), (QStringList{QStringLiteral("Sub"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    QCOMPARE(documents->child(1)->getSize(), 300u);
    QCOMPARE(documents->child(2)->getSize(), 200u);
    // The service reports the hash as lower-case hex, the form toHex() gives.
    QCOMPARE(documents->child(1)->getSha256(),
             QString::fromLatin1(QCryptographicHash::hash(fixture.value(QStringLiteral("Documents/a.txt")),
                                                          QCryptographicHash::Sha256).toHex()));
    // A listing covers one folder level: Sub is shown, but its own content stays unloaded at state
    // 0.
    QCOMPARE(documents->child(0)->getContentState(), 0u);
}

ORV_GUI_TEST_MAIN(TestRestoreBrowserDouble)
#include "tst_restorebrowserdouble.moc"
