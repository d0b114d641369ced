// The delete confirmation listing versions through the real service from the back-end double.

#include <QPushButton>
#include <QtTest>

#include "backuproad.h"
#include "desktopipc.h"
#include "dialogdriver.h"
#include "doubleversions.h"
#include "gui/dialogs/fileversions/dlgdeletemultiplefiles.h"
#include "gui/dialogs/fileversions/dlgdeletemultiplefilescontent.h"
#include "gui/dialogs/fileversions/fileversionstreeview.h"
#include "gui/models/fileversionstreemodel.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"

using namespace backup_test;
using namespace gui_test;

namespace {

// Milliseconds. Upper limit for setting up the IPC link and for each list of versions from the
// service.
constexpr int kWait = 120000;
// The same strings name the files in the stored snapshots and in the records, so a request for a
// record finds what was stored.
const QString kA = QStringLiteral(":home:/docs/a.txt");
const QString kB = QStringLiteral(":home:/docs/b.txt");

} // namespace

class TestDeleteFilesE2e : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void figuresAfterAcceptingAreTheCheckedVersions();

private:
    GuiTestLook m_look;
};

void TestDeleteFilesE2e::figuresAfterAcceptingAreTheCheckedVersions()
{
    Road road;
    QVERIFY(road.start({}));
    const QString work = road.m_home.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    // a.txt in three snapshots, b.txt in the first one only.
    const QList<QByteArray> aContents{QByteArray(1000, 'a'), QByteArray(1500, 'b'), QByteArray(2500, 'c')};
    const QByteArray bContent(700, 'z');
    // A result of 0 means the snapshot was not stored. Otherwise it is a time in seconds, compared
    // with the version dates further down.
    quint32 last = restore_test::storeSnapshot(road.m_double, work, {{kA, aContents.at(0)}, {kB, bContent}});
    QVERIFY(last != 0);
    // Starts at 1 because the first snapshot, the one that also holds b.txt, is stored above.
    // Afterwards last belongs to the newest snapshot.
    for (int i = 1; i < aContents.size(); ++i) {
        last = restore_test::storeSnapshot(road.m_double, work, {{kA, aContents.at(i)}});
        QVERIFY(last != 0);
    }

    // The order of these locals matters: the dialog comes after the link, the pool, the runner and
    // the records it uses, so it is destroyed before them.
    const std::unique_ptr<IpcCommunicator> link = takeOverIpc(road, kWait);
    QVERIFY(link);
    IpcCommunicator& ipc = *link;
    ProcessingManager pool;
    ResFileVersionsRunner runner(&pool);

    // The figures match the stored contents: 1000 + 1500 + 2500 = 5000 in three versions, and 700
    // in one. That gives 4 versions and 5700 bytes before anything is loaded.
    FileVersionsTreeData a(kA, true, 3, 5000, last, last, nullptr);
    FileVersionsTreeData b(kB, false, 1, 700, last, last, nullptr);
    DlgDeleteMultipleFiles dialog({&a, &b}, kDevice);
    FileVersionsTreeView* tree = dialog.deleteContent()->treeView();
    FileVersionsTreeModel* model = tree->fileModel();
    model->setVersionsRunner(&runner, &ipc);
    QCOMPARE(dialog.getSelVersionsCount(), 4u);
    QCOMPARE(dialog.getTotalSize(), 5700ull);

    // Filled inside the modal lambda and compared after exec() has returned, so both live outside
    // it.
    QList<qint64> aSizes;
    qint64 unchecked = 0;
    whenModal(&dialog, [&] {
        const QModelIndex fileA = model->index(0, 0);
        tree->expand(fileA);
        // First the record receives its versions, then the overlay goes. Waiting for both makes
        // sure the rows are in place before one is clicked.
        QVERIFY(QTest::qWaitFor([&] { return a.getVersions().size() == 3; }, kWait));
        QTRY_VERIFY(!tree->loadingScreen()->isVisible());
        QCOMPARE(model->rowCount(fileA), 3);
        for (const FileVersionsData* v : a.getVersions()) {
            aSizes << v->getSize();
            QVERIFY(v->isMarked());
            QVERIFY(v->getDate().toSecsSinceEpoch() <= qint64(last));
        }
        // The newest version stays; the middle one is unchecked.
        const QModelIndex middle = model->index(1, 0, fileA);
        // The size is read from the record instead of being assumed, so the final sum does not
        // depend on how the service orders the versions.
        unchecked = a.getVersions().at(1)->getSize();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(middle).center());
        QCOMPARE(a.getMarkState(), 1);
        const QModelIndex fileB = model->index(1, 0);
        // b.txt is opened as well so that its single version is loaded; its size is compared after
        // the dialog closes.
        tree->expand(fileB);
        QVERIFY(QTest::qWaitFor([&] { return b.getVersions().size() == 1; }, kWait));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("m_btnDeleteSelected")), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Sorted, so the comparison checks which sizes arrived and not their order.
    std::sort(aSizes.begin(), aSizes.end());
    QCOMPARE(aSizes, (QList<qint64>{1000, 1500, 2500}));
    QCOMPARE(b.getVersions().at(0)->getSize(), qint64(bContent.size()));

    // What the delete flow reads back is exactly what stays checked in the records.
    uint count = 0;
    quint64 size = 0;
    for (const FileVersionsTreeData* file : {&a, &b}) {
        for (const FileVersionsData* v : file->getVersions()) {
            if (v->isMarked()) {
                ++count;
                size += quint64(v->getSize());
            }
        }
    }
    QCOMPARE(count, 3u);
    QCOMPARE(size, quint64(5700 - unchecked));
    QCOMPARE(dialog.getSelVersionsCount(), count);
    QCOMPARE(dialog.getTotalSize(), size);
    QCOMPARE(a.getMarkedVersionDates().size(), 2);
    // Stops the pool while the runner and the link still exist.
    pool.stopAll();
}

ORV_GUI_TEST_MAIN(TestDeleteFilesE2e)
#include "tst_deletefilese2e.moc"
