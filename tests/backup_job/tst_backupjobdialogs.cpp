/*
 * Checks the dialogs a backup job puts on the desktop, both built directly and opened through
 * DeskJobsUi. The direct tests cover minimum size, title text, tracking events and retranslation.
 * The others call a DeskJobsUi method, find the resulting dialog with openDialog, and then press
 * its button or accept it. They hold the dialogs in a QPointer, which turns null on deletion, so
 * self-deletion can be tested without touching freed memory. Fixture state is set up and cleared
 * around each test through m_look and m_translator.
 */
#include <QApplication>
#include <QPointer>
#include <QtTest>

#include "dialogdriver.h"
#include "gui/deskjobsui.h"
#include "gui/dialogs/backup/dlgnothingtobackup.h"
#include "gui/dialogs/space/dlgnotenoughspacebackup.h"
#include "gui/dialogs/space/dlgnotenoughspacebackupcontent.h"
#include "gui/dialogs/space/orvnotenoughspacebackup.h"
#include "gui/dialogs/started/dlginitiatebackup.h"
#include "gui/dialogs/started/dlginitiatebackupcontent.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/uiscale.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

class TestBackupJobDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so the two
    // scale rows do not share a setup.
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new SettingsManager)->loadUserSettings(QStringLiteral("dialogs@example.test"));
    }
    void cleanup()
    {
        // Takes the translator out even when a failed check made a test return before its own
        // install(false).
        m_translator.install(false);
        m_look.clear();
    }

    void framesAsTheJobUsesThem_data();
    void framesAsTheJobUsesThem();
    void languageChangeRetranslatesTheTitle_data();
    void languageChangeRetranslatesTheTitle();
    void notEnoughSpaceIsModalAndLeavesWhenClosed();
    void startedNoticePopsUpTheTrayWhenAccepted();
    void nothingToBackupRunsModally();

private:
    GuiTestLook m_look;
    TestTranslator m_translator;
};

// The expected minimum is 500 by 470 multiplied by the factor: at 1.5 that gives 750 by 705.
void TestBackupJobDialogs::framesAsTheJobUsesThem_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("scale 1") << 1.0f << QSize(500, 470);
    QTest::newRow("scale 1.5") << 1.5f << QSize(750, 705);
}

void TestBackupJobDialogs::framesAsTheJobUsesThem()
{
    QFETCH(float, factor);
    QFETCH(QSize, minimum);
    // Set before either dialog is constructed, because the minimum sizes are compared without
    // showing them first.
    m_look.installScale(factor);
    TrackingRecorder recorder(m_look.install(new TrackingManager));

    DlgNotEnoughSpaceBackup space;
    space.setSpaceInfo(1024, 4096);
    QCOMPARE(space.spaceContent()->minimumSize(), minimum);
    QVERIFY(space.isAncestorOf(space.spaceContent()));
    QCOMPARE(space.titleText(), QStringLiteral("Not Enough Space"));

    DlgInitiateBackup started;
    // Sizes are formatted in units of 1024 bytes, so 2048 appears as "2 KB" in the title checked
    // below.
    started.setFilesInfo(3, 2048);
    QCOMPARE(started.initiateContent()->minimumSize(), minimum);
    QCOMPARE(started.titleText(), QStringLiteral("Orvane Backup"));
    QCOMPARE(started.initiateContent()->finishWidget()->titleBar()->title(),
             QStringLiteral("Orvane will backup\n3 Files (2 KB)..."));

    // The casts give both list elements the one type that a braced list in a range-for needs.
    for (OrvDlgContainer* dialog : {static_cast<OrvDlgContainer*>(&space), static_cast<OrvDlgContainer*>(&started)}) {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        QCOMPARE(dialog->trackingName(), name);
        dialog->show();
        // This waits for the event by its name alone; the find() calls below then check that
        // exactly one came from this dialog.
        QVERIFY(recorder.waitFor(QStringLiteral("Shown")));
        dialog->hide();
        QVERIFY(recorder.waitFor(QStringLiteral("Hidden")));
        QCOMPARE(recorder.find(name, QStringLiteral("Shown")).size(), 1);
        QCOMPARE(recorder.find(name, QStringLiteral("Hidden")).size(), 1);
        // Without this, the first dialog's events would still be there to satisfy waitFor() for
        // the second.
        recorder.clear();
    }
}

