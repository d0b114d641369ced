// The delete flow through the real service from the back-end double: a driver in place of the
// restore page confirms a choice of kept files and versions, and the double keeps exactly the rest.

#include <QtTest>

#include "account/useraccount.h"
#include "backuproad.h"
#include "desktopipc.h"
#include "doubleversions.h"
#include "gui/orvdeskcore.h"
#include "gui/restore/resdeletemanager.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"

using namespace backup_test;
using namespace gui_test;
using State = ResDeleteManager::State;

namespace {

constexpr int kWait = 120000;
const QString kKept = QStringLiteral(":home:/docs/mixed/k.txt");
const QString kSibling = QStringLiteral(":home:/docs/mixed/s.txt");
const QString kOld = QStringLiteral(":home:/docs/old.txt");
const QString kWhole1 = QStringLiteral(":home:/docs/whole/w1.txt");
const QString kWhole2 = QStringLiteral(":home:/docs/whole/sub/w2.txt");
const QString kOther = QStringLiteral(":home:/docs/other.txt");

// Confirms as a user would in the dialog: the kept file unchecked, of old.txt only the oldest
// version checked (its dates are the snapshots it was stored in).
class Driver : public ResDeleteManager
{
public:
    using ResDeleteManager::ResDeleteManager;

    QList<quint32> oldDates; // newest first
    bool keep = true;
    quint32 latest = 0;
    QList<const RestoreItemData*> checked;
    QStringList prepared;
    int refreshed = 0;
    QStringList messages;

protected:
    int confirmMultipleFiles(const FileVersionsTreeDataList& files, const QString&, quint64& size,
                             uint& count) override
    {
        prepared.clear();
        for (FileVersionsTreeData* file : files) {
            prepared << file->getPath();
            if (file->getPath() == kKept && keep) {
                file->setAllVersionsMarked(false);
            } else if (file->getPath() == kOld && file->getVersions().isEmpty()) {
                FileVersionsDataList versions;
                for (int i = 0; i < oldDates.size(); ++i)
                    versions << new FileVersionsData(QDateTime::fromSecsSinceEpoch(oldDates.at(i)), 10, i, QString(),
                                                     i == oldDates.size() - 1, QString());
                file->setVersions(versions);
                file->updateMarkState();
            }
            size += quint64(file->getMarkedSize());
            count += uint(file->getMarkedVersionsCount());
        }
        return 1;
    }
    int confirmSingleFile(FileVersionsTreeData* file) override
    {
        prepared = QStringList{file->getPath()};
        return 1;
    }
    void showBackupRunningMessage() override { messages << QStringLiteral("backup-running"); }
    void showDeleteFailedMessage() override { messages << QStringLiteral("delete-failed"); }
    QString deviceId() const override { return kDevice; }
    quint32 selectedSnapshotDate() const override { return 0; }
    quint32 latestSnapshotDate() const override { return latest; }
    QList<RestoreItemData*> selectedItems() const override
    {
        QList<RestoreItemData*> items;
        for (const RestoreItemData* node : checked)
            items << node->clone();
        return items;
    }
    void refreshPage() override { ++refreshed; }
};

RestoreItemData* node(RestoreItemData* parent, const QString& name, bool folder, int check, bool listed,
                      quint32 versions = 1, uint date = 0)
{
    auto* n = new RestoreItemData(name, folder, 10, versions > 1, date, 0, 0, QString(), 10 * versions);
    n->setVersionCount(versions);
    n->setContentState(listed ? RestoreItemData::ContentLoaded : RestoreItemData::ContentNotLoaded);
    parent->appendChild(n);
    n->setCheckState(check);
    return n;
}

} // namespace

class TestDeleteE2e : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup()
    {
        m_look.clear();
        OrvDeskCoreTestAccess::slotOf<IpcCommunicator>() = nullptr;
        OrvDeskCoreTestAccess::slotOf<ProcessingManager>() = nullptr;
    }

    void deletesExactlyWhatWasConfirmed();

private:
    GuiTestLook m_look;
};

