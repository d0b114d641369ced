// The file-information dialog of a file backed up three times: its versions listed through the
// real service from the back-end double.

#include <QLabel>
#include <QtTest>

#include "backuproad.h"
#include "desktopipc.h"
#include "gui/dialogs/dlgfileinfo/dlgfileinfo.h"
#include "gui/dialogs/dlgfileinfo/dlgfileinfocontent.h"
#include "gui/dialogs/dlgfileinfo/fileversionsmodel.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"
#include "selection/restoreitemdata.h"

using namespace backup_test;

namespace {

// Milliseconds, two minutes. It is a ceiling for the IPC link and for the loading overlay; a wait
// that succeeds earlier returns at once.
constexpr int kWait = 120000;

} // namespace

class TestDlgFileInfoService : public QObject
{
    Q_OBJECT

private slots:
    void threeVersions();

private:
    gui_test::GuiTestLook m_look;
};

void TestDlgFileInfoService::threeVersions()
{
    Road road;
    QVERIFY(road.start({}));
    // Three different sizes, so a row's size tells which backup it came from. Their sum, 700 +
    // 2500 + 1300 = 4500, is the total expected at the end.
    const QList<QByteArray> contents{QByteArray(700, 'a'), QByteArray(2500, 'b'), QByteArray(1300, 'c')};
    const QString path = road.addFile(QStringLiteral("Docs/plan.txt"), contents.at(0));
    road.m_order << path;
    // Each pass overwrites the same path and backs it up again, which adds one version per pass.
    // The first argument of backup() grows by one, from 1700000000001 to 1700000000003. The checks
    // on the result keep a failed or empty run from showing up later as a puzzling row count.
    for (int i = 0; i < contents.size(); ++i) {
        QVERIFY(writeFile(path, contents.at(i)));
        Completed completed;
        QList<IpcMessage> notices;
        QVERIFY2(road.backup(1700000000001 + i, completed, notices), qPrintable(road.warnings()));
        QCOMPARE(completed.error, 0u);
        QCOMPARE(completed.files, 1u);
    }

    std::unique_ptr<IpcCommunicator> link = takeOverIpc(road, kWait);
    QVERIFY(link);
    m_look.installStandardLookWithSkin();
    // release() gives the communicator up, so the unique_ptr no longer deletes it.
    m_look.install(link.release());
    ProcessingManager* pool = m_look.install(new ProcessingManager);
    m_look.install(new ResFileVersionsRunner(pool));

    // The restore browser's node of that file: ":home:/tree/Docs/plan.txt", several versions.
    RestoreItemData root;
    // The parent pointer moves down one folder per pass, so the folders nest instead of becoming
    // siblings under the root. The root's own name adds nothing to the path checked below.
    RestoreItemData* parent = &root;
    for (const QString& folder : {QStringLiteral(":home:"), QStringLiteral("tree"), QStringLiteral("Docs")}) {
        auto* node = new RestoreItemData(folder, true, 0, false, 0, 0, 0, QString(), 0);
        parent->appendChild(node);
        parent = node;
    }
    // 1300 is the size of the last content written and 4500 the sum of all three, the figure that
    // the total label must show.
    auto* item = new RestoreItemData(QStringLiteral("plan.txt"), false, 1300, true, 0, 1600000000, 0, QString(), 4500);
    parent->appendChild(item);
    QCOMPARE(item->getPath(), QStringLiteral(":home:/tree/Docs/plan.txt"));

    DlgFileInfo dialog(kDevice, item);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    DlgFileInfoContent* content = dialog.fileInfoContent();
    auto* overlay = content->findChild<OrvLoadingScreen*>();
    auto* model = content->findChild<FileVersionsModel*>();
    // The versions arrive asynchronously. The model is read after the overlay has gone, otherwise
    // the row count could be taken before the answer is in.
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), kWait);

    // The double answers newest first; the dialog keeps that order.
    QCOMPARE(model->rowCount(), 3);
    QList<qulonglong> sizes;
    QList<QDateTime> dates;
    for (int row = 0; row < model->rowCount(); ++row) {
        sizes << model->index(row, 1).data(FileVersionsModel::VersionSizeRole).toULongLong();
        dates << model->index(row, 0).data(FileVersionsModel::VersionDateRole).toDateTime();
    }
    // The backups wrote 700, 2500 and 1300 in that order, so newest first reads 1300, 2500, 700.
    QCOMPARE(sizes, (QList<qulonglong>{1300, 2500, 700}));
    QVERIFY(dates.at(0) > dates.at(1) && dates.at(1) > dates.at(2));
    QVERIFY(dates.at(2).isValid());
    const QLabel* total = content->findChild<QLabel*>(QStringLiteral("m_lblTotalBackupSizeValue"));
    QCOMPARE(total->text(), OrvDeskCore::instance()->getLanguageManager()->sizeToString(4500, false));
    dialog.close();
    // This class has no cleanup() slot, so the test clears the look itself, after the dialog is
    // closed.
    m_look.clear();
}

ORV_GUI_TEST_MAIN(TestDlgFileInfoService)
#include "tst_dlgfileinfoservice.moc"
