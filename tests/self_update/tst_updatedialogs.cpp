/*
 * Drives the update windows with real clicks and downloads from local servers, from the percentage
 * arithmetic up to a complete update. The download tests give DlgAppUpdate an address and a target
 * file, then watch for accepted or rejected and look at what is left on disk. The last test joins
 * UpdateManager and UpdateDialogsHost: check, offer, download, signature check, then either
 * hand-over to an opener and closing, or an error box and resumed jobs. Answers to modal windows
 * are arranged before the call that opens them, because that call blocks. The tests share one
 * temporary folder, so files left by one could be seen by the next.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "gui/dialogs/update/dlgappupdate.h"
#include "gui/dialogs/update/dlgappupdatecontent.h"
#include "gui/dialogs/update/dlgupdateavailable.h"
#include "gui/dialogs/update/updatedialogshost.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "scriptedhttpserver.h"
#include "selfsignedtlsserver.h"
#include "update/updatemanager.h"
#include "updateguikit.h"
#include "updatetestkit.h"

namespace {
ScriptedReply answer(const QByteArray& body, int status = 200)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// Answers one request with an HTTP/1.0 body that has no length, ended by closing.
class NoLengthServer : public QTcpServer
{
public:
    QByteArray body;
    NoLengthServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // Without a Content-Length header the client cannot know the total size, and only
                // the closed connection marks the end of the body.
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n" + body);
                // disconnectFromHost() sends what is still buffered before it closes, so the body
                // arrives whole.
                socket->disconnectFromHost();
            });
            // Frees each socket once its connection ends instead of keeping it until the server,
            // its parent, is destroyed.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
};

}

class TstUpdateDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void percentRounding_data();
    void percentRounding();
    void downloadOutcome_data();
    void downloadOutcome();
    void noContentLengthStaysAtZeroAndAccepts();
    void unwritableTargetIsRejectedAtOnce();
    void certificateErrorRejectsDownload();
    void closeAndEscapeAreIgnored();
    void offerButtons_data();
    void offerButtons();
    void errorBoxResults();
    void updateNowInstallsAndCloses_data();
    void updateNowInstallsAndCloses();

private:
    QTemporaryDir m_root;
};

void TstUpdateDialogs::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Qt takes its temporary path from TMPDIR on Unix, so temporary files made later in this
    // process land in m_root and vanish with it.
    qputenv("TMPDIR", m_root.path().toUtf8());
}

void TstUpdateDialogs::percentRounding_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("2 of 3") << qint64(2) << qint64(3) << 67;
    // 1 of 200 is 0.5 percent and must give 1, so halves round up; likewise 2 of 3 is 66.67 and
    // gives 67.
    QTest::newRow("1 of 200 rounds up") << qint64(1) << qint64(200) << 1;
    QTest::newRow("all") << qint64(5) << qint64(5) << 100;
    // -1 means that no percentage can be given. Qt reports a total of -1 when the length is
    // unknown, and a total of 0 must not lead to a division by zero.
    QTest::newRow("unknown total") << qint64(7) << qint64(-1) << -1;
    QTest::newRow("zero total") << qint64(0) << qint64(0) << -1;
}

void TstUpdateDialogs::percentRounding()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(DlgAppUpdateContent::percentFor(received, total), percent);

    // Rows expecting -1 have no percentage to print. What the window shows for an unknown total is
    // covered by noContentLengthStaysAtZeroAndAccepts().
    if (percent >= 0) {
        DlgAppUpdateContent content{QUrl(), QString()};
        content.onDownloadProgress(received, total);
        QCOMPARE(content.percentageText(), QStringLiteral("%1%").arg(percent));
    }
}

void TstUpdateDialogs::downloadOutcome_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("direct") << QByteArray("/pkg") << true;
    QTest::newRow("redirect followed") << QByteArray("/moved") << true;
    QTest::newRow("http error") << QByteArray("/missing") << false;
    QTest::newRow("dropped mid body") << QByteArray("/dropped") << false;
}

// Each row downloads one path into the same file name. A success must leave exactly the served
// bytes, a failure no file at all, not even a partial one.
void TstUpdateDialogs::downloadOutcome()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, accepted);

    ScriptedHttpServer server;
    QVERIFY(server.start());
    const QByteArray body(300000, 'p');
    server.script("/pkg", answer(body));
    ScriptedReply moved = answer(QByteArray(), 302);
    // The redirect leads to /pkg on the same server, so this row must end with the same body as
    // the direct one.
    moved.headers << qMakePair(QByteArray("Location"), (server.baseUrl() + "/pkg").toUtf8());
    server.script("/moved", moved);
    server.script("/missing", answer("nope", 404));
    ScriptedReply dropped = answer(body);
    dropped.mode = ScriptedReply::DropMidBody;
    server.script("/dropped", dropped);

    const QString file = m_root.filePath("download.bin");
    // A dropped connection shows either as a reply error or, when Qt saw the close only as the
    // end of the body, as a body shorter than announced; both reject.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(path == "/dropped" ? "^Update download (error: |incomplete: )"
                                                                                  : "^Update download error: "));
    DlgAppUpdate dialog(QUrl(server.baseUrl() + path), file);
    QSignalSpy acceptedSpy(&dialog, &QDialog::accepted);
    QSignalSpy rejectedSpy(&dialog, &QDialog::rejected);
    dialog.show();
    // No event has been processed since show(), so no progress can have arrived yet.
    QCOMPARE(dialog.downloadContent()->percentage(), 0);
    // Waiting for the sum lets either outcome end the wait; a wrong one then fails on the next
    // line instead of after the full timeout.
    QTRY_COMPARE_WITH_TIMEOUT(acceptedSpy.count() + rejectedSpy.count(), 1, 60000);
    QCOMPARE(acceptedSpy.count(), accepted ? 1 : 0);
    QVERIFY(!dialog.isVisible());
    if (accepted) {
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), body);
        QCOMPARE(dialog.downloadContent()->percentageText(), QStringLiteral("100%"));
        // The next row uses the same path, and the failing rows assert that nothing exists there.
        written.remove();
    } else {
        QVERIFY(!QFile::exists(file));
    }
}

// An unknown total leaves the text at 0% to the end, so acceptance must not depend on reaching
// 100%. The file comparison shows that the body still arrived in full.
void TstUpdateDialogs::noContentLengthStaysAtZeroAndAccepts()
{
    NoLengthServer server;
    server.body = QByteArray(70000, 'n');
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString file = m_root.filePath("nolength.bin");
    DlgAppUpdate dialog(QUrl(QStringLiteral("http://127.0.0.1:%1/pkg").arg(server.serverPort())), file);
    QSignalSpy acceptedSpy(&dialog, &QDialog::accepted);
    dialog.show();
    QVERIFY(acceptedSpy.wait(60000));
    QCOMPARE(dialog.downloadContent()->percentageText(), QStringLiteral("0%"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), server.body);
}

void TstUpdateDialogs::unwritableTargetIsRejectedAtOnce()
{
    ScriptedHttpServer server;
    QVERIFY(server.start());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update package file cannot be written"));
    // The parent folder does not exist, so the target cannot be opened for writing.
    DlgAppUpdate dialog(QUrl(server.baseUrl() + "/pkg"), m_root.filePath("no such folder/OrvUpdater.deb"));
    QSignalSpy rejectedSpy(&dialog, &QDialog::rejected);
    dialog.show();
    // wait() notices only signals emitted while it runs, so the rejection has to come from the
    // event loop, not from inside the constructor or show().
    QVERIFY(rejectedSpy.wait(60000));
    // No request at all shows that the target is opened before the network is used.
    QCOMPARE(server.requestCount(), 0);
}

void TstUpdateDialogs::certificateErrorRejectsDownload()
{
    SelfSignedTlsServer tls;
    QVERIFY(tls.start());
    const QString file = m_root.filePath("tls.bin");
    // An expected message that never comes fails the test, so both the TLS warning and the general
    // download error are required here.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update download TLS errors:"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update download error: "));
    DlgAppUpdate dialog(QUrl(tls.baseUrl() + "/pkg"), file);
    QSignalSpy rejectedSpy(&dialog, &QDialog::rejected);
    dialog.show();
    QVERIFY(rejectedSpy.wait(60000));
    QVERIFY(!QFile::exists(file));
}

void TstUpdateDialogs::closeAndEscapeAreIgnored()
{
    ScriptedHttpServer server;
    QVERIFY(server.start());
    ScriptedReply hold;
    // With the reply held back, the download can neither finish nor fail while closing is tried.
    hold.mode = ScriptedReply::Hold;
    server.script("/pkg", hold);
    const QString file = m_root.filePath("held.bin");
    // Created on the heap because WA_DeleteOnClose makes the dialog delete itself; an object on
    // the stack would be destroyed twice.
    auto* dialog = new DlgAppUpdate(QUrl(server.baseUrl() + "/pkg"), file);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Becomes null when the dialog is deleted, which makes it possible to check for survival now
    // and for deletion later.
    QPointer<DlgAppUpdate> guard(dialog);
    QSignalSpy rejectedSpy(dialog, &QDialog::rejected);
    dialog->show();
    // Once the request has reached the server, the attempts to close meet a running download.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), 1, 60000);

    // close() returns false when the window has ignored its close event.
    QVERIFY(!dialog->close());
    // QDialog rejects on Escape by default, so this checks that the default is overridden.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(guard);
    QVERIFY(dialog->isVisible());
    QCOMPARE(rejectedSpy.count(), 0);

    // Only the download ends it (here: the server goes away).
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update download error: "));
    server.stop();
    QVERIFY(rejectedSpy.wait(60000));
    // The deletion is deferred to the event loop, so it may follow the rejected signal and has to
    // be polled for.
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 60000);
    QVERIFY(!QFile::exists(file));
}

void TstUpdateDialogs::offerButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Update Now") << QByteArray("m_btnUpdateNow") << int(QDialog::Accepted);
    QTest::newRow("Later") << QByteArray("m_btnLater") << int(QDialog::Rejected);
}

void TstUpdateDialogs::offerButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(int, result);
    DlgUpdateAvailable dialog(nullptr);
    dialog.setVersion(QStringLiteral("9.9.9"));
    dialog.setChangeLog(QStringLiteral("<h3>New</h3><p>Faster <b>restores</b></p>"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Orvane Backup - Update"));
    auto* log = dialog.findChild<QTextEdit*>("m_txtBrwChangeLog");
    QVERIFY(log && log->isReadOnly());
    // The tags must be gone and the heading and paragraph on separate lines, which shows that the
    // change log is rendered as HTML, not inserted as plain text.
    QCOMPARE(log->toPlainText(), QStringLiteral("New\nFaster restores"));
    // Has to be set up first, since exec() returns only after the dialog is closed.
    clickInNextModal(button.constData());
    QCOMPARE(dialog.exec(), result);
}

void TstUpdateDialogs::errorBoxResults()
{
    // The error box needs none of the hooks, so an empty set is enough.
    UpdateDialogsHost host({});
    answerNextErrorBox(1);
    QVERIFY(host.execUpdateError());
    answerNextErrorBox(0);
    QVERIFY(!host.execUpdateError());
}

void TstUpdateDialogs::updateNowInstallsAndCloses_data()
{
    QTest::addColumn<bool>("tampered");
    QTest::newRow("signed package") << false;
    QTest::newRow("tampered package") << true;
}

// Both rows click "Update Now" and download successfully; they part at the signature. A good
// package is recorded by the opener and the application closes once. A bad one is removed, never
// opened, and jobs and windows come back.
void TstUpdateDialogs::updateNowInstallsAndCloses()
{
    QFETCH(bool, tampered);
    ScriptedHttpServer server;
    QVERIFY(server.start());
    TestSigningKey key;
    const QByteArray package(200000, 'd');
    server.script("/v1/update/check",
                  answer("{\"app-version\":\"9.9.9\",\"url\":\"" + server.baseUrl().toUtf8()
                         + "/pkg/OrvUpdater.deb\",\"changelog\":\"" + server.baseUrl().toUtf8() + "/changes\"}"));
    server.script("/changes", answer("<p>Fixes</p>"));
    // The signature covers the 200000 bytes of package, while the tampered row serves 200001, so
    // the download itself succeeds and only the signature check can reject it.
    server.script("/pkg/OrvUpdater.deb", answer(tampered ? package + "x" : package));
    server.script("/pkg/OrvUpdater.deb.sig", answer(key.sign(package)));
    QTemporaryDir work;
    const QString log = QDir(work.path()).filePath("opened.txt");
    qputenv("ORV_UPDATE_BASE_URL", server.baseUrl().toUtf8());
    qputenv("ORV_UPDATE_PUBLISHER_KEY", key.publicKeyBase64());
    // A recording script takes the place of the real opener, so nothing is installed and the path
    // it was given can be read back.
    qputenv("ORV_UPDATE_OPENER", writeRecordingOpener(work.path(), log).toUtf8());

    QWidget mainWindow;
    mainWindow.show();
    FakeJobs jobs;
    int closes = 0, resumes = 0, shows = 0;
    UpdateDialogsHost::Hooks hooks;
    // Answers the question at once as if all jobs had stopped; without this signal the update
    // would keep waiting for them.
    hooks.requestReadyToUpdate = [&jobs] { emit jobs.readyToUpdate(true); };
    hooks.resumeJobs = [&resumes] { ++resumes; };
    hooks.closeApp = [&closes] { ++closes; };
    hooks.showWindows = [&shows, &mainWindow] { ++shows; mainWindow.show(); };
    UpdateDialogsHost host(hooks, &mainWindow);
    UpdateManager manager(&host, nullptr);
    manager.attachJobsManager(&jobs);

    QSignalSpy checked(&manager, &UpdateManager::versionChecked);
    clickInNextModal("m_btnUpdateNow");
    if (tampered) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update package not opened"));
        // The error box comes after the download window; "Cancel" ends the update.
        answerNextErrorBox(0);
    }
    manager.startUpCheck();
    if (!tampered) {
        QTRY_COMPARE_WITH_TIMEOUT(closes, 1, 60000);
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checked.at(0).at(0).toBool(), true);
        QVERIFY(!mainWindow.isVisible());
        // The opener writes the log on its own and may do so after closeApp was called, so the
        // file is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 60000);
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(recorded.readAll(), manager.packagePath().toUtf8() + "\n");
        QFile opened(manager.packagePath());
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // The package must survive the hand-over, because the opener still needs it; the test
        // therefore removes it itself.
        QCOMPARE(opened.readAll(), package);
        opened.remove();
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(resumes, 1, 60000);
        QCOMPARE(closes, 0);
        // The window is brought back through the hook exactly once after the failure.
        QCOMPARE(shows, 1);
        QVERIFY(mainWindow.isVisible());
        QVERIFY(!QFile::exists(manager.packagePath()));
        QVERIFY(!QFile::exists(log));
    }
    qunsetenv("ORV_UPDATE_OPENER");
}

QTEST_MAIN(TstUpdateDialogs)
#include "tst_updatedialogs.moc"
