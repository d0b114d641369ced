/*
 * Drives the restore-location, not-enough-space and restore-started dialogs with synthetic clicks
 * and keys, then checks results, texts, sizes and tracked events. For each test or data row, init
 * puts up a look with its own tracking and settings managers and cleanup takes them down, so
 * dialogs are built inside the test bodies. Modal tests hand a step to whenModal before they call
 * exec, because exec blocks until that step has closed the dialog. What the step sees goes into
 * locals that are checked once exec has returned.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "dialogdriver.h"
#include "gui/dialogs/restorelocation/dlgrestorelocation.h"
#include "gui/dialogs/restorelocation/dlgrestorelocationcontent.h"
#include "gui/dialogs/restorelocation/preservefilestructwidget.h"
#include "gui/dialogs/space/dlgnotenoughspacerestore.h"
#include "gui/dialogs/space/dlgnotenoughspacerestorecontent.h"
#include "gui/dialogs/space/orvnotenoughspacerestore.h"
#include "gui/dialogs/started/dlginitiaterestore.h"
#include "gui/dialogs/started/dlginitiaterestorecontent.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "restoredialogsfixture.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;
using namespace restore_dialogs_test;

namespace {

const QString LOCATION_CATEGORY = QStringLiteral("DlgRestoreLocationContent");

// An unset property reads as an invalid QVariant, which gives an empty string here, so a widget
// without a class simply compares unequal to a named one.
QString cssClass(const QWidget* widget)
{
    return widget->property("class").toString();
}

} // namespace

class TestLocationDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row too, so every row gets a new recorder with no events, and counts
    // such as "one Done click" hold per row.
    void init()
    {
        installLook(m_look);
        m_recorder = new TrackingRecorder(m_look.install(new TrackingManager), this);
        m_settings = m_look.install(new SettingsManager);
        m_settings->loadUserSettings(QStringLiteral("restore-dialogs@example.test"));
        // checkBoxFollowsTheSetting stores true under this key. Removing it lets each test start
        // with no stored value, whatever order the tests run in.
        m_settings->remove(SettingsGroup::Restore, SettingsKey::PreserveFileStructure);
        QVERIFY(m_dir.isValid());
    }
    void cleanup()
    {
        // init makes a recorder per row while this test object lives for the whole run, so without
        // the delete they would pile up.
        delete m_recorder;
        m_look.clear();
    }

    void doneRefusesWhatIsNoFolder_data();
    void doneRefusesWhatIsNoFolder();
    void doneAcceptsAFolderAndEachShowingStartsClean();
    void checkBoxFollowsTheSetting();
    void browsePutsTheChosenFolderInTheField();
    void preserveWidgetTracksClicksOnly();
    void spaceDialogAcceptsOnlyTryAgain_data();
    void spaceDialogAcceptsOnlyTryAgain();
    void restoreStartedDeletesItselfWhenClosed();
    void sizesFollowTheScale();

private:
    GuiTestLook m_look;
    TrackingRecorder* m_recorder = nullptr;
    SettingsManager* m_settings = nullptr;
    // Created once and shared by all tests. What one row leaves in it is still there for the next,
    // so the rows use different names.
    QTemporaryDir m_dir;
};

void TestLocationDialogs::doneRefusesWhatIsNoFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "empty";
    QTest::newRow("file") << "file";
    QTest::newRow("deleted folder") << "deleted";
    QTest::newRow("relative folder") << "relative";
}

// Types each kind of unusable path, presses Done and expects the warning, the error style and a
// dialog that stays open. The "empty" row matches none of the branches below, so nothing is typed
// for it.
void TestLocationDialogs::doneRefusesWhatIsNoFolder()
{
    QFETCH(QString, kind);
    DlgRestoreLocation dialog;
    DlgRestoreLocationContent* content = dialog.locationContent();
    QString text;
    if (kind == QLatin1String("file")) {
        text = m_dir.filePath(QStringLiteral("a file.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("deleted")) {
        // The folder exists while the dialog opens and while its path is typed, and is removed
        // just before the click. The refusal therefore has to come from a check made when Done is
        // pressed.
        text = m_dir.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkpath(text));
    } else if (kind == QLatin1String("relative")) {
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("rel"))));
        // With m_dir as working directory "rel" does name an existing folder, so this row shows
        // that a relative path is refused even when it resolves.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        text = QStringLiteral("rel");
    }
    QSignalSpy accepted(content, &IDlgContent::accepted);
    bool warned = false;
    bool errorStyle = false;
    // Both flags have to be read in the middle of the step, since the key press further down
    // clears the warning and the error style again.
    whenModal(&dialog, [&] {
        QTest::keyClicks(content->locationEdit(), text);
        if (kind == QLatin1String("deleted"))
            QVERIFY(QDir(text).removeRecursively());
        QTest::mouseClick(content->doneButton(), Qt::LeftButton);
        warned = content->warningLabel()->isVisible();
        errorStyle = cssClass(content->locationEdit()) == QLatin1String("error_box orv_border orv_text");
        // Any edit after a refusal should take the warning back; the checks after exec look at the
        // result of this key.
        QTest::keyClick(content->locationEdit(), Qt::Key_X);
        // A refused Done leaves the dialog open, so the step has to close it or exec would not
        // return.
        dialog.reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(warned);
    QVERIFY(errorStyle);
    // isHidden tells whether the label itself was hidden. A check with isVisible would prove
    // nothing here, as the closed dialog makes all its children invisible.
    QVERIFY(content->warningLabel()->isHidden());
    QCOMPARE(cssClass(content->locationEdit()), QStringLiteral("orv_border orv_text"));
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.getRestoreLocation().isEmpty());
    QCOMPARE(content->warningLabel()->text(),
             QStringLiteral("THE LOCATION DOES NOT EXIST. PLEASE SELECT ANOTHER LOCATION."));
    QCOMPARE(m_recorder->find(LOCATION_CATEGORY, QStringLiteral("Done button clicked")).size(), 1);
    QDir::setCurrent(QDir::homePath());
}

// Shows one dialog object twice: the first showing is accepted with a folder, the second is
// cancelled. The second must open with an empty field and must not disturb the folder accepted
// before.
void TestLocationDialogs::doneAcceptsAFolderAndEachShowingStartsClean()
{
    DlgRestoreLocation dialog;
    DlgRestoreLocationContent* content = dialog.locationContent();
    QCOMPARE(dialog.titleText(), QStringLiteral("Select Restore Location"));
    QCOMPARE(content->titleWidget()->title(), QStringLiteral("Where Do You Want Your Files Restored?"));
    QCOMPARE(content->size(), QSize(460, 225));
    const QString folder = m_dir.path();
    // Return in the field is "Done".
    whenModal(&dialog, [content, folder] {
        QTest::keyClicks(content->locationEdit(), folder);
        QTest::keyClick(content->locationEdit(), Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.getRestoreLocation(), folder);

    // The placeholder makes the isEmpty check below fail if the step never ran.
    QString shownText = QStringLiteral("not read");
    whenModal(&dialog, [content, &shownText] {
        shownText = content->locationEdit()->text();
        QTest::keyClicks(content->locationEdit(), QStringLiteral("/elsewhere"));
        QTest::mouseClick(content->cancelButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(shownText.isEmpty());
    // The "/elsewhere" typed before Cancel is dropped, and the last accepted folder is still the
    // answer.
    QCOMPARE(dialog.getRestoreLocation(), folder);
}

void TestLocationDialogs::checkBoxFollowsTheSetting()
{
    DlgRestoreLocation dialog;
    QCheckBox* box = dialog.locationContent()->preserveFileStructWidget()->checkBox();
    // Ticked by hand before the first showing, so that finding it clear afterwards proves that
    // showing the dialog reloads the box from the setting, which is absent at this point.
    box->setChecked(true);
    dialog.show();
    QVERIFY(!box->isChecked());
    QVERIFY(!dialog.isPreserveFileStructure());
    dialog.hide();
    // Changed while the dialog is hidden; the next show has to pick it up.
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::PreserveFileStructure, true);
    dialog.show();
    QVERIFY(box->isChecked());
    QVERIFY(dialog.isPreserveFileStructure());
    dialog.hide();
    // A user's click is tracked under the dialog content's category.
    dialog.show();
    // QTest clicks the centre of a widget by default, which may miss the active part of a wide
    // check box. Six pixels from the left edge, at half height, aims at the indicator. The box was
    // loaded as checked, so this click unchecks it.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    QVERIFY(!dialog.isPreserveFileStructure());
    QCOMPARE(m_recorder->find(LOCATION_CATEGORY, QStringLiteral("Preserve file structure checkbox clicked: unchecked")).size(),
             1);
}

void TestLocationDialogs::browsePutsTheChosenFolderInTheField()
{
    DlgRestoreLocationContent content;
    QString caption;
    QString start;
    QString answer = m_dir.path() + QStringLiteral("/picked/");
    // Replaces the folder chooser so that no system dialog opens. The lambda holds answer by
    // reference, which lets the test change the reply between two clicks.
    content.setFolderChooser([&](QWidget* parent, const QString& c, const QString& s) {
        caption = c;
        start = s;
        // A wrong parent yields an empty path, and the text check after the click then fails.
        return parent == &content ? answer : QString();
    });
    QTest::mouseClick(content.browseButton(), Qt::LeftButton);
    QCOMPARE(content.locationEdit()->text(), QDir::toNativeSeparators(answer));
    QCOMPARE(caption, QStringLiteral("Choose Restore Location"));
    QCOMPARE(start, QDir::homePath());
    // An empty reply stands for a cancelled chooser. The field must keep the folder picked before,
    // yet the click is still tracked, which makes two in the end.
    answer.clear();
    QTest::mouseClick(content.browseButton(), Qt::LeftButton);
    QCOMPARE(content.locationEdit()->text(), QDir::toNativeSeparators(m_dir.path() + QStringLiteral("/picked/")));
    QCOMPARE(m_recorder->find(LOCATION_CATEGORY, QStringLiteral("Browse button clicked")).size(), 2);
}

void TestLocationDialogs::preserveWidgetTracksClicksOnly()
{
    PreserveFileStructWidget widget;
    QVERIFY(!widget.isChecked());
    QSignalSpy toggled(&widget, &PreserveFileStructWidget::toggled);
    // Setting the state from code, in either direction, must neither emit toggled nor leave a
    // tracking event; both counts are still zero after the two calls.
    widget.setChecked(true);
    QVERIFY(widget.isChecked());
    widget.setChecked(false);
    QCOMPARE(toggled.count(), 0);
    QCOMPARE(m_recorder->events().size(), 0);
    QCOMPARE(widget.checkBox()->text(), QStringLiteral("Preserve File Structure"));
    QVERIFY(widget.tooltipLabel()->text().contains(QStringLiteral("<b>single directory</b>")));

    widget.show();
    QCheckBox* box = widget.checkBox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first().first().toBool(), true);
    // No category set: still tracked, under an empty one.
    const auto events = m_recorder->find(QString(), QStringLiteral("Preserve file structure checkbox clicked: checked"));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().level, 5);
}

void TestLocationDialogs::spaceDialogAcceptsOnlyTryAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("try again") << "retry" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("close") << "close" << int(QDialog::Rejected);
}

void TestLocationDialogs::spaceDialogAcceptsOnlyTryAgain()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    DlgNotEnoughSpaceRestore dialog;
    // The casts keep the shifts in 64 bits: 5 << 30 is 5368709120, more than a 32-bit int can
    // hold.
    dialog.setSpaceInfo(quint64(2) << 30, quint64(5) << 30);
    QCOMPARE(dialog.titleText(), QStringLiteral("Not Enough Space "));
    DlgNotEnoughSpaceRestoreContent* content = dialog.spaceContent();
    QVERIFY(content->minimumWidth() >= 500 && content->minimumHeight() >= 470);
    QList<OrvButton*> buttons = content->findChildren<OrvButton*>();
    // Returns the first button with that text, or null if there is none. The two checks below rule
    // out null before the step clicks on the result.
    auto byText = [&buttons](const QString& text) -> OrvButton* {
        for (OrvButton* button : buttons) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    };
    QVERIFY(byText(QStringLiteral("Try Again")));
    QVERIFY(byText(QStringLiteral("Cancel")));
    // Each way has to end the dialog, otherwise exec would block. The last branch serves the
    // "close" row.
    whenModal(&dialog, [&] {
        if (how == QLatin1String("retry"))
            QTest::mouseClick(byText(QStringLiteral("Try Again")), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(byText(QStringLiteral("Cancel")), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QCOMPARE(dialog.exec(), result);
}

void TestLocationDialogs::restoreStartedDeletesItselfWhenClosed()
{
    // Allocated with new because the dialog deletes itself once closed. The QPointer turns null at
    // that moment, which is how the test notices.
    QPointer<DlgInitiateRestore> dialog = new DlgInitiateRestore;
    dialog->setModal(true);
    dialog->setFilesInfo(2, 2048);
    QCOMPARE(dialog->titleText(), QStringLiteral("Orvane Restore"));
    OrvFinishWidget* panel = dialog->initiateContent()->finishWidget();
    QCOMPARE(panel->titleBar()->title(), QStringLiteral("Orvane will restore\n2 Files (2 KB)..."));
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    // Uses show instead of exec, so the call returns and the test can go on to click the button
    // itself.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QTest::mouseClick(panel->finishButton(), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    // The deletion is left to the event loop, so it has to be awaited. From here on panel is gone
    // as well.
    QTRY_VERIFY(dialog.isNull());
}

void TestLocationDialogs::sizesFollowTheScale()
{
    // The look from init has to go first, and the scaled one has to be in place before any dialog
    // is built.
    m_look.clear();
    m_look.installStandardLook(1.5f);
    DlgRestoreLocationContent location;
    // 460 by 225 at the plain scale becomes 690 by 337.5 at 1.5, and the half pixel is expected to
    // round up to 338.
    QCOMPARE(location.size(), QSize(690, 338));
    QCOMPARE(location.doneButton()->height(), 45);
    DlgNotEnoughSpaceRestore space;
    // The plain minimum of 500 by 470 times 1.5.
    QCOMPARE(space.spaceContent()->minimumSize(), QSize(750, 705));
    auto* started = new DlgInitiateRestore;
    QCOMPARE(started->initiateContent()->minimumSize(), QSize(750, 705));
    // This dialog is never shown or closed, so it does not delete itself.
    delete started;
}

ORV_GUI_TEST_MAIN(TestLocationDialogs)
#include "tst_locationdialogs.moc"
