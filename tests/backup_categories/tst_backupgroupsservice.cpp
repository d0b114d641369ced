/*
 * Loads the categories along the full path: BackupGroupsManager asks through IpcCommunicator, the
 * service process fetches from the back-end double, and the answer returns as a signal. The set-up
 * has to run in order: double, service, IPC connection, login. What the manager ends up with is
 * compared with the same list fetched directly from the double.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "doubleinstance.h"
#include "ipc/ipccommunicator.h"
#include "orvjobs/backupgroupsmanager.h"
#include "servicelauncher.h"

#ifndef ORVSERVICE_PATH
#error ORVSERVICE_PATH must name the orvservice binary
#endif

using namespace double_test;

namespace {

constexpr int kWait = 120000;

} // namespace

// The categories loaded through the real orvservice from the back-end double.
class TestBackupGroupsService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY2(m_double.start(), "the back-end double did not start");
        QVERIFY(m_double.login());
        const QString ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
        // Set before the communicator is created; the service gets the same name from the
        // launcher, so both ends meet inside the temporary folder.
        qputenv("ORV_IPC_NAME", ipcName.toUtf8());
        QVERIFY(ServiceLauncher::start(m_service, QStringLiteral(ORVSERVICE_PATH), m_home.path(), ipcName,
                                       QStringLiteral("http://127.0.0.1:%1").arg(m_double.port())));
        m_ipc = std::make_unique<IpcCommunicator>(nullptr, 200);
        QSignalSpy connected(m_ipc.get(), &IpcCommunicator::connected);
        m_ipc->connect();
        QVERIFY(connected.wait(30000));
        // The spy exists before the request goes out, so an early answer is not missed.
        QSignalSpy login(m_ipc.get(), &IpcCommunicator::loginResult);
        m_ipc->sendClientInfo(kDevice);
        m_ipc->login(kEmail, kPassword);
        QVERIFY(login.wait(kWait));
        QCOMPARE(login.first().at(0).toUInt(), 0u);
    }

    void cleanupTestCase()
    {
        m_ipc.reset();
        // The client is gone by now. The service gets a minute to end by itself before it is
        // killed; if set-up failed before the launch, there is nothing to stop.
        if (m_service.state() != QProcess::NotRunning) {
            m_service.terminate();
            if (!m_service.waitForFinished(60000))
                m_service.kill();
        }
    }

    void sixCategoriesWithTheDoublesExtensions()
    {
        // Serves as the reference, so the expected extensions are not written into the test.
        const Reply direct = m_double.call(orv_http::API_FILE_GROUPS_EXTENSIONS_URL, QByteArray());
        QCOMPARE(direct.status, 200);
        const QJsonObject expected = direct.object();

        BackupGroupsManager manager(m_ipc.get(), nullptr, nullptr, QSize(42, 42), QSize(18, 18));
        QSignalSpy updated(&manager, &BackupGroupsManager::backupGroupsUpdated);
        manager.update();
        QVERIFY(updated.wait(kWait));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().first().toUInt(), 0u);

        const QMap<quint8, BackupGroupData>& groups = manager.getGroups();
        // Six categories from the reply plus 7, which the manager adds itself.
        QCOMPARE(groups.keys(), (QList<quint8>{1, 2, 3, 4, 5, 6, 7}));
        for (const QString& key : expected.keys()) {
            const quint8 id = BackupGroupsManager::groupIdOfKey(key);
            QVERIFY2(id >= 1 && id <= 6, qPrintable(key));
            QStringList extensions;
            for (const QJsonValue& value : expected.value(key).toArray())
                extensions << value.toString();
            QCOMPARE(groups.value(id).getExtensions(), extensions);
            QVERIFY(!groups.value(id).getSmallIcon().isNull());
        }
        QVERIFY(groups.value(7).getExtensions().isEmpty());
        // Category 7 gets no row, and without a settings manager there are no own extensions to
        // add.
        QCOMPARE(manager.getFileTypes().size(), 6);
    }

private:
    QTemporaryDir m_home;
    DoubleInstance m_double;
    QProcess m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
};

QTEST_MAIN(TestBackupGroupsService)
#include "tst_backupgroupsservice.moc"
