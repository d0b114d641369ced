// Restore search and file-type selection through the real service from the back-end double,
// after a backup.

#include <QtTest>

#include "backuproad.h"
#include "desktopipc.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoresearchmodel.h"
#include "gui/views/mainwindow/viewrestore/fileextselectionchanger.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "guitestapp.h"
#include "ipc/ipccommunicator.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"

using namespace backup_test;

namespace {

// Upper limit in milliseconds for one wait. A wait ends as soon as its condition holds, so a large
// value costs time only when something fails.
constexpr int kWait = 120000;
constexpr int kPdfs = 250;

} // namespace

// One long scenario whose steps build on each other. A fixture is backed up through Road, the IPC
// link is then taken over, and a RestoreModel is loaded from it. A RestoreSearchModel and a
// FileExtSelectionChanger both work on that one tree. The tree has to report refreshFinished
// before the searches start, and the search results are compared as paths in the order of the
// list's rows.
class TestRestoreSearchDouble : public QObject
{
    Q_OBJECT

private slots:
    void searchAfterBackup();

private:
    // The search's rows as paths once its last page is in; "<error>" when it failed.
    QStringList searchFor(RestoreSearchModel& model, const QString& text, qulonglong minSize, uint from, uint to)
    {
        // The spy is made before search() so that no report can be missed.
        QSignalSpy pages(&model, &RestoreSearchModel::searchResultsPageProcessed);
        model.search(text, minSize, 0, from, to);
        // Argument 1 of the report is the last-page flag and argument 2 the error flag. Earlier
        // pages just keep the wait going. On a timeout a marker row is returned, because an empty
        // list would look like a search that found nothing.
        if (!QTest::qWaitFor([&] { return !pages.isEmpty() && pages.last().at(1).toBool(); }, kWait))
            return {QStringLiteral("<no last page>")};
        if (pages.last().at(2).toBool())
            return {QStringLiteral("<error>")};
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data(RestoreSearchModel::PathRole).toString();
        return out;
    }
};

void TestRestoreSearchDouble::searchAfterBackup()
{
    Road road;
    QVERIFY(road.start({}));
    QMap<QString, QByteArray> fixture{{QStringLiteral("Documents/Reports/report-2024.txt"), QByteArray(300, 'r')},
                                      {QStringLiteral("Documents/notes.txt"), QByteArray("notes")},
                                      {QStringLiteral("Other/Old Report.txt"), QByteArray(500, 'o')}};
    // A tenth in upper case: the extension matches either way.
    for (int i = 0; i < kPdfs; ++i)
        fixture.insert(QStringLiteral("Papers/p%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 10 ? "pdf" : "PDF"),
                       QByteArray("%PDF ") + QByteArray::number(i));
    // QMap iterates in key order, so files are written and added to the order list sorted by path.
    // The folder has to exist before writeFile() can create a file in it. The map holds 253
    // entries: 250 papers and three text files.
    for (auto it = fixture.constBegin(); it != fixture.constEnd(); ++it) {
        const QString path = road.m_home.filePath(it.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, it.value());
        road.m_order << path;
    }
    Completed completed;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(1700000000001, completed, notices), qPrintable(road.warnings()));
    QCOMPARE(completed.error, 0u);
    QCOMPARE(completed.files, uint(fixture.size()));

    // The link, the tags and the pool are declared before the tree, which receives pointers to
    // them. Locals are destroyed in reverse, so the tree goes first.
    const std::unique_ptr<IpcCommunicator> link = takeOverIpc(road, kWait);
    QVERIFY(link);
    const TagManager tags;
    ProcessingManager pool;
    RestoreModel tree(link.get(), &pool, &tags);
    QSignalSpy loaded(&tree, &RestoreModel::refreshFinished);
    tree.setDeviceId(kDevice);
    QVERIFY(loaded.wait(kWait));

    // By name, then narrowed by size and by modification time.
    RestoreSearchModel search(&tree);
    search.setDeviceId(kDevice);
    const QStringList both{QStringLiteral(":home:/Documents/Reports/report-2024.txt"),
                           QStringLiteral(":home:/Other/Old Report.txt")};
    // By name alone the folder whose name matches is a result too.
    QCOMPARE(searchFor(search, QStringLiteral("report"), 0, 0, 0),
             QStringList{QStringLiteral(":home:/Documents/Reports/")} + both);
    // The minimum of 301 drops report-2024.txt with its 300 bytes and keeps Old Report.txt with
    // 500. The matching folder drops out as well.
    QCOMPARE(searchFor(search, QStringLiteral("report"), 301, 0, 0), QStringList{both.at(1)});
    // The files were written moments ago, so a window of one day either side of now holds both.
    // The folder is not a result once a date range is set.
    const uint now = uint(QDateTime::currentSecsSinceEpoch());
    QCOMPARE(searchFor(search, QStringLiteral("report"), 0, now - 86400, now + 86400), both);
    // The range ends at 1000000000, in September 2001, long before the files were written.
    QCOMPARE(searchFor(search, QStringLiteral("report"), 0, 1, 1000000000), QStringList());
    search.clear();

    // Every PDF ticked and listed, over three pages, in a folder the tree has not loaded.
    SelectedFilesRestoreModel selected;
    FileExtSelectionChanger changer(&tree, &selected);
    changer.setDeviceId(kDevice);
    // This spy counts raw replies on the link, whereas finished counts whole changes. With 100
    // rows a page, 250 PDFs arrive as 100, 100 and 50, hence three replies and one finished.
    QSignalSpy replies(link.get(), &IpcCommunicator::searchInBackupAndDriveResult);
    QSignalSpy finished(&changer, &FileExtSelectionChanger::finished);
    changer.changeSelection({QStringLiteral("pdf")}, {});
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(replies.count(), 3);
    for (const QList<QVariant>& reply : qAsConst(replies))
        QCOMPARE(reply.at(0).toUInt(), 0u);
    const RestoreItemData* papers = tree.findItemByPath(QStringLiteral(":home:/Papers"));
    QVERIFY(papers);
    // The full count shows that the 25 names ending in PDF were found by the lower-case "pdf" too.
    QCOMPARE(papers->childCount(), kPdfs);
    for (const RestoreItemData* pdf : papers->getChildren())
        QCOMPARE(pdf->getCheckState(), 2u);
    // The list holds the files themselves, each with Papers as its parent, and not the folder in
    // their place.
    QCOMPARE(selected.items().size(), kPdfs);
    for (const RestoreItemData* item : selected.items())
        QCOMPARE(item->getParent(), papers);
    // Documents holds text files alone, so the change must leave it unticked.
    QCOMPARE(tree.findItemByPath(QStringLiteral(":home:/Documents"))->getCheckState(), 0u);
}

ORV_GUI_TEST_MAIN(TestRestoreSearchDouble)
#include "tst_restoresearchdouble.moc"
