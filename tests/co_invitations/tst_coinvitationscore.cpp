/*
 * Drives the single OrvDeskCore instance through start-up, pending invitation counts, a language
 * change and shutdown, and checks what the invitation bars and the model hold after each step. The
 * slots run in the order they are declared and share that core, so each starts from the state the
 * one before it left: the first initializes it and the last deletes it. The scripted replies live
 * in the test object and so last through all of them.
 */
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "deskcoretestenv.h"
#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/mainwindow.h"
#include "gui/models/coinvitationsmodel.h"
#include "gui/orvdeskcore.h"
#include "logcapture.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"

using namespace deskcore_test;

class TestCoInvitationsCore : public QObject
{
    Q_OBJECT
public:
    explicit TestCoInvitationsCore(TestHome* home) : m_replies(home->ipcName()) {}

private slots:
    void builtAtStartUpHidden();
    void countReachesBarsAndBadge();
    void coreRetranslatesTheModel();
    void closeDeletesThem();

private:
    ScriptedReplies m_replies;
};

void TestCoInvitationsCore::builtAtStartUpHidden()
{
    // The replies are scripted and started before initialize(), so they are in place for whatever
    // the core asks for while it starts.
    m_replies.scriptSignedInPath(QStringLiteral("inv@example.org"), SettingsManager::getDeviceId(), false);
    QVERIFY(m_replies.start());
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    InvitationManager* manager = core->getInvitationManager();
    QVERIFY(manager && core->getCoInvitationsModel());
    QCOMPARE(manager->pendingCount(), 0);
    for (int type : {int(co_invitations::TrayWindow), int(co_invitations::MainWindowType)}) {
        CoInvitationsBar* bar = manager->getCoInvitationsBar(type);
        QVERIFY(bar);
        QVERIFY(bar->isHidden());
        QCOMPARE(bar->textLabel()->text(), QString());
    }
    // A type that has no bar gives null, so callers must check the result before using it.
    QVERIFY(!manager->getCoInvitationsBar(2));
    // The main-window bar's panel put the placeholder rows in.
    QCOMPARE(core->getCoInvitationsModel()->rowCount(), 3);
}

void TestCoInvitationsCore::countReachesBarsAndBadge()
{
    InvitationManager* manager = OrvDeskCore::instance()->getInvitationManager();
    QVERIFY(OrvDeskCore::instance()->getMainWindow());
    LogCapture log;
    log.install();
    // Capture is on only around this call, so the message looked for below comes from the change
    // of count and not from start-up.
    manager->setPendingCount(3);
    log.uninstall();
    // The main window has no drive view: its navigation bar only says so.
    QVERIFY(log.messages().contains(QStringLiteral("No item with id: 14")));
    for (int type : {0, 1}) {
        CoInvitationsBar* bar = manager->getCoInvitationsBar(type);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->textLabel()->text(), QStringLiteral("(3) Pending Invites for Collaboration"));
    }
    // The count also picks the wording: 3 gives "Invites", 1 gives "Invite".
    manager->setPendingCount(1);
    QCOMPARE(manager->getCoInvitationsBar(0)->textLabel()->text(),
             QStringLiteral("(1) Pending Invite for Collaboration"));
    // Zero hides the bars without rewriting their labels, so the text for 1 is still there
    // underneath.
    manager->setPendingCount(0);
    for (int type : {0, 1}) {
        QVERIFY(manager->getCoInvitationsBar(type)->isHidden());
        QCOMPARE(manager->getCoInvitationsBar(type)->textLabel()->text(),
                 QStringLiteral("(1) Pending Invite for Collaboration"));
    }
}

void TestCoInvitationsCore::coreRetranslatesTheModel()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    CoInvitationsModel* model = core->getCoInvitationsModel();
    // The new list replaces the rows instead of adding to them: the three placeholder rows become
    // one.
    core->setCoInvitationsModelData({CoInvitationData(QStringLiteral("ann"), QStringLiteral("Team"))});
    QCOMPARE(model->rowCount(), 1);
    TestTranslator translator;
    // A translation is found by context and source text together, so both must match what the
    // model looks up. "ann" and "Team" then fill %1 and %2.
    translator.add("QAbstractListModel", "<b>%1</b> invited you to collaborate on folder <b>%2</b>",
                   QStringLiteral("%1 → %2"));
    translator.install();
    core->retranslate();
    QCOMPARE(model->data(model->index(0), CoInvitationsModel::TextRole).toString(), QStringLiteral("ann → Team"));
    // The source texts are put back so that the translation does not reach the next slot.
    translator.install(false);
    core->retranslate();
}

void TestCoInvitationsCore::closeDeletesThem()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->closeApp();
    // The window may outlive the call to closeApp(), so this keeps the event loop running for up
    // to 60 seconds instead of looking once.
    QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), 60000);
    QVERIFY(!core->getInvitationManager());
    QVERIFY(!core->getCoInvitationsModel());
    // The model is already gone here; handing over data this late must do no harm.
    core->setCoInvitationsModelData({});
    // Nothing may use the core after this, which is why this slot has to stay the last one.
    delete core;
}

int main(int argc, char** argv)
{
    TestHome home;
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Otherwise closing the last window would ask the application to quit while slots are still
    // waiting on the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    TestCoInvitationsCore test(&home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coinvitationscore.moc"