void TestDeleteE2e::deletesExactlyWhatWasConfirmed()
{
    Road road;
    QVERIFY(road.start({}));
    const QString work = road.m_home.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    auto content = [](char c, int n) { return QByteArray(300 + n * 50, c); };
    QList<quint32> dates;
    dates << restore_test::storeSnapshot(road.m_double, work,
                                         {{kKept, content('k', 0)}, {kSibling, content('s', 0)}, {kOld, content('o', 0)},
                                          {kWhole1, content('w', 0)}, {kWhole2, content('x', 0)}, {kOther, content('t', 0)}});
    dates << restore_test::storeSnapshot(road.m_double, work, {{kKept, content('k', 1)}, {kOld, content('o', 1)},
                                                               {kWhole1, content('w', 1)}});
    dates << restore_test::storeSnapshot(road.m_double, work, {{kOld, content('o', 2)}});
    QVERIFY(!dates.contains(0));

    auto versions = [&](const QString& path) {
        QList<quint32> out;
        if (!road.m_double.login())
            return QList<quint32>{0xffffffff};
        const QJsonArray rows = road.m_double
                                    .call(orv_http::API_BACKUP_FILE_VERSIONS_URL,
                                          form({{orv_http::POST_DEVICE_ID, kDevice}, {orv_http::POST_ABS_FILE_NAME, path},
                                                {orv_http::POST_TOKEN, QString()}, {orv_http::POST_PAGE_SIZE, QStringLiteral("100")}}))
                                    .object().value(VALUE_DATA).toObject().value(path).toArray();
        for (const QJsonValue& row : rows)
            out << quint32(row.toArray().at(1).toDouble());
        return out;
    };
    QCOMPARE(versions(kOld), (QList<quint32>{dates.at(2), dates.at(1), dates.at(0)}));

    const std::unique_ptr<IpcCommunicator> link = takeOverIpc(road, kWait);
    QVERIFY(link);
    ProcessingManager pool;
    OrvDeskCoreTestAccess::slotOf<IpcCommunicator>() = link.get();
    OrvDeskCoreTestAccess::slotOf<ProcessingManager>() = &pool;
    m_look.install(new ResFileVersionsRunner(&pool));
    m_look.install(new UserAccount(link.get(), nullptr, nullptr));
    PageRestore page;
    QWidget cover;
    cover.resize(500, 400);

    // The browser's tree: docs listed, its folders not; old.txt shown at its own (newest) version.
    RestoreItemDataSPtr root(new RestoreItemData());
    RestoreItemData* home = node(root.get(), QStringLiteral(":home:"), true, 1, true);
    RestoreItemData* docs = node(home, QStringLiteral("docs"), true, 1, true);
    RestoreItemData* mixed = node(docs, QStringLiteral("mixed"), true, 2, false);
    RestoreItemData* old = node(docs, QStringLiteral("old.txt"), false, 2, true, 3, dates.at(2));
    RestoreItemData* whole = node(docs, QStringLiteral("whole"), true, 2, false);
    node(docs, QStringLiteral("other.txt"), false, 0, true, 1, dates.at(0));

    {
        Driver driver(&page, nullptr, &cover);
        driver.m_pageActive = true;
        driver.latest = dates.at(2);
        driver.oldDates = {dates.at(2), dates.at(1), dates.at(0)};
        driver.checked = {mixed, old, whole};
        QVERIFY(driver.deleteCheckedItems(root));
        QVERIFY(QTest::qWaitFor([&] { return driver.state() == State::Idle; }, kWait));
        QCOMPARE(driver.messages, QStringList());
        QCOMPARE(driver.refreshed, 1);
        QStringList prepared = driver.prepared;
        prepared.sort();
        QStringList expected{kKept, kSibling, kOld, kWhole1, kWhole2};
        expected.sort();
        QCOMPARE(prepared, expected);
    }
    QCOMPARE(versions(kKept).size(), 2);
    QCOMPARE(versions(kOld), (QList<quint32>{dates.at(2), dates.at(1)}));
    QCOMPARE(versions(kSibling), QList<quint32>{});
    QCOMPARE(versions(kWhole1), QList<quint32>{});
    QCOMPARE(versions(kWhole2), QList<quint32>{});
    QCOMPARE(versions(kOther), QList<quint32>{dates.at(0)});

    // An open snapshot left on the device, no backup running: completed, dates reloaded, deleted.
    const Reply open = road.m_double.call(orv_http::API_BACKUP_SNAPSHOT_START_URL,
                                          form({{orv_http::POST_SIZE, QStringLiteral("100")}}));
    QCOMPARE(open.status, 200);
    QCOMPARE(restore_test::uploadFile(road.m_double, work, kOther, content('t', 1)).code, 0);
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 1);
    {
        Driver driver(&page, nullptr, &cover);
        driver.m_pageActive = true;
        driver.latest = dates.at(2);
        driver.keep = false;
        RestoreItemDataSPtr root2(new RestoreItemData());
        RestoreItemData* home2 = node(root2.get(), QStringLiteral(":home:"), true, 1, true);
        RestoreItemData* docs2 = node(home2, QStringLiteral("docs"), true, 1, true);
        RestoreItemData* keptFolder = node(docs2, QStringLiteral("mixed"), true, 2, false);
        driver.checked = {keptFolder};
        QVERIFY(driver.deleteCheckedItems(root2));
        QVERIFY(QTest::qWaitFor([&] { return driver.state() == State::Idle; }, kWait));
        QCOMPARE(driver.messages, QStringList());
        QCOMPARE(driver.refreshed, 1);
    }
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 0);
    QCOMPARE(versions(kKept), QList<quint32>{});
    QCOMPARE(versions(kOther).size(), 2); // the completed snapshot's version stays
    pool.stopAll();
}

ORV_GUI_TEST_MAIN(TestDeleteE2e)
#include "tst_deletee2e.moc"
