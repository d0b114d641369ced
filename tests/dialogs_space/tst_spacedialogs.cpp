#include <QLabel>
#include <QSignalSpy>

#include "dialogdriver.h"
#include "gui/dialogs/space/availablespacewidget.h"
#include "gui/dialogs/space/dlgnotenoughspacebackupcontent.h"
#include "gui/dialogs/space/dlgnotenoughspacerestorecontent.h"
#include "gui/dialogs/space/orvnotenoughspacebackup.h"
#include "gui/dialogs/space/orvnotenoughspacerestore.h"
#include "gui/dialogs/space/requiredspacewidget.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/orvwidgets/orvindicatorprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicontextobject.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltiplabel.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

const quint64 GiB = quint64(1) << 30;

// The frame a dialog of the jobs would be, around one content.
class Frame : public OrvDlgContainer
{
public:
    QString trackingName() const override { return QStringLiteral("TestFrame"); }
};

const char* const BACKUP_OPTION =
    "You may click <b>Back</b> to deselect items to avoid exceeding your available space.";
const char* const DELETE_HINT = " Or Deleting{info-icon} items previously backed up to create additional space.";

} // namespace

class TestSpaceDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup()
    {
        m_translator.install(false);
        m_look.clear();
    }

    void requiredSpaceInfo_data();
    void requiredSpaceInfo();
    void requiredSpaceCaptions();
    void availableSpaceStates_data();
    void availableSpaceStates();
    void availableSpaceRecoloursOnlyOnStateChange();
    void availableSpaceLanguageChangeBeforeInfo();
    void backupSubtitle();
    void backupDeleteHintAndTooltip();
    void backupBackRejects();
    void restoreButtons_data();
    void restoreButtons();
    void restoreDriveNameAndTexts();
    void panelsWithoutCategorySendEmptyCategory();

private:
    GuiTestLook m_look;
    TestTranslator m_translator;
};

void TestSpaceDialogs::requiredSpaceInfo_data()
{
    QTest::addColumn<quint64>("available");
    QTest::addColumn<quint64>("required");
    QTest::addColumn<QString>("availableText");
    QTest::addColumn<QString>("requiredText");
    QTest::addColumn<double>("bar");
    // Starting from 50 of 200 bytes shown.
    QTest::newRow("equal: unchanged") << quint64(100) << quint64(100) << "50 bytes" << "200 bytes" << 25.0;
    QTest::newRow("fits: unchanged") << quint64(200) << quint64(100) << "50 bytes" << "200 bytes" << 25.0;
    QTest::newRow("nothing free") << quint64(0) << quint64(100) << "0 bytes" << "100 bytes" << 0.0;
    QTest::newRow("a third") << GiB << 3 * GiB << "1 GB" << "3 GB" << 100.0 / 3.0;
}

void TestSpaceDialogs::requiredSpaceInfo()
{
    QFETCH(quint64, available);
    QFETCH(quint64, required);
    QFETCH(QString, availableText);
    QFETCH(QString, requiredText);
    QFETCH(double, bar);
    RequiredSpaceWidget widget;
    QCOMPARE(widget.progressBar()->valueColorId(), QStringLiteral("[available_space_bar]"));
    QCOMPARE(widget.progressBar()->restColorId(), QStringLiteral("[lighter_red]"));
    widget.setSpaceInfo(50, 200);
    widget.setSpaceInfo(available, required);
    QCOMPARE(widget.availableSpaceSizeLabel()->text(), availableText);
    QCOMPARE(widget.requiredSpaceSizeLabel()->text(), requiredText);
    QCOMPARE(widget.progressBar()->value(), bar);
}

