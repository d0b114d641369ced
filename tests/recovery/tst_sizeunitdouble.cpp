// The latest snapshot's size per root through the real service from the back-end double.

#include <QtTest>

#include "backuproad.h"
#include "desktopipc.h"
#include "guitestapp.h"
#include "ipc/ipccommunicator.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resdevicelastsnapshotsizeunit.h"

using namespace backup_test;

namespace {
// Milliseconds, as QSignalSpy::wait() takes them: two minutes.
constexpr int kWait = 120000;
}

class TestSizeUnitDouble : public QObject
{
    Q_OBJECT

private slots:
    void sizeAfterBackup();
};

void TestSizeUnitDouble::sizeAfterBackup()
{
    Road road;
    QVERIFY(road.start({}));
    // Two folders under the home tag: 3 files of 300 bytes, and 2 of 200 below them.
    road.m_order << road.addFile(QStringLiteral("Docs/a.txt"), QByteArray(100, 'a'))
                 << road.addFile(QStringLiteral("Docs/b.txt"), QByteArray(120, 'b'))
                 << road.addFile(QStringLiteral("Docs/c.txt"), QByteArray(80, 'c'))
                 << road.addFile(QStringLiteral("Docs/Sub/d.txt"), QByteArray(150, 'd'))
                 << road.addFile(QStringLiteral("Docs/Sub/e.txt"), QByteArray(50, 'e'));
    Completed completed;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(1700000000001, completed, notices), qPrintable(road.warnings()));
    QCOMPARE(completed.error, 0u);
    QCOMPARE(completed.files, 5u);

    const std::unique_ptr<IpcCommunicator> ipc = takeOverIpc(road, kWait);
    QVERIFY(ipc);
    const TagManager tags;
    QString home = MAC_HOME_TAG_STR;
    tags.expandToPath(home);
    // Without this check a tag left unexpanded could pass unnoticed, since the unit and the
    // expected key might then both use the raw tag.
    QVERIFY(home != MAC_HOME_TAG_STR);

    // Declared after ipc and tags, so it is destroyed before them; the unit it runs was given
    // pointers to both.
    ProcessingManager pool;
    auto* unit = new ResDeviceLastSnapshotSizeUnit(kDevice, ipc.get(), &tags);
    // Attached before the unit is handed to the pool, so that a report made early is recorded.
    QSignalSpy done(unit, &ResDeviceLastSnapshotSizeUnit::done);
    pool.addUnit(unit);
    QVERIFY(done.wait(kWait));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toUInt(), 0u);
    const auto sizes = done.at(0).at(1).value<QMap<QString, quint64>>();
    // Docs and Docs/Sub share the home root: 100 + 120 + 80 bytes and 150 + 50 bytes make 500
    // under one key.
    QCOMPARE(sizes, (QMap<QString, quint64>{{home, 500}}));
    QCOMPARE(done.at(0).at(2).toInt(), 5);
}

ORV_GUI_TEST_MAIN(TestSizeUnitDouble)
#include "tst_sizeunitdouble.moc"