void TestBackupJobDialogs::languageChangeRetranslatesTheTitle_data()
{
    QTest::addColumn<bool>("space");
    QTest::newRow("DlgNotEnoughSpaceBackup") << true;
    QTest::newRow("DlgInitiateBackup") << false;
}

// The dialog is already showing when the translator goes in, so a title that was only set at
// construction would fail here. Removing the translator must bring the source text back as well.
void TestBackupJobDialogs::languageChangeRetranslatesTheTitle()
{
    QFETCH(bool, space);
    std::unique_ptr<OrvDlgContainer> dialog;
    if (space)
        dialog = std::make_unique<DlgNotEnoughSpaceBackup>();
    else
        dialog = std::make_unique<DlgInitiateBackup>();
    dialog->show();
    // The first argument is the translation context, here the dialog's class name; both entries
    // are added whichever row runs.
    m_translator.add("DlgNotEnoughSpaceBackup", "Not Enough Space", QStringLiteral("Zu wenig Platz"));
    m_translator.add("DlgInitiateBackup", "Orvane Backup", QStringLiteral("Orvane-Sicherung"));
    m_translator.install();
    QCOMPARE(dialog->titleText(), space ? QStringLiteral("Zu wenig Platz") : QStringLiteral("Orvane-Sicherung"));
    m_translator.install(false);
    QCOMPARE(dialog->titleText(), space ? QStringLiteral("Not Enough Space") : QStringLiteral("Orvane Backup"));
}

void TestBackupJobDialogs::notEnoughSpaceIsModalAndLeavesWhenClosed()
{
    DeskJobsUi ui(OrvDeskCore::instance());
    // Returns with the dialog still open, unlike execNothingToBackup(), so the test can look it up
    // and click afterwards.
    ui.showNotEnoughSpaceBackup(1000, 5000);
    QPointer<DlgNotEnoughSpaceBackup> dialog = openDialog<DlgNotEnoughSpaceBackup>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // "Back" ends it, and it deletes itself.
    QTest::mouseClick(dialog->spaceContent()->panel()->backButton(), Qt::LeftButton);
    // Deletion on close is deferred to the event loop, so this check keeps processing events until
    // the pointer clears.
    QTRY_VERIFY(dialog.isNull());
}

void TestBackupJobDialogs::startedNoticePopsUpTheTrayWhenAccepted()
{
    OrvTray* tray = m_look.install(new OrvTray);
    DeskJobsUi ui(OrvDeskCore::instance());
    ui.showBackupStarted(12, 4096);
    QPointer<DlgInitiateBackup> dialog = openDialog<DlgInitiateBackup>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->initiateContent()->finishWidget()->titleBar()->title(),
             QStringLiteral("Orvane will backup\n12 Files (4 KB)..."));
    // Establishes that the tray window is hidden before the click, so its visibility at the end
    // can be put down to accepting the notice.
    QVERIFY(!tray->trayWindow()->isVisible());
    QTest::mouseClick(dialog->initiateContent()->finishWidget()->finishButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(tray->trayWindow()->isVisible());
}

void TestBackupJobDialogs::nothingToBackupRunsModally()
{
    DeskJobsUi ui(OrvDeskCore::instance());
    bool wasModal = false;
    QPointer<DlgNothingToBackup> seen;
    // Queued beforehand because execNothingToBackup() blocks; the timer fires inside the dialog's
    // own event loop. The reference captures stay valid as the locals live in the blocked
    // function.
    QTimer::singleShot(0, [&] {
        seen = openDialog<DlgNothingToBackup>();
        if (seen)
            whenModal(seen, [&] {
                // Read while the dialog is still running, since accept() ends it and it is gone by
                // the time the call returns.
                wasModal = seen->isModal();
                seen->accept();
            });
    });
    ui.execNothingToBackup();
    // Stays false if the dialog was never found, so this also proves that the callback ran.
    QVERIFY(wasModal);
    // exec() holds the delete-on-close itself and deletes the dialog once it returns.
    QVERIFY(seen.isNull());
}

ORV_GUI_TEST_MAIN(TestBackupJobDialogs)
#include "tst_backupjobdialogs.moc"
