/*
 * Checks the finish widget shown when a backup or restore starts, both on its own and inside the
 * dialog contents that hold it. The data-driven tests build the bare widget and compare its texts
 * and title, while the others click real buttons in a shown frame or switch the language. All
 * tests share one look, settings manager and translator, which init() and cleanup() reset around
 * each test, so the hide-dialog setting starts out absent every time.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "dialogdriver.h"
#include "gui/dialogs/started/dlginitiatebackupcontent.h"
#include "gui/dialogs/started/dlginitiaterestorecontent.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

class Frame : public OrvDlgContainer
{
public:
    QString trackingName() const override { return QStringLiteral("TestFrame"); }
};

// Returns the raw QVariant, not a bool, so that a setting never written (invalid) can be told from
// one stored as false.
QVariant hideDoneDialog(const SettingsManager* settings)
{
    return settings->value(SettingsGroup::General, SettingsKey::HideDoneDialog);
}

} // namespace

class TestStartedDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_settings = m_look.install(new SettingsManager);
        m_settings->loadUserSettings(QStringLiteral("started@example.test"));
        // Removed after the user's settings are loaded, so that a value that came in with them is
        // dropped too. Tests below rely on the key being absent until a click writes it.
        m_settings->remove(SettingsGroup::General, SettingsKey::HideDoneDialog);
    }
    void cleanup()
    {
        // Runs after every test, including those that installed no translation, so that the German
        // texts cannot reach the next test.
        m_translator.install(false);
        m_look.clear();
    }

    void summary_data();
    void summary();
    void modeTexts_data();
    void modeTexts();
    void otherModeHasNoTextsTitleOrClass();
    void checkBoxWritesTheSettingAtOnce();
    void wizardVariantHidesTheCheckBox();
    void gotItAcceptsAndRecordsOneEvent();
    void languageChangeRebuildsTheTitle();

private:
    GuiTestLook m_look;
    // Set again by each init() from what m_look.install() returns; nothing in this class deletes
    // it.
    SettingsManager* m_settings = nullptr;
    TestTranslator m_translator;
};

// The rows cover the edges of the title: a count of 1 takes "File", while 0 and larger counts take
// "Files"; thousands are grouped with commas; sizes step by 1024, so 2048 reads "2 KB" and 3 stays
// "3 bytes".
void TestStartedDialogs::summary_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("count");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<QString>("title");
    QTest::newRow("backup, one file") << 0 << 1u << quint64(2048) << "Orvane will backup\n1 File (2 KB)...";
    QTest::newRow("backup, grouped count") << 0 << 12345u << quint64(3) << "Orvane will backup\n12,345 Files (3 bytes)...";
    QTest::newRow("restore, none") << 1 << 0u << quint64(0) << "Orvane will restore\n0 Files (0 bytes)...";
    // The cast comes before the shift because 5 << 30 is 5368709120, which does not fit in 32
    // bits.
    QTest::newRow("restore, millions") << 1 << 1234567u << (quint64(5) << 30)
                                       << "Orvane will restore\n1,234,567 Files (5 GB)...";
}

void TestStartedDialogs::summary()
{
    QFETCH(int, mode);
    QFETCH(uint, count);
    QFETCH(quint64, size);
    QFETCH(QString, title);
    OrvFinishWidget widget(mode, true);
    // The constructor leaves the title empty; it is first built when setFilesInfo() supplies the
    // count and size.
    QVERIFY(widget.titleBar()->title().isEmpty());
    widget.setFilesInfo(count, size);
    QCOMPARE(widget.titleBar()->title(), title);
}

void TestStartedDialogs::modeTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("cssClass");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("backup") << 0 << "finish_backup_widget"
                            << "<b>You can continue to work</b> on your computer while the backup is in progress."
                            << "To view the status of the backup process, click on the <b>Orvane taskbar icon.</b>";
    QTest::newRow("restore") << 1 << "finish_restore_widget"
                             << "<b>You can continue to work</b> on your computer while restoring is in progress."
                             << "To view the status of the restore process, click on the <b>Orvane taskbar icon.</b>";
}

void TestStartedDialogs::modeTexts()
{
    QFETCH(int, mode);
    QFETCH(QString, cssClass);
    QFETCH(QString, first);
    QFETCH(QString, second);
    OrvFinishWidget widget(mode, true);
    QCOMPARE(widget.objectName(), QStringLiteral("OrvFinishWidgetClass"));
    QCOMPARE(widget.property("class").toString(), cssClass);
    QCOMPARE(widget.firstOptionLabel()->text(), first);
    QCOMPARE(widget.secondOptionLabel()->text(), second);
    QCOMPARE(widget.dontShowAgainCheckBox()->text(), QStringLiteral("Don't show this again"));
    QCOMPARE(widget.finishButton()->text(), QStringLiteral("Got It!"));
    QCOMPARE(widget.finishButton()->height(), 30);
    QCOMPARE(widget.finishButton()->iconPosition(), int(OrvButton::IconLeft));
    QVERIFY(!widget.finishButton()->normalIcon().isNull());
    QCOMPARE(widget.firstOptionLabel()->maximumWidth(), 180);
}

// Mode 7 is neither backup (0) nor restore (1). The class property is then never set, which reads
// back as an invalid QVariant, and the texts that depend on the mode stay empty, while the check
// box keeps its label.
void TestStartedDialogs::otherModeHasNoTextsTitleOrClass()
{
    OrvFinishWidget widget(7, true);
    QVERIFY(!widget.property("class").isValid());
    QVERIFY(widget.firstOptionLabel()->text().isEmpty());
    QVERIFY(widget.secondOptionLabel()->text().isEmpty());
    QCOMPARE(widget.dontShowAgainCheckBox()->text(), QStringLiteral("Don't show this again"));
    widget.setFilesInfo(3, 4096);
    // Both calls that could build a title are made, since neither may produce one for an unknown
    // mode.
    widget.retranslateUi();
    QVERIFY(widget.titleBar()->title().isEmpty());
}

void TestStartedDialogs::checkBoxWritesTheSettingAtOnce()
{
    Frame frame;
    auto* content = new DlgInitiateBackupContent(&frame);
    frame.setContent(content);
    content->setFilesInfo(2, 10);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCheckBox* box = content->finishWidget()->dontShowAgainCheckBox();
    QVERIFY(box->isVisible());
    QVERIFY(!box->isChecked());
    // Showing the dialog must not write the setting by itself.
    QVERIFY(!hideDoneDialog(m_settings).isValid());

    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isChecked());
    // The dialog is still open here, so the value can only have come from the click.
    QCOMPARE(hideDoneDialog(m_settings), QVariant(true));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // Unchecking stores an explicit false; a removed key would give an invalid QVariant and fail
    // the comparison.
    QCOMPARE(hideDoneDialog(m_settings), QVariant(false));
    // The third click leaves the box checked, so the check after closing looks for true, which
    // differs from both the absent and the unchecked state.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());

    // The frame's close button ends the dialog without "Got It!": the choice stays.
    auto* close = frame.findChild<QPushButton*>(QStringLiteral("m_btnClose"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Polls while events are processed, so the frame may also close some time after the click has
    // returned.
    QTRY_VERIFY(!frame.isVisible());
    QCOMPARE(frame.result(), int(QDialog::Rejected));
    QCOMPARE(hideDoneDialog(m_settings), QVariant(true));
}

void TestStartedDialogs::wizardVariantHidesTheCheckBox()
{
    QWidget page;
    auto* widget = new OrvFinishWidget(OrvFinishWidget::RestoreMode, false, &page);
    // isVisible() is false for any child of a hidden window, so without showing the page the check
    // box test would pass for the wrong reason.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!widget->dontShowAgainCheckBox()->isVisible());
    QVERIFY(widget->finishButton()->isVisible());

    DlgInitiateRestoreContent content;
    // This content is never shown, so isVisibleTo() is used: it tells whether the box would be
    // visible if the content were.
    QVERIFY(content.finishWidget()->dontShowAgainCheckBox()->isVisibleTo(&content));
    QCOMPARE(content.finishWidget()->mode(), int(OrvFinishWidget::RestoreMode));
}

void TestStartedDialogs::gotItAcceptsAndRecordsOneEvent()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Frame frame;
    auto* content = new DlgInitiateBackupContent(&frame);
    frame.setContent(content);
    content->setFilesInfo(1, 2048);
    QCOMPARE(content->finishWidget()->titleBar()->title(), QStringLiteral("Orvane will backup\n1 File (2 KB)..."));
    // Must be set up before exec(), which blocks until the dialog ends. The click on the finish
    // button is what lets exec() return.
    whenModal(&frame, [content] { QTest::mouseClick(content->finishWidget()->finishButton(), Qt::LeftButton); });
    QCOMPARE(frame.exec(), int(QDialog::Accepted));
    const auto events = recorder.find(QStringLiteral("DlgInitiateBackupContent"), QStringLiteral("Finish button clicked"));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().level, 5);
    // Accepting with the box left unticked writes nothing, not even false.
    QVERIFY(!hideDoneDialog(m_settings).isValid());
}

// The count and size are set once, before the translator goes in. The widget therefore has to keep
// them and rebuild the title itself when the language changes.
void TestStartedDialogs::languageChangeRebuildsTheTitle()
{
    DlgInitiateRestoreContent content;
    content.setFilesInfo(2, 2048);
    // The key is the whole source template, plural block included. In that block the number picks
    // a form: 1 takes the second, others the first, so 2 gives "2 Dateien". The German text has no
    // trailing dots, which shows that the title came from the translation.
    m_translator.add("OrvFinishWidget", "Orvane will restore\n%1 {/%1/Files|File/} (%2)...",
                     QStringLiteral("Wiederherstellung:\n%1 {/%1/Dateien|Datei/} (%2)"));
    // The button text is looked up under a different context from the title and the check box, so
    // an entry under "OrvFinishWidget" would not be found for it.
    m_translator.add("OrvFinishWidgetClass", "Got It!", QStringLiteral("Verstanden"));
    m_translator.add("OrvFinishWidget", "Don't show this again", QStringLiteral("Nicht mehr zeigen"));
    m_translator.install();
    OrvFinishWidget* widget = content.finishWidget();
    QCOMPARE(widget->titleBar()->title(), QStringLiteral("Wiederherstellung:\n2 Dateien (2 KB)"));
    QCOMPARE(widget->finishButton()->text(), QStringLiteral("Verstanden"));
    QCOMPARE(widget->dontShowAgainCheckBox()->text(), QStringLiteral("Nicht mehr zeigen"));
}

ORV_GUI_TEST_MAIN(TestStartedDialogs)
#include "tst_starteddialogs.moc"