void TestSpaceDialogs::requiredSpaceCaptions()
{
    RequiredSpaceWidget widget;
    QCOMPARE(widget.objectName(), QStringLiteral("RequiredSpaceWidgetClass"));
    QCOMPARE(widget.availableSpaceLabel()->text(), QStringLiteral("Available Space:"));
    QCOMPARE(widget.requiredSpaceLabel()->text(), QStringLiteral("Required Space:"));
    QCOMPARE(widget.requiredSpaceSizeLabel()->property("class").toString(), QStringLiteral("orv_lighter_red"));
    QCOMPARE(widget.availableSpaceSizeLabel()->property("class").toString(), QStringLiteral("orv_blue_text"));

    widget.setMode(1);
    QCOMPARE(widget.requiredSpaceLabel()->text(), QStringLiteral("File(s) Size:"));
    widget.setMode(5);
    QCOMPARE(widget.requiredSpaceLabel()->text(), QString());
    // A volume name is plain text, never markup.
    widget.setDriveName(QStringLiteral("<b>Backup</b> Disk"));
    QCOMPARE(widget.availableSpaceLabel()->text(), QStringLiteral("Available Space in Drive <b>Backup</b> Disk"));
    QCOMPARE(widget.availableSpaceLabel()->textFormat(), Qt::PlainText);
    widget.setDriveName(QString());
    QCOMPARE(widget.availableSpaceLabel()->text(), QStringLiteral("Available Space:"));

    // A language change re-applies both captions from the stored mode and drive name.
    widget.setMode(1);
    widget.setDriveName(QStringLiteral("Media"));
    m_translator.add("RequiredSpaceWidget", "File(s) Size:", QStringLiteral("Dateigröße:"));
    m_translator.add("RequiredSpaceWidget", "Available Space in Drive %1", QStringLiteral("Frei auf %1"));
    m_translator.install();
    QCOMPARE(widget.requiredSpaceLabel()->text(), QStringLiteral("Dateigröße:"));
    QCOMPARE(widget.availableSpaceLabel()->text(), QStringLiteral("Frei auf Media"));
}

void TestSpaceDialogs::availableSpaceStates_data()
{
    QTest::addColumn<quint64>("available");
    QTest::addColumn<quint64>("selected");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QString>("leftSize");
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<QString>("rightSize");
    QTest::addColumn<double>("bar");
    const QString avail = QStringLiteral("Available Space:");
    const QString sel = QStringLiteral("Selected Files:");
    QTest::newRow("equal") << quint64(1000) << quint64(1000) << 2 << avail << "1000 bytes" << sel << "1000 bytes"
                           << 100.0;
    QTest::newRow("fits") << quint64(1000) << quint64(250) << 1 << sel << "250 bytes" << avail << "1000 bytes"
                          << 25.0;
    QTest::newRow("too large") << quint64(100) << quint64(400) << 2 << avail << "100 bytes" << sel << "400 bytes"
                               << 25.0;
    QTest::newRow("nothing at all") << quint64(0) << quint64(0) << 2 << avail << "0 bytes" << sel << "0 bytes" << 0.0;
}

void TestSpaceDialogs::availableSpaceStates()
{
    QFETCH(quint64, available);
    QFETCH(quint64, selected);
    QFETCH(int, state);
    QFETCH(QString, leftText);
    QFETCH(QString, leftSize);
    QFETCH(QString, rightText);
    QFETCH(QString, rightSize);
    QFETCH(double, bar);
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    AvailableSpaceWidget widget;
    QCOMPARE(widget.state(), 0);
    QVERIFY(widget.leftTextLabel()->text().isEmpty() && widget.leftSizeLabel()->text().isEmpty());
    // Before any size information the dots show the red ids.
    QCOMPARE(widget.leftIcon()->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), skin->getColor(QStringLiteral("[lighter_red]")));

    widget.setSpaceInfo(available, selected);
    QCOMPARE(widget.state(), state);
    QCOMPARE(widget.leftTextLabel()->text(), leftText);
    QCOMPARE(widget.leftSizeLabel()->text(), leftSize);
    QCOMPARE(widget.rightTextLabel()->text(), rightText);
    QCOMPARE(widget.rightSizeLabel()->text(), rightSize);
    QCOMPARE(widget.progressBar()->value(), bar);
    const QString valueId = state == 1 ? QStringLiteral("[action_blue]") : QStringLiteral("[lighter_red]");
    const QString restId = state == 1 ? QStringLiteral("[available_space_bar]") : QStringLiteral("[estimate_red]");
    QCOMPARE(widget.progressBar()->valueColorId(), valueId);
    QCOMPARE(widget.progressBar()->restColorId(), restId);
    QCOMPARE(widget.progressBar()->betweenColorId(), QString());
    QCOMPARE(widget.leftIcon()->pixmap(Qt::ReturnByValue).size(), QSize(8, 8));
    QCOMPARE(widget.leftIcon()->pixmap(Qt::ReturnByValue).toImage().pixelColor(4, 4), skin->getColor(valueId));
    QCOMPARE(widget.rightIcon()->pixmap(Qt::ReturnByValue).toImage().pixelColor(4, 4), skin->getColor(restId));
}

