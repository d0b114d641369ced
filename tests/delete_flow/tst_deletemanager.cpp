// The delete flow's manager over the scripted service end: its dialogs and messages recorded,
// the page's values given by the test.

#include <QtTest>

#include "account/useraccount.h"
#include "deleterig.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/restore/deleteloadingscreen.h"
#include "gui/restore/resdeletemanager.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "processingunits/resfileversionsrunner.h"

using namespace delete_test;
using State = ResDeleteManager::State;

namespace {

constexpr uint kLatest = 1700000500;

class RecordingManager : public ResDeleteManager
{
public:
    using ResDeleteManager::ResDeleteManager;

    QStringList events;
    int answer = 1;
    bool backup = false;
    uint selectedDate = 0;
    QStringList selected{QStringLiteral(":home:/one.txt")};
    int refreshed = 0;
    uint dialogCount = 0;

protected:
    int confirmSingleFile(FileVersionsTreeData* file) override
    {
        events << QStringLiteral("single %1").arg(file->getPath());
        return answer;
    }
    int confirmMultipleFiles(const FileVersionsTreeDataList& files, const QString& device, quint64& size,
                             uint& count) override
    {
        events << QStringLiteral("multiple %1 %2").arg(files.size()).arg(device);
        size = 4096;
        count = dialogCount;
        return answer;
    }
    void showBackupRunningMessage() override { events << QStringLiteral("backup-running"); }
    void showDeleteFailedMessage() override { events << QStringLiteral("delete-failed"); }
    bool isBackupInProgress() const override { return backup; }
    QString deviceId() const override { return QStringLiteral("dev"); }
    quint32 selectedSnapshotDate() const override { return selectedDate; }
    quint32 latestSnapshotDate() const override { return kLatest; }
    QList<RestoreItemData*> selectedItems() const override
    {
        QList<RestoreItemData*> items;
        for (const QString& path : selected)
            items << delete_test::selected(path);
        return items;
    }
    void refreshPage() override { ++refreshed; }
};

} // namespace

class TestDeleteManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        QVERIFY(m_rig->start());
        m_look = std::make_unique<gui_test::GuiTestLook>();
        m_look->installStandardLookWithSkin();
        OrvDeskCoreTestAccess::slotOf<IpcCommunicator>() = m_rig->ipc.get();
        OrvDeskCoreTestAccess::slotOf<ProcessingManager>() = &m_rig->pool;
        m_look->install(new ResFileVersionsRunner(&m_rig->pool));
        m_look->install(new UserAccount(m_rig->ipc.get(), nullptr, nullptr));
        m_page = std::make_unique<PageRestore>();
        m_cover = std::make_unique<QWidget>();
        m_cover->resize(400, 300);
        m_cover->show();
        m_manager = std::make_unique<RecordingManager>(m_page.get(), nullptr, m_cover.get());
        m_manager->m_pageActive = true;
        // One checked file with a single version in a listed folder: no listing needed.
        m_root.reset(new RestoreItemData());
        RestoreItemData* home = add(m_root.get(), QStringLiteral(":home:"), true, 1);
        m_file = add(home, QStringLiteral("one.txt"), false, 2);
        add(home, QStringLiteral("other.txt"), false, 0);
    }
    void cleanup()
    {
        // Units end first, so none is still reporting to the manager while it goes.
        m_rig->pool.stopAll();
        m_manager.reset();
        m_page.reset();
        m_cover.reset();
        m_root.reset();
        m_look.reset();
        OrvDeskCoreTestAccess::slotOf<IpcCommunicator>() = nullptr;
        OrvDeskCoreTestAccess::slotOf<ProcessingManager>() = nullptr;
        m_rig.reset();
    }

    void singleFileDeletedAndPageRefreshed()
    {
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QVERIFY(!m_manager->deleteCheckedItems(m_root)); // busy
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        QCOMPARE(m_manager->events, QStringList{"single :home:/one.txt"});
        QCOMPARE(m_manager->state(), State::Deleting);
        QVERIFY(!m_cover->findChild<OrvLoadingScreen*>());
        auto* screen = m_cover->findChild<DeleteLoadingScreen*>();
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->titleText(), QStringLiteral("Deleting 1 Item..."));
        const BatchDelete batch = batchDelete(*m_rig, 0);
        QCOMPARE(batchPaths(batch), QStringList{":home:/one.txt"});
        QCOMPARE(batch.date, kLatest);
        reply(*m_rig, T::DeleteBatchOfFiles, batchReply({0}));
        QTRY_COMPARE(m_manager->state(), State::Idle);
        QCOMPARE(m_manager->refreshed, 1);
        QVERIFY(m_rig->waitRequests(T::UserSpace, 1));
        QVERIFY(!m_cover->findChild<DeleteLoadingScreen*>());
    }

    void severalVersionsAskTheMultipleDialog_cancelEndsAtOnce()
    {
        m_file->setSeveralVersions(true);
        m_file->setVersionCount(3);
        m_manager->answer = 0;
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QTRY_COMPARE(m_manager->state(), State::Idle);
        QCOMPARE(m_manager->events, QStringList{"multiple 1 dev"});
        QVERIFY(!m_cover->findChild<OrvLoadingScreen*>());
        QVERIFY(!m_cover->findChild<DeleteLoadingScreen*>());
        // A new flow at once.
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QTRY_COMPARE(m_manager->events.size(), 2);
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::DeleteBatchOfFiles)), 0);
    }

    void inactivePageWaitsUntilShown()
    {
        m_manager->m_pageActive = false;
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QTRY_COMPARE(m_manager->state(), State::Waiting);
        QVERIFY(m_manager->events.isEmpty());
        m_manager->onPageShown(); // still inactive
        QVERIFY(m_manager->events.isEmpty());
        m_manager->m_pageActive = true;
        m_manager->answer = 0;
        m_manager->onPageShown();
        QCOMPARE(m_manager->events, QStringList{"single :home:/one.txt"});
        QCOMPARE(m_manager->state(), State::Idle);
    }

    void openSnapshotDuringABackup()
    {
        m_manager->backup = true;
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        reply(*m_rig, T::DeleteBatchOfFiles, QByteArray(), ResDeleteManager::OPEN_SNAPSHOT_ERROR);
        QTRY_COMPARE(m_manager->state(), State::Idle);
        QCOMPARE(m_manager->events.last(), QStringLiteral("backup-running"));
        QCOMPARE(m_manager->refreshed, 0);
        // The backup's snapshot is never completed from here.
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::BackupCompleteSnapshot)), 0);
    }

    void openSnapshotCompletedOnce()
    {
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        reply(*m_rig, T::DeleteBatchOfFiles, QByteArray(), ResDeleteManager::OPEN_SNAPSHOT_ERROR);
        QVERIFY(m_rig->waitRequests(T::BackupCompleteSnapshot, 1));
        QCOMPARE(m_manager->state(), State::CompletingSnapshot);
        QVERIFY(m_cover->findChild<DeleteLoadingScreen*>()); // stays up
        reply(*m_rig, T::BackupCompleteSnapshot, "{}");
        QVERIFY(m_rig->waitRequests(T::BackupGetSnapshotDates, 1));
        reply(*m_rig, T::BackupGetSnapshotDates, page(QJsonArray{1700000900, 1700000100}, true));
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 2));
        QCOMPARE(batchDelete(*m_rig, 1).date, 1700000900u);
        QCOMPARE(batchPaths(batchDelete(*m_rig, 1)), QStringList{":home:/one.txt"});
        // The same refusal again: no second completion.
        reply(*m_rig, T::DeleteBatchOfFiles, QByteArray(), ResDeleteManager::OPEN_SNAPSHOT_ERROR);
        QTRY_COMPARE(m_manager->state(), State::Idle);
        QCOMPARE(m_manager->events.last(), QStringLiteral("delete-failed"));
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::BackupCompleteSnapshot)), 1);
    }

    void outdatedSnapshot_data()
    {
        QTest::addColumn<quint64>("shown");
        QTest::addColumn<int>("reloads");
        QTest::newRow("latest shown: one reload, then failed") << quint64(0) << 1;
        QTest::newRow("older shown: failed at once") << quint64(1700000100) << 0;
    }
    void outdatedSnapshot()
    {
        QFETCH(quint64, shown);
        QFETCH(int, reloads);
        RestoreModel model(m_rig->ipc.get(), &m_rig->pool, nullptr);
        if (shown != 0)
            model.setSnapshotDate(shown);
        m_manager = std::make_unique<RecordingManager>(m_page.get(), &model, m_cover.get());
        m_manager->m_pageActive = true;
        m_manager->selectedDate = uint(shown);
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        for (int round = 0; round <= reloads; ++round) {
            QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, round + 1));
            reply(*m_rig, T::DeleteBatchOfFiles, batchReply({ResDeleteManager::OUTDATED_SNAPSHOT_CODE}));
            if (round < reloads) {
                QVERIFY(m_rig->waitRequests(T::BackupGetSnapshotDates, round + 1));
                reply(*m_rig, T::BackupGetSnapshotDates, page(QJsonArray{1700000900}, true));
            }
        }
        QTRY_COMPARE(m_manager->state(), State::Idle);
        QCOMPARE(m_manager->events.last(), QStringLiteral("delete-failed"));
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::BackupGetSnapshotDates)), reloads);
        m_manager.reset();
    }

    void resetWhileTheUnitRuns()
    {
        m_manager->selected = QStringList{QStringLiteral(":home:/Old/")};
        QVERIFY(m_manager->deleteCheckedItems(m_root));
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 1));
        m_manager->reset(); // frees the prepared rows while the unit waits for its reply
        QCOMPARE(m_manager->state(), State::Idle);
        QVERIFY(!m_cover->findChild<DeleteLoadingScreen*>());
        QVERIFY(!m_manager->deleteCheckedItems(m_root)); // its unit still runs
        reply(*m_rig, T::DeleteDirectory, folderReply(4));
        QVERIFY(QTest::qWaitFor([this] { return m_manager->deleteCheckedItems(m_root); }, kWait));
        QTRY_COMPARE(m_manager->events.size(), 2); // the second flow's dialog
        QVERIFY(!m_manager->events.contains(QStringLiteral("delete-failed")));
        QCOMPARE(m_manager->refreshed, 0);
    }

private:
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<gui_test::GuiTestLook> m_look;
    std::unique_ptr<PageRestore> m_page;
    std::unique_ptr<QWidget> m_cover;
    std::unique_ptr<RecordingManager> m_manager;
    RestoreItemDataSPtr m_root;
    RestoreItemData* m_file = nullptr;
};

ORV_GUI_TEST_MAIN(TestDeleteManager)
#include "tst_deletemanager.moc"
