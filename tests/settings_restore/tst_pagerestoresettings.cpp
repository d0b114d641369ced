/*
 * Drives the restore settings page against a real per-user settings store and checks three things
 * together: what the page shows, what the store holds and which user actions were recorded. A test
 * usually writes its starting values into the open store, calls makePage(), which loads that store
 * again under a new page, and then clicks or compares. The folders live in one temporary directory
 * shared by the tests, while the look, the recorder and the settings manager are made anew for
 * each. A scripted chooser stands in for the folder dialog, so no test waits for a person.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/settings/pagerestoresettings.h"
#include "gui/settings/settingsfooter.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "records/comboboxitem.h"
#include "../settings_general/screensonx.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// Two users, so that a test can switch between stores and see that a choice stays with its owner.
const QString kUser = QStringLiteral("restore-page@example.com");
const QString kOther = QStringLiteral("restore-page-2@example.com");

// The texts in row order, so one comparison covers content, order and count.
QStringList entries(const OrvComboBox* box)
{
    QStringList out;
    for (int row = 0; row < box->count(); ++row)
        out.append(box->itemData(row, ComboBoxItem::TextRole).toString());
    return out;
}

// The path of a user's store: the MD5 of the user name in hex, with ".ini", in the application
// data folder. It has to match the name the settings manager uses; otherwise clearStore() would
// remove nothing and values of an earlier test would show up in the next.
QString userFile(const QString& user)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(user.toLocal8Bit(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".ini");
}

} // namespace

class TestPageRestoreSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void locationsFromTheStore_data();
    void locationsFromTheStore();
    void choosingTheDefaultFolderSurvivesReopening();
    void addingFolders();
    void fileExistsChoiceLoadsWithoutWriting_data();
    void fileExistsChoiceLoadsWithoutWriting();
    void checkingAChoiceStoresIt();
    void restoreDefaults();
    void signOutAndInShowTheNewUsersChoice();
    void viewHoldsThePage();
    void screenshot();

private:
    // A page made before the user's store opens, as the settings window is.
    std::unique_ptr<PageRestoreSettings> makePage(const QString& user = kUser);
    void clearStore(const QString& user);
    // Native separators, because paths are compared as text with what the page shows and stores.
    QString folder(const QString& name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }
    // Reads from the store of whichever user was loaded last. A missing key gives an invalid
    // value, which turns into an empty list, an empty string or 0.
    QVariant stored(SettingsKey key) const { return m_settings->value(SettingsGroup::Restore, key); }

    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    // Handed to m_look when made and not deleted here; usable from init() until cleanup().
    SettingsManager* m_settings = nullptr;
    QTemporaryDir m_dir;
    // Answers for the chooser, used up from the front. An empty list acts as a cancelled dialog.
    QStringList m_chooserAnswers;
    // One entry for each time the page opened the chooser, as "parent object name|caption|start
    // folder".
    QStringList m_chooserCalls;
};

// Runs before each test and data row. The folders are made again each time because a test may
// delete one, as choosingTheDefaultFolderSurvivesReopening() does with B. kUser is cleared last so
// that its store is the open one when the test begins to write.
void TestPageRestoreSettings::init()
{
    QVERIFY(m_dir.isValid());
    for (const char* name : {"A", "B", "Default"})
        QVERIFY(QDir(m_dir.path()).mkpath(QLatin1String(name)));
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    clearStore(kOther);
    clearStore(kUser);
    m_chooserAnswers.clear();
    m_chooserCalls.clear();
}

void TestPageRestoreSettings::cleanup()
{
    // The recorder was built on the tracking manager that m_look holds, so it goes first.
    m_recorder.reset();
    m_look.clear();
}

// Leaves the user's store open, holding only the default folder. The file is removed before
// loading, since a load would otherwise bring back the old values.
void TestPageRestoreSettings::clearStore(const QString& user)
{
    QFile::remove(userFile(user));
    m_settings->loadUserSettings(user);
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, folder(QStringLiteral("Default")));
}

// Values that a test wrote beforehand reach the page through the load below. The recorder is
// emptied last, so a test sees only what was recorded after loading.
std::unique_ptr<PageRestoreSettings> TestPageRestoreSettings::makePage(const QString& user)
{
    auto page = std::make_unique<PageRestoreSettings>();
    page->setFolderChooser([this](QWidget* parent, const QString& caption, const QString& start) {
        // The log is written before the answer is looked up, so a cancelled dialog is logged too.
        m_chooserCalls << QStringLiteral("%1|%2|%3").arg(parent ? parent->objectName() : QString(), caption, start);
        return m_chooserAnswers.isEmpty() ? QString() : m_chooserAnswers.takeFirst();
    });
    m_settings->loadUserSettings(user);
    m_recorder->clear();
    return page;
}

// The cells hold short names, which the test turns into paths. "Gone" is never created, so it
// plays the deleted folder. An empty "selected" means that no choice is stored, and then -1 is the
// expected index: the box has no current row, not row 0.
void TestPageRestoreSettings::locationsFromTheStore_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("pathsAfter");
    QTest::addColumn<QString>("selectedAfter");
    const QStringList none;
    const QStringList original{"Original Location", "Default"};
    QTest::newRow("fresh store") << none << "" << original << -1 << none << "";
    QTest::newRow("default chosen") << none << "Default" << original << 1 << none << "Default";
    // B exists on disk but was never added to the list, so the choice is dropped: being a real
    // folder is not enough.
    QTest::newRow("unknown choice") << none << "B" << original << -1 << none << "";
    // Added folders follow the two fixed rows, so A is row 2 and B is row 3.
    QTest::newRow("added folders, one chosen")
        << QStringList{"A", "B"} << "B" << QStringList{"Original Location", "Default", "A", "B"} << 3
        << QStringList{"A", "B"} << "B";
    QTest::newRow("missing folder dropped, original chosen")
        << QStringList{"Gone", "A"} << "" << QStringList{"Original Location", "Default", "A"} << -1
        << QStringList{"A"} << "";
    // Losing the chosen folder drops both its list entry and the choice: A and Gone become A, and
    // the key of the choice is removed rather than moved on to A.
    QTest::newRow("chosen folder missing")
        << QStringList{"A", "Gone"} << "Gone" << QStringList{"Original Location", "Default", "A"} << -1
        << QStringList{"A"} << "";
    QTest::newRow("all missing, default chosen") << QStringList{"Gone"} << "Default" << original << 1 << none
                                                 << "Default";
}

void TestPageRestoreSettings::locationsFromTheStore()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, selected);
    QFETCH(QStringList, shown);
    QFETCH(int, current);
    QFETCH(QStringList, pathsAfter);
    QFETCH(QString, selectedAfter);
    // "Original Location" is a label and not a folder, so it stays as it is; other names become
    // paths in the temporary directory.
    const auto full = [this](const QStringList& names) {
        QStringList out;
        for (const QString& name : names)
            out << (name == QLatin1String("Original Location") ? name : folder(name));
        return out;
    };
    // An empty cell leaves the key unwritten, which is not the same as storing an empty value.
    if (!paths.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, full(paths));
    if (!selected.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, folder(selected));

    auto page = makePage();
    QCOMPARE(entries(page->locationBox()), full(shown));
    QCOMPARE(page->locationBox()->currentIndex(), current);
    QCOMPARE(stored(SettingsKey::RestorePaths).toStringList(), full(pathsAfter));
    // Asks for the key itself, because a missing key and a stored empty string would read the same
    // through toString().
    QCOMPARE(m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath), !selectedAfter.isEmpty());
    if (!selectedAfter.isEmpty())
        QCOMPARE(stored(SettingsKey::SelectedPath).toString(), folder(selectedAfter));
    QCOMPARE(page->checkedOption(), 0);
    QVERIFY(m_recorder->events().isEmpty());
}

void TestPageRestoreSettings::choosingTheDefaultFolderSurvivesReopening()
{
    // No choice is stored at this point, so picking the default folder is a real change of index,
    // from -1 to 1.
    auto page = makePage();
    OrvComboBox* box = page->locationBox();
    QVERIFY(box->setCurrentData(folder(QStringLiteral("Default")), ComboBoxItem::TextRole, true));
    QCOMPARE(stored(SettingsKey::SelectedPath).toString(), folder(QStringLiteral("Default")));
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageRestoreSettings")),
             QStringList{QStringLiteral("Location index changed to 1")});

    // Shown again (and the store read again after a sign-in): the choice stays.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QCOMPARE(box->currentIndex(), 1);
    page->hide();
    // Follows a sign-out and a sign-in of the same user: the page is reset first, then the store
    // is loaded. The reset must not touch the stored choice, as the two checks after the load
    // show.
    page->resetOnLogout();
    m_settings->loadUserSettings(kUser);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(stored(SettingsKey::SelectedPath).toString(), folder(QStringLiteral("Default")));

    // "Original Location" removes the choice.
    QVERIFY(box->setCurrentData(QStringLiteral("Original Location"), ComboBoxItem::TextRole, true));
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath));

    // A stored folder deleted on disk leaves the list and the store at the next showing.
    QVERIFY(m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).isNull());
    // Written straight into the store, past the page, so that the next showing has something to
    // pick up.
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, QStringList{folder("A"), folder("B")});
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, folder("B"));
    QVERIFY(QDir(folder("B")).removeRecursively());
    // Counts as a new showing only because the page was hidden above; show() on a visible widget
    // does nothing.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QCOMPARE(entries(box), (QStringList{"Original Location", folder("Default"), folder("A")}));
    QCOMPARE(stored(SettingsKey::RestorePaths).toStringList(), QStringList{folder("A")});
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath));
}

void TestPageRestoreSettings::addingFolders()
{
    auto page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    OrvComboBox* box = page->locationBox();
    SettingsFooter* footer = page->footer();

    // Cancelled: nothing changes, the footer stays as it was.
    QTest::mouseClick(page->selectPathButton(), Qt::LeftButton);
    // The whole log is compared, so this also proves that one click opened one dialog. With no
    // folder chosen yet, it starts in the home folder.
    QCOMPARE(m_chooserCalls, QStringList{"PageRestoreSettingsClass|Select Folder|" + QDir::homePath()});
    QCOMPARE(box->count(), 2);
    QVERIFY(!footer->isSavingShown());
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::RestorePaths));

    // A new folder: last entry, current, stored in both keys, footer saving then saved.
    m_chooserAnswers << m_dir.filePath(QStringLiteral("A"));
    QTest::mouseClick(page->selectPathButton(), Qt::LeftButton);
    // value(2) gives an empty string when there is no third row, so a missing entry fails the
    // comparison instead of stopping the program.
    QCOMPARE(entries(box).value(2), folder("A"));
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(stored(SettingsKey::RestorePaths).toStringList(), QStringList{folder("A")});
    QCOMPARE(stored(SettingsKey::SelectedPath).toString(), folder("A"));
    QVERIFY(footer->isSavingShown());
    // The saved state comes some time after the saving state, hence the polling.
    QTRY_VERIFY(footer->isSavedShown());

    // Already listed (the default folder and the one just added): only selected, nothing stored.
    m_chooserAnswers << m_dir.filePath(QStringLiteral("Default")) << m_dir.filePath(QStringLiteral("A"));
    // Takes the first of the two queued answers, the default folder; the second click takes A.
    QTest::mouseClick(page->selectPathButton(), Qt::LeftButton);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(stored(SettingsKey::SelectedPath).toString(), folder("Default"));
    QTest::mouseClick(page->selectPathButton(), Qt::LeftButton);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(stored(SettingsKey::RestorePaths).toStringList(), QStringList{folder("A")});
    QCOMPARE(stored(SettingsKey::SelectedPath).toString(), folder("A"));

    // Four clicks but three index changes: the cancelled dialog leaves only its click. Each click
    // is recorded before the change it leads to, and the numbers are row indexes.
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageRestoreSettings")),
             (QStringList{"Select Path Button Clicked", "Select Path Button Clicked", "Location index changed to 2",
                          "Select Path Button Clicked", "Location index changed to 1", "Select Path Button Clicked",
                          "Location index changed to 2"}));
}

// An invalid value stands for a key that is not written. Ids 0 to 3 each have a button; 7 and the
// text "replace" have none, and the page then falls back to 0.
void TestPageRestoreSettings::fileExistsChoiceLoadsWithoutWriting_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("checked");
    QTest::newRow("missing") << QVariant() << 0;
    for (int id = 0; id < 4; ++id)
        QTest::newRow(qPrintable(QString::number(id))) << QVariant(id) << id;
    QTest::newRow("7 names no button") << QVariant(7) << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("replace")) << 0;
}

void TestPageRestoreSettings::fileExistsChoiceLoadsWithoutWriting()
{
    QFETCH(QVariant, value);
    QFETCH(int, checked);
    if (value.isValid())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, value);
    auto page = makePage();
    QCOMPARE(page->checkedOption(), checked);
    // The stored value must come through unchanged, even when the page cannot use it: with 7
    // stored, button 0 is checked but 7 stays. A page that wrote its fallback back on loading
    // would fail here.
    QCOMPARE(stored(SettingsKey::CheckedRadioButtonId), value);
    QVERIFY(m_recorder->events().isEmpty());
    QVERIFY(!page->footer()->isSavingShown());
}

void TestPageRestoreSettings::checkingAChoiceStoresIt()
{
    auto page = makePage();
    // Indexed by button id. These are the names used in the recorded actions and may differ from
    // the button texts: id 2 is recorded as "Dont replace", while its label is the one compared at
    // the end.
    const QStringList actions{"Always prompt", "Keep new file", "Dont replace", "Always replace"};
    // Button 0 is checked at the start, so it comes last; clicked first, it would change nothing.
    // In this order each click moves the choice.
    for (int id : {3, 1, 2, 0}) {
        m_recorder->clear();
        // Clicks near the left edge at half height, where the indicator is. The middle of a wide
        // radio button can lie beyond its text, where a click does not count.
        QTest::mouseClick(page->optionButton(id), Qt::LeftButton, {}, QPoint(5, page->optionButton(id)->height() / 2));
        QCOMPARE(page->checkedOption(), id);
        QCOMPARE(stored(SettingsKey::CheckedRadioButtonId).toInt(), id);
        QCOMPARE(m_recorder->userActions(QStringLiteral("PageRestoreSettings")),
                 QStringList{actions.at(id) + QStringLiteral(" radio btn selected")});
        QVERIFY(page->footer()->isSavingShown());
    }
    QCOMPARE(page->optionButton(2)->text(), QStringLiteral("Do Not Replace - Keep Both Files"));
}

void TestPageRestoreSettings::restoreDefaults()
{
    // Each of the three settings gets a value other than its default, so the button has something
    // to undo in each.
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, QStringList{folder("A"), folder("B")});
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, folder("B"));
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, 3);
    auto page = makePage();
    // Original Location, the default folder, A and B.
    QCOMPARE(page->locationBox()->count(), 4);
    QCOMPARE(page->checkedOption(), 3);

    QTest::mouseClick(page->footer()->restoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(entries(page->locationBox()), (QStringList{"Original Location", folder("Default")}));
    QCOMPARE(page->locationBox()->currentIndex(), -1);
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::RestorePaths));
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath));
    QCOMPARE(page->checkedOption(), 0);
    // The two path keys are removed, but this one is written as 0, so the key still exists after
    // the reset. The default folder is not a choice made on the page and keeps its value.
    QCOMPARE(stored(SettingsKey::CheckedRadioButtonId), QVariant(0));
    QCOMPARE(stored(SettingsKey::RestoreDefaultPath).toString(), folder("Default"));
    // The radio button's change is recorded before the button press that caused it. The emptied
    // location box adds no action.
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageRestoreSettings")),
             (QStringList{"Always prompt radio btn selected", "Restore Default Settings button clicked."}));
    QVERIFY(page->footer()->isSavingShown());
    QTRY_VERIFY(page->footer()->isSavedShown());
}

// Both stores are filled through the one settings manager by switching users, ending with kUser so
// that the page opens on that store.
void TestPageRestoreSettings::signOutAndInShowTheNewUsersChoice()
{
    m_settings->loadUserSettings(kOther);
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, 1);
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, QStringList{folder("B")});
    m_settings->loadUserSettings(kUser);
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, 2);
    auto page = makePage();
    QCOMPARE(page->checkedOption(), 2);

    // Reset before the other store is loaded, in the order of a real sign-out. The checks below
    // show that kUser's 2 was neither kept on the page nor written into kOther's store.
    page->resetOnLogout();
    m_settings->loadUserSettings(kOther);
    QCOMPARE(page->checkedOption(), 1);
    QCOMPARE(entries(page->locationBox()).value(2), folder("B"));
    QVERIFY(m_recorder->events().isEmpty());
    QCOMPARE(stored(SettingsKey::CheckedRadioButtonId), QVariant(1));

    // Connected again: the next user choice is stored for this user only.
    QTest::mouseClick(page->optionButton(3), Qt::LeftButton, {}, QPoint(5, page->optionButton(3)->height() / 2));
    QCOMPARE(stored(SettingsKey::CheckedRadioButtonId).toInt(), 3);
    // Here the user changes without a reset, and the page still follows the newly loaded store.
    m_settings->loadUserSettings(kUser);
    QCOMPARE(stored(SettingsKey::CheckedRadioButtonId).toInt(), 2);
    QCOMPARE(page->checkedOption(), 2);
}

void TestPageRestoreSettings::viewHoldsThePage()
{
    auto page = makePage();
    QCOMPARE(page->pageId(), 101);
    QCOMPARE(page->trackingName(), QStringLiteral("PageRestoreSettings"));
    QVERIFY(!page->isNavigable());
    // The chooser log in addingFolders() begins with this name, so changing it breaks that test as
    // well.
    QCOMPARE(page->objectName(), QStringLiteral("PageRestoreSettingsClass"));
    QVERIFY(page->keepNewerExplanation()->text().contains(QStringLiteral("Orvane Backup")));
    QVERIFY(page->replaceExplanation()->text().contains(QStringLiteral("PERMANENTLY DELETED")));
}

void TestPageRestoreSettings::screenshot()
{
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, QStringList{folder("A")});
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, folder("A"));
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, 2);
    auto page = makePage();
    page->resize(608, 340);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QCOMPARE(page->locationBox()->currentText(), folder("A"));
    // Starts as false, so the check fails unless the helper reports success.
    bool saved = false;
    saveScreenshotOnX(page.get(), QStringLiteral("settings_restore"), &saved);
    QVERIFY(saved);
}

ORV_GUI_TEST_MAIN(TestPageRestoreSettings)
#include "tst_pagerestoresettings.moc"