void TestSpaceDialogs::availableSpaceRecoloursOnlyOnStateChange()
{
    AvailableSpaceWidget widget;
    OrvIndicatorProgressBar* bar = widget.progressBar();
    widget.setSpaceInfo(1000, 250);
    // Marks that only a change of state overwrites.
    bar->setColorIds(QStringLiteral("[text]"), QStringLiteral("[text]"), QString());
    widget.leftTextLabel()->setText(QStringLiteral("marker"));

    widget.setSpaceInfo(2000, 1000);
    QCOMPARE(bar->valueColorId(), QStringLiteral("[text]"));
    QCOMPARE(widget.leftTextLabel()->text(), QStringLiteral("marker"));
    QCOMPARE(widget.leftSizeLabel()->text(), QStringLiteral("1000 bytes"));
    QCOMPARE(widget.rightSizeLabel()->text(), QStringLiteral("1.95 KB"));
    QCOMPARE(bar->value(), 50.0);

    widget.setSpaceInfo(1000, 2000);
    QCOMPARE(widget.state(), 2);
    QCOMPARE(bar->valueColorId(), QStringLiteral("[lighter_red]"));
    QCOMPARE(widget.leftTextLabel()->text(), QStringLiteral("Available Space:"));
}

void TestSpaceDialogs::availableSpaceLanguageChangeBeforeInfo()
{
    AvailableSpaceWidget widget;
    m_translator.add("AvailableSpaceWidget", "Available Space:", QStringLiteral("Freier Platz:"));
    m_translator.install();
    QCOMPARE(widget.leftTextLabel()->text(), QStringLiteral("Freier Platz:"));
    QCOMPARE(widget.rightTextLabel()->text(), QStringLiteral("Selected Files:"));
    QVERIFY(widget.leftSizeLabel()->text().isEmpty() && widget.rightSizeLabel()->text().isEmpty());
    // In state 1 the captions change sides.
    widget.setSpaceInfo(1000, 10);
    QCOMPARE(widget.rightTextLabel()->text(), QStringLiteral("Freier Platz:"));
}

