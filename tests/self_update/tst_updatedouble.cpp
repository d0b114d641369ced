// Update check, install hand-over, page hit and speed test against orvbackend-double.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "doubleinstance.h"
#include "gui/dialogs/update/updatedialogshost.h"
#include "netutils/netspeedtester.h"
#include "netutils/totaltrackerhitter.h"
#include "update/updatemanager.h"
#include "updateguikit.h"
#include "updatetestkit.h"

using double_test::DoubleInstance;

// All tests share one running double, started in initTestCase(). What it counts, such as page
// hits, therefore carries over from one test to the next.
class TstUpdateDouble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void updateNow_data();
    void updateNow();
    void automaticUpdatesOffSendsNothing();
    void pageHitReachesTracker();
    void speedTestDownloadsWholeTestFile();

private:
    // Built on each call because the port is read from the running double; use it only after
    // m_double.start().
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_double.port()); }
    QTemporaryDir m_root;
    DoubleInstance m_double;
};

void TstUpdateDouble::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("TMPDIR", m_root.path().toUtf8());
    QVERIFY(m_double.start());
    // The double hands out the public key that belongs to its own signatures, so the key must be
    // fetched and set before an update can pass the signature check.
    const double_test::Reply key = m_double.get(base() + "/_double/update_key");
    QCOMPARE(key.status, 200);
    QVERIFY(!key.body.isEmpty());
    qputenv("ORV_UPDATE_PUBLISHER_KEY", key.body);
}

void TstUpdateDouble::updateNow_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("installs");
    QTest::newRow("signed 9.9.9") << QString() << true;
    // The prefix becomes part of the base address, so the manager's check goes to a path below
    // /tampered, where the double offers a package that must fail.
    QTest::newRow("tampered package") << QStringLiteral("/tampered") << false;
}

void TstUpdateDouble::updateNow()
{
    QFETCH(QString, prefix);
    QFETCH(bool, installs);
    qputenv("ORV_UPDATE_BASE_URL", (base() + prefix).toUtf8());
    QTemporaryDir work;
    const QString log = QDir(work.path()).filePath("opened.txt");
    qputenv("ORV_UPDATE_OPENER", writeRecordingOpener(work.path(), log).toUtf8());

    QWidget mainWindow;
    mainWindow.show();
    FakeJobs jobs;
    int closes = 0, resumes = 0;
    UpdateDialogsHost::Hooks hooks;
    // Reports the jobs as ready immediately, so the update goes on without real backup work to
    // wait for.
    hooks.requestReadyToUpdate = [&jobs] { emit jobs.readyToUpdate(true); };
    hooks.resumeJobs = [&resumes] { ++resumes; };
    hooks.closeApp = [&closes] { ++closes; };
    UpdateDialogsHost host(hooks, &mainWindow);
    UpdateManager manager(&host, nullptr);
    manager.attachJobsManager(&jobs);
    QSignalSpy checked(&manager, &UpdateManager::versionChecked);

    clickInNextModal("m_btnUpdateNow");
    if (!installs) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update package not opened"));
        // Answering 0 gives up instead of trying again, which leads to the resumeJobs hook and
        // ends the wait for resumes below.
        answerNextErrorBox(0);
    }
    manager.startUpCheck();
    if (installs) {
        QTRY_COMPARE_WITH_TIMEOUT(closes, 1, 60000);
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checked.at(0).at(0).toBool(), true);
        QCOMPARE(manager.latestVersion(), QStringLiteral("9.9.9"));
        QVERIFY(manager.changeLog().contains("Faster restores"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 60000);
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(recorded.readAll(), manager.packagePath().toUtf8() + "\n");
        // Closing the application must not delete the package, since the opener has only been
        // given its path.
        QVERIFY(QFile::exists(manager.packagePath()));
        QFile::remove(manager.packagePath());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(resumes, 1, 60000);
        QCOMPARE(closes, 0);
        QVERIFY(mainWindow.isVisible());
        QVERIFY(!QFile::exists(manager.packagePath()));
        QVERIFY(!QFile::exists(log));
    }
    // The variable belongs to the whole process and names a script in work, which is deleted on
    // return.
    qunsetenv("ORV_UPDATE_OPENER");
}

void TstUpdateDouble::automaticUpdatesOffSendsNothing()
{
    qputenv("ORV_UPDATE_BASE_URL", base().toUtf8());
    ScriptedUpdateHost host;
    UpdateManager manager(&host, nullptr);
    manager.setAutomaticUpdatesEnabled(false);
    QSignalSpy checked(&manager, &UpdateManager::versionChecked);
    manager.startUpCheck();
    // The count is read without waiting, so with automatic updates off the result must be emitted
    // from within startUpCheck() itself.
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.at(0).at(0).toBool(), false);
    QVERIFY(!manager.isCheckTimerActive());
}

void TstUpdateDouble::pageHitReachesTracker()
{
    qputenv("ORV_TRACKER_BASE_URL", base().toUtf8());
    TotalTrackerHitter hitter(QStringLiteral("sid-1"), QStringLiteral("pid-2"), QStringLiteral("hwx-3"));
    hitter.hit(QString());
    QJsonObject hits;
    // The hit is sent in the background, so the double is asked again on each poll. The assignment
    // inside the condition keeps the latest answer for the comparison below. Exactly 1 is
    // expected, so another test sending a page hit to this double would break it.
    QTRY_VERIFY_WITH_TIMEOUT((hits = m_double.get(base() + "/_double/page_hits").object()).value("count").toInt() == 1,
                             60000);
    // The empty page type must still appear as "page_type=", and the order of the parameters is
    // part of the comparison.
    QCOMPARE(hits.value("last_query").toString(), QStringLiteral("sid=sid-1&pid=pid-2&page_type=&hwx=hwx-3&lng=en"));
}

void TstUpdateDouble::speedTestDownloadsWholeTestFile()
{
    qputenv("ORV_SPEEDTEST_URL", (base() + "/speedtest/5MB.bin").toUtf8());
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC);
    int calls = 0;
    NetSpeedTester tester;
    // The first reading gives start and each later one start plus 400 ms, so the measured time
    // does not depend on the machine. The lambda refers to calls and start, which are declared
    // before the tester and outlive it.
    tester.setClock([&] { return calls++ == 0 ? start : start.addMSecs(400); });
    QSignalSpy spy(&tester, &NetSpeedTester::downloadSpeedCalced);
    tester.startTest();
    QVERIFY(spy.wait(60000));
    // 5242880 is 5 * 1024 * 1024, the size of the whole file. Scaled to 0.4 s the rate would be
    // 13107200, so a download shorter than a second must not be scaled up.
    QCOMPARE(spy.at(0).at(0).toULongLong(), qulonglong(5242880));
}

QTEST_MAIN(TstUpdateDouble)
#include "tst_updatedouble.moc"