void TestSpaceDialogs::backupSubtitle()
{
    const QString accent = OrvDeskCore::instance()->getSkinManager()->getColor(QStringLiteral("[action_blue]")).name();
    OrvNotEnoughSpaceBackup panel;
    QCOMPARE(panel.titleBar()->title(), QStringLiteral("Oops! Not Enough Space..."));
    QCOMPARE(panel.whatYouCanDoLabel()->text(), QStringLiteral("What Can You Do?"));
    QCOMPARE(panel.backButton()->text(), QStringLiteral("Back"));
    QCOMPARE(panel.requiredSpaceWidget()->requiredSpaceLabel()->text(), QStringLiteral("File(s) Size:"));
    QCOMPARE(panel.property("class").toString(), QStringLiteral("not_enough_space_backup_page"));
    QVERIFY(panel.subtitleLabel()->text().isEmpty());
    panel.retranslateUi();
    QVERIFY(panel.subtitleLabel()->text().isEmpty());

    panel.setSpaceInfo(GiB, 3 * GiB);
    const QString subtitle = QStringLiteral("You have selected to backup <font color=\"%1\">3 GB</font> of data which "
                                            "exceeds your available space.")
                                 .arg(accent);
    QCOMPARE(panel.subtitleLabel()->text(), subtitle);
    QCOMPARE(panel.requiredSpaceWidget()->progressBar()->value(), 100.0 / 3.0);

    // Rewritten also when the selection fits; the space widget keeps what it showed.
    panel.setSpaceInfo(5 * GiB, 2 * GiB);
    QVERIFY(panel.subtitleLabel()->text().contains(QStringLiteral(">2 GB</font>")));
    QCOMPARE(panel.requiredSpaceWidget()->requiredSpaceSizeLabel()->text(), QStringLiteral("3 GB"));

    // The panel follows a language change only when its host re-translates it.
    m_translator.add("OrvNotEnoughSpaceBackup", "You have selected to backup %1 of data which exceeds your available space.",
                     QStringLiteral("Auswahl: %1."));
    m_translator.add("OrvNotEnoughSpaceBackup", "Oops! Not Enough Space...", QStringLiteral("Kein Platz!"));
    m_translator.install();
    QCOMPARE(panel.titleBar()->title(), QStringLiteral("Oops! Not Enough Space..."));
    panel.retranslateUi();
    QCOMPARE(panel.titleBar()->title(), QStringLiteral("Kein Platz!"));
    QCOMPARE(panel.subtitleLabel()->text(), QStringLiteral("Auswahl: <font color=\"%1\">2 GB</font>.").arg(accent));

    // The dialog content re-translates on the language change itself.
    DlgNotEnoughSpaceBackupContent content;
    QCOMPARE(content.panel()->titleBar()->title(), QStringLiteral("Kein Platz!"));
    m_translator.install(false);
    QCOMPARE(content.panel()->titleBar()->title(), QStringLiteral("Oops! Not Enough Space..."));
    QVERIFY(content.panel()->subtitleLabel()->text().isEmpty());
}

void TestSpaceDialogs::backupDeleteHintAndTooltip()
{
    OrvNotEnoughSpaceBackup wizardPanel;
    QCOMPARE(wizardPanel.goBackText(), QString::fromLatin1(BACKUP_OPTION));

    Frame frame;
    auto* content = new DlgNotEnoughSpaceBackupContent(&frame);
    frame.setContent(content);
    OrvNotEnoughSpaceBackup* panel = content->panel();
    QVERIFY(panel->showsDeleteHint());
    QCOMPARE(panel->goBackText(), QString::fromLatin1(BACKUP_OPTION) + QLatin1String(DELETE_HINT));
    QCOMPARE(panel->tooltipLabel()->text(),
             GuiUtils::withLineHeight(QStringLiteral("To delete files from your existing backups, close this dialogue "
                                                     "window and go to the My Backups tab."),
                                      125));

    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    TooltipLabel* label = panel->goBackLabel();
    QCOMPARE(label->width(), 235);
    label->grab();
    const QRect icon = label->textObject()->iconRect(-1);
    QVERIFY(!icon.isNull());
    sendMouse(label, QEvent::MouseMove, icon.center(), Qt::NoButton, Qt::NoButton);
    QVERIFY(label->isIconHovered());
    QVERIFY(label->popup()->isVisible());
    QCOMPARE(label->popup()->contentWidget(), panel->tooltipLabel());

    panel->setShowDeleteHint(false);
    QCOMPARE(panel->goBackText(), QString::fromLatin1(BACKUP_OPTION));
    panel->setBackButtonHidden(true);
    QVERIFY(panel->backButton()->isHidden());
    panel->setBackButtonHidden(false);
    QVERIFY(!panel->backButton()->isHidden());
}

void TestSpaceDialogs::backupBackRejects()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Frame frame;
    auto* content = new DlgNotEnoughSpaceBackupContent(&frame);
    frame.setContent(content);
    content->setSpaceInfo(GiB, 3 * GiB);
    whenModal(&frame, [content] { QTest::mouseClick(content->panel()->backButton(), Qt::LeftButton); });
    QCOMPARE(frame.exec(), int(QDialog::Rejected));
    const auto clicks = recorder.find(QStringLiteral("DlgNotEnoughSpaceBackupContent"), QStringLiteral("Back button clicked"));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().level, 5);
    QCOMPARE(recorder.count(QStringLiteral("Back button clicked")), 1);
}

void TestSpaceDialogs::restoreButtons_data()
{
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("try again") << true << "Retry button clicked" << int(QDialog::Accepted);
    QTest::newRow("cancel") << false << "Edit restore button clicked" << int(QDialog::Rejected);
}

void TestSpaceDialogs::restoreButtons()
{
    QFETCH(bool, retry);
    QFETCH(QString, action);
    QFETCH(int, result);
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Frame frame;
    auto* content = new DlgNotEnoughSpaceRestoreContent(&frame);
    frame.setContent(content);
    OrvButton* button = retry ? content->panel()->retryButton() : content->panel()->editRestoreButton();
    whenModal(&frame, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QCOMPARE(frame.exec(), result);
    QCOMPARE(recorder.find(QStringLiteral("DlgNotEnoughSpaceRestoreContent"), action).size(), 1);
}

void TestSpaceDialogs::restoreDriveNameAndTexts()
{
    DlgNotEnoughSpaceRestoreContent content;
    OrvNotEnoughSpaceRestore* panel = content.panel();
    QCOMPARE(panel->titleBar()->title(), QStringLiteral("Not Enough Hard Disk Space..."));
    QCOMPARE(panel->textLabel()->text(),
             QStringLiteral("You do not have enough free hard disk space to restore all of the selected files."));
    QCOMPARE(panel->infoLabel()->text(), QStringLiteral("If you wish to restore the selected files, you will need to "
                                                        "free up additional disk space and click \"Try Again.\""));
    QCOMPARE(panel->editRestoreButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(panel->retryButton()->text(), QStringLiteral("Try Again"));
    QCOMPARE(panel->retryButton()->iconPosition(), int(OrvButton::IconRight));
    QVERIFY(!panel->retryButton()->normalIcon().isNull());
    QCOMPARE(panel->iconLabel()->size(), QSize(60, 60));
    QVERIFY(!panel->iconLabel()->pixmap(Qt::ReturnByValue).isNull());
    RequiredSpaceWidget* space = panel->requiredSpaceWidget();
    QCOMPARE(space->requiredSpaceLabel()->text(), QStringLiteral("Required Space:"));

    content.setDriveName(QStringLiteral("Backup Disk"));
    content.setSpaceInfo(GiB, 3 * GiB);
    QCOMPARE(space->availableSpaceLabel()->text(), QStringLiteral("Available Space in Drive Backup Disk"));
    QCOMPARE(space->availableSpaceSizeLabel()->text(), QStringLiteral("1 GB"));
    QCOMPARE(space->requiredSpaceSizeLabel()->text(), QStringLiteral("3 GB"));
    content.setDriveName(QString());
    QCOMPARE(space->availableSpaceLabel()->text(), QStringLiteral("Available Space:"));

    m_translator.add("OrvNotEnoughSpaceRestoreClass", "Try Again", QStringLiteral("Nochmal"));
    m_translator.add("OrvNotEnoughSpaceRestore", "Not Enough Hard Disk Space...", QStringLiteral("Platte voll"));
    m_translator.install();
    QCOMPARE(panel->retryButton()->text(), QStringLiteral("Nochmal"));
    QCOMPARE(panel->titleBar()->title(), QStringLiteral("Platte voll"));
}

void TestSpaceDialogs::panelsWithoutCategorySendEmptyCategory()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    OrvNotEnoughSpaceBackup backup;
    OrvNotEnoughSpaceRestore restore;
    QSignalSpy back(&backup, &OrvNotEnoughSpaceBackup::btnBackClicked);
    QSignalSpy retry(&restore, &OrvNotEnoughSpaceRestore::btnRetryClicked);
    QTest::mouseClick(backup.backButton(), Qt::LeftButton);
    QTest::mouseClick(restore.retryButton(), Qt::LeftButton);
    QCOMPARE(back.count(), 1);
    QCOMPARE(retry.count(), 1);
    QCOMPARE(recorder.find(QString(), QStringLiteral("Back button clicked")).size(), 1);
    QCOMPARE(recorder.find(QString(), QStringLiteral("Retry button clicked")).size(), 1);
}

ORV_GUI_TEST_MAIN(TestSpaceDialogs)
#include "tst_spacedialogs.moc"
