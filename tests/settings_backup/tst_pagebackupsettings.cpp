/*
 * Tests the backup settings page against real per-user settings files: what it shows after a
 * user's settings are loaded, and what it stores and tracks when a control changes. Files are
 * first written by a separate settings manager, then makePage() builds a page and loads the user
 * into the shared manager, which fills the controls. The tests then act on the widgets and compare
 * three results: the stored value, the recorded user actions and the saving notice in the footer.
 * Loading, translating and signing out must leave no such traces, while user changes must.
 */
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringListModel>
#include <QtTest>

#include "../settings_general/screensonx.h"
#include "filesystem/excludeitemsmanager.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/extedit/orvexttextedit.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/pagebackupsettings.h"
#include "gui/settings/settingsfooter.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"
#include "utils/utils.h"

using namespace gui_test;

namespace {

// Two users with separate files, so that a change of user can be tested without one's settings
// standing in for the other's.
const QString kUser = QStringLiteral("backup-page@example.com");
const QString kOther = QStringLiteral("backup-page-2@example.com");

// The file name is the hex MD5 of the user name plus ".ini". It has to agree with where
// SettingsManager writes, or prepareStore() would remove the wrong file and bytesOf() would find
// nothing.
QString userFile(const QString& user)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(user.toLocal8Bit(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".ini");
}

// A missing or unreadable file gives an empty array, the same as an empty file, so a caller that
// compares two results must first check that one is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList texts(const OrvComboBox* box)
{
    QStringList out;
    // Reads the row texts through item role 277, in row order, so the tests can compare the whole
    // list at once.
    for (int row = 0; row < box->count(); ++row)
        out << box->itemData(row, 277).toString();
    return out;
}

// As the user picks a row from the open list.
void pick(OrvComboBox* box, int row)
{
    // The click opens the list; the row is then chosen by emitting the list view's clicked signal
    // with its index, which needs no coordinates inside the open list.
    QTest::mouseClick(box, Qt::LeftButton);
    QMetaObject::invokeMethod(box->listView(), "clicked", Q_ARG(QModelIndex, box->listView()->model()->index(row, 0)));
}

QStringList defaultPaths()
{
    // Derives the expected list from the manager's own constant: split at the commas, then
    // environment variables replaced in place. The result therefore depends on the machine the
    // test runs on.
    QStringList paths = ExcludeItemsManager::DEFAULT_EXCLUDE_PATHS.split(QLatin1Char(','));
    Utils::expandEnvVarsInList(paths);
    return paths;
}

} // namespace

class TestPageBackupSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newPageShowsTheChoicesAndNoHourlyRow();
    void loadFillsTheControlsWithoutWriting_data();
    void loadFillsTheControlsWithoutWriting();
    void eachChangeIsStoredAndTracked_data();
    void eachChangeIsStoredAndTracked();
    void plusAndMinus();
    void pathsAreNotEditedInPlace();
    void restoreDefaults();
    void languageChangeKeepsTheChoices();
    void signOutLeavesTheControlsUnconnected();
    void screenshot();

private:
    // The user's store as a previous session left it, written out before the page reads it.
    void prepareStore(const QString& user, const QMap<SettingsKey, QVariant>& values);
    // The installed manager loads the user's file as part of this call, so prepareStore() has to
    // come before it.
    std::unique_ptr<PageBackupSettings> makePage(const QString& user = kUser);
    // Reads the installed manager's current value, not the file on disk.
    QVariant stored(SettingsKey key) const { return m_settings->value(SettingsGroup::Backup, key); }

    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    SettingsManager* m_settings = nullptr;
    ExcludeItemsManager* m_excludeItems = nullptr;
    // Answers for the folder chooser, used up from the front. When none is left the chooser
    // returns an empty string, which counts as cancelled.
    QStringList m_chooserAnswers;
    QStringList m_chooserCalls;
};

void TestPageBackupSettings::init()
{
    m_look.installStandardLookWithSkin();
    // The recorder attaches to the tracking manager, and the exclude manager is built on the
    // settings manager, so both managers are installed before the objects that use them.
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    m_excludeItems = m_look.install(new ExcludeItemsManager(m_settings));
    // The files outlast a test, so both users start again from a known state here; otherwise
    // values stored by one test would appear in the next.
    prepareStore(kUser, {});
    prepareStore(kOther, {});
    m_chooserAnswers.clear();
    m_chooserCalls.clear();
}

void TestPageBackupSettings::cleanup()
{
    // The recorder was built on the tracking manager, so it goes before the look is cleared.
    m_recorder.reset();
    m_look.clear();
}

void TestPageBackupSettings::prepareStore(const QString& user, const QMap<SettingsKey, QVariant>& values)
{
    // Removes the whole file, since setting new values alone would leave older keys in it.
    QFile::remove(userFile(user));
    // A separate, local manager: its values have to reach the file by the end of this function,
    // because the page's data is read by the installed manager, which must not have seen them
    // before.
    SettingsManager settings;
    settings.loadUserSettings(user);
    // Gives each store a path list of its own, which can be told apart from the default paths. It
    // also keeps the file from being empty when no other values are passed.
    settings.setValue(SettingsGroup::Backup, SettingsKey::ExcludePaths, QStringList{QStringLiteral("/kept/away")});
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.setValue(SettingsGroup::Backup, it.key(), it.value());
}

std::unique_ptr<PageBackupSettings> TestPageBackupSettings::makePage(const QString& user)
{
    auto page = std::make_unique<PageBackupSettings>();
    // Replaces the folder dialog, which would wait for a user. Each call is noted as
    // "parent|caption|start". The function captures this, so the page must not outlive the test
    // object.
    page->setFolderChooser([this](QWidget* parent, const QString& caption, const QString& start) {
        m_chooserCalls << QStringLiteral("%1|%2|%3").arg(parent ? parent->objectName() : QString(), caption, start);
        return m_chooserAnswers.isEmpty() ? QString() : m_chooserAnswers.takeFirst();
    });
    // Loaded only after the page exists, because the page fills and connects its controls when a
    // user's settings are loaded.
    m_settings->loadUserSettings(user);
    return page;
}

void TestPageBackupSettings::newPageShowsTheChoicesAndNoHourlyRow()
{
    // Built directly and without loading a user, so these are the values the page has before any
    // sign-in.
    PageBackupSettings page;
    QCOMPARE(page.pageId(), 171);
    QCOMPARE(page.trackingName(), QStringLiteral("PageBackupSettings"));
    QVERIFY(!page.isNavigable());
    QVERIFY(page.hourlyBox()->isHidden());
    QVERIFY(page.hoursCombo()->isHidden());
    QCOMPARE(texts(page.hoursCombo()), (QStringList{"1 hour", "2 hours", "4 hours", "12 hours"}));
    QCOMPARE(texts(page.smallerThanCombo()), (QStringList{"1 KB", "5 KB", "10 KB", "20 KB"}));
    QCOMPARE(texts(page.largerThanCombo()), (QStringList{"5 GB", "10 GB", "20 GB", "30 GB"}));
    // The data of a row is its own number: "30 GB" is row 3 and holds 3. The stored sizes are such
    // row numbers, not bytes.
    QCOMPARE(page.largerThanCombo()->itemData(3, Qt::UserRole), QVariant(3));
    // A size can be chosen only while its box is checked, and both boxes start unchecked.
    QVERIFY(!page.smallerThanCombo()->isEnabled());
    QVERIFY(!page.largerThanCombo()->isEnabled());
    QCOMPARE(page.smallerThanBox()->text(), QStringLiteral("Smaller than"));
    QCOMPARE(page.fileTypesEdit()->placeholderText(),
             QStringLiteral("Enter file types, separated by a space (for example: exe png)"));
    QVERIFY(page.pathsTooltip()->text().contains(QStringLiteral("The listed Paths will not be backed up")));
}

void TestPageBackupSettings::loadFillsTheControlsWithoutWriting_data()
{
    QTest::addColumn<bool>("smallerOn");
    // An invalid QVariant means that the key is left out of the file, which is not the same as
    // storing 0.
    QTest::addColumn<QVariant>("smallerIndex");
    QTest::addColumn<bool>("largerOn");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<bool>("afterOtherUser");
    QTest::addColumn<QString>("smallerShown");
    QTest::addColumn<QString>("largerShown");
    QTest::newRow("nothing stored") << false << QVariant() << false << QStringList() << false << "1 KB" << "5 GB";
    // Row 2 of 1, 5, 10 and 20 KB is "10 KB".
    QTest::newRow("smaller than 10 KB") << true << QVariant(2) << false << QStringList() << false << "10 KB" << "5 GB";
    QTest::newRow("larger on, types") << false << QVariant() << true << QStringList{"exe", "png"} << false << "1 KB"
                                      << "5 GB";
    // The other user has both boxes on and a file type set, so anything the page carries over from
    // that user would show up here.
    QTest::newRow("after a user with both on") << false << QVariant() << false << QStringList() << true << "1 KB"
                                               << "5 GB";
    QTest::newRow("10 KB after a user with both on") << true << QVariant(2) << false << QStringList() << true
                                                     << "10 KB" << "5 GB";
}

void TestPageBackupSettings::loadFillsTheControlsWithoutWriting()
{
    QFETCH(bool, smallerOn);
    QFETCH(QVariant, smallerIndex);
    QFETCH(bool, largerOn);
    QFETCH(QStringList, types);
    QFETCH(bool, afterOtherUser);
    QFETCH(QString, smallerShown);
    QFETCH(QString, largerShown);
    // Only what a row really sets is written. A box that is off has no key at all, so the page's
    // defaults for missing keys are tested too.
    QMap<SettingsKey, QVariant> values;
    if (smallerOn)
        values.insert(SettingsKey::ExcludeSmallerFilesEnabled, true);
    if (smallerIndex.isValid())
        values.insert(SettingsKey::ExcludeSmallerFilesSize, smallerIndex);
    if (largerOn)
        values.insert(SettingsKey::ExcludeLargerFilesEnabled, true);
    if (!types.isEmpty())
        values.insert(SettingsKey::ExcludeFileTypes, types);
    prepareStore(kUser, values);
    prepareStore(kOther, {{SettingsKey::ExcludeSmallerFilesEnabled, true},
                          {SettingsKey::ExcludeLargerFilesEnabled, true},
                          {SettingsKey::ExcludeFileTypes, QStringList{"tmp"}}});
    const QByteArray before = bytesOf(userFile(kUser));
    // Without this check, a wrong path would give two empty arrays and the comparison at the end
    // would pass without testing anything.
    QVERIFY(!before.isEmpty());

    std::unique_ptr<PageBackupSettings> page;
    if (afterOtherUser) {
        page = makePage(kOther);
        // Makes sure the first user's settings did reach the page; otherwise there would be
        // nothing to carry over and the row would prove little.
        QVERIFY(page->smallerThanBox()->isChecked());
        page->resetOnLogout();
        m_settings->loadUserSettings(kUser);
    } else {
        page = makePage(kUser);
    }
    QCOMPARE(page->smallerThanBox()->isChecked(), smallerOn);
    QCOMPARE(page->smallerThanCombo()->isEnabled(), smallerOn);
    QCOMPARE(page->smallerThanCombo()->currentText(), smallerShown);
    QCOMPARE(page->largerThanBox()->isChecked(), largerOn);
    QCOMPARE(page->largerThanCombo()->isEnabled(), largerOn);
    QCOMPARE(page->largerThanCombo()->currentText(), largerShown);
    QCOMPARE(page->fileTypesEdit()->getExtensionList(), types);
    QCOMPARE(qobject_cast<QStringListModel*>(page->pathsView()->model())->stringList(),
             QStringList{QStringLiteral("/kept/away")});

    // Filling the controls sets them from code. If their change handlers ran, a mere sign-in would
    // be tracked as user actions and written back to the file.
    QVERIFY(m_recorder->events().isEmpty());
    QVERIFY(!page->footer()->isSavingShown());
    // Another store opened writes the user's one out, if anything changed in it.
    m_settings->loadUserSettings(QStringLiteral("flush@example.com"));
    QCOMPARE(bytesOf(userFile(kUser)), before);
}

void TestPageBackupSettings::eachChangeIsStoredAndTracked_data()
{
    QTest::addColumn<QString>("change");
    // The settings key travels as an int and is cast back in the test. "change" selects the branch
    // that operates the control.
    QTest::addColumn<int>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("action");
    QTest::newRow("smaller box") << "smaller box" << int(SettingsKey::ExcludeSmallerFilesEnabled) << QVariant(true)
                                 << "Smaller than checkbox checked";
    QTest::newRow("larger box") << "larger box" << int(SettingsKey::ExcludeLargerFilesEnabled) << QVariant(true)
                                << "Larger than checkbox checked";
    // The same choice appears in two forms: row number 2 is stored, while the tracked action names
    // the text "10 KB".
    QTest::newRow("smaller size") << "smaller size" << int(SettingsKey::ExcludeSmallerFilesSize) << QVariant(2)
                                  << "Smaller than combo box changed to 10 KB";
    QTest::newRow("larger size") << "larger size" << int(SettingsKey::ExcludeLargerFilesSize) << QVariant(3)
                                 << "Larger than combo box changed to 30 GB";
    QTest::newRow("types") << "types" << int(SettingsKey::ExcludeFileTypes) << QVariant(QStringList{"exe", "png"})
                           << "extension list changed to exe png";
    QTest::newRow("hourly box") << "hourly box" << int(SettingsKey::HourlyBackupEnabled) << QVariant(true)
                                << "Hourly backup checkbox checked";
    QTest::newRow("hours") << "hours" << int(SettingsKey::TimeBetweenHourlyBackups) << QVariant(3)
                           << "Hourly backup combo box changed to 12 hours";
}

void TestPageBackupSettings::eachChangeIsStoredAndTracked()
{
    QFETCH(QString, change);
    QFETCH(int, key);
    QFETCH(QVariant, value);
    QFETCH(QString, action);
    auto page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Clicks 5 pixels from the left edge, at mid height. A check box reacts only over its
    // indicator and text, so a click in the middle of a wide one could miss.
    const auto clickBox = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); };
    if (change == QLatin1String("smaller box")) {
        clickBox(page->smallerThanBox());
        QVERIFY(page->smallerThanCombo()->isEnabled());
        // No size is stored yet, so the first row applies: 1 KB, which makes a minimum of 1024
        // bytes.
        QCOMPARE(m_excludeItems->excludeFilter().minFileSize, quint64(1024));
    } else if (change == QLatin1String("larger box")) {
        clickBox(page->largerThanBox());
        QVERIFY(page->largerThanCombo()->isEnabled());
    } else if (change == QLatin1String("smaller size")) {
        // The combo box is disabled until its check box is on. The recorder is cleared afterwards
        // so that this preparation does not count as part of the change.
        clickBox(page->smallerThanBox());
        m_recorder->clear();
        pick(page->smallerThanCombo(), 2);
        QCOMPARE(m_excludeItems->smallerThanLabel(), QStringLiteral("10 KB"));
    } else if (change == QLatin1String("larger size")) {
        clickBox(page->largerThanBox());
        m_recorder->clear();
        pick(page->largerThanCombo(), 3);
    } else if (change == QLatin1String("types")) {
        page->fileTypesEdit()->setFocus();
        // The space at the end finishes the second word, so the text yields the two types "exe"
        // and "png".
        QTest::keyClicks(page->fileTypesEdit(), QStringLiteral("exe png "));
        QCOMPARE(m_excludeItems->excludedFileTypes(), (QStringList{"exe", "png"}));
    } else if (change == QLatin1String("hourly box")) {
        // Hidden, and stored only: nothing else reads it.
        page->hourlyBox()->setChecked(true);
        QVERIFY(page->hoursCombo()->isEnabled());
    } else {
        // The hours row is hidden, but pick() makes the choice through a signal, so it needs no
        // visible list.
        pick(page->hoursCombo(), 3);
    }
    QCOMPARE(stored(SettingsKey(key)), value);
    // Only the last action is compared, as typing may leave earlier ones. With no actions at all,
    // value(-1) gives an empty string, so the comparison fails instead of reading outside the
    // list.
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageBackupSettings")).value(
                 m_recorder->userActions(QStringLiteral("PageBackupSettings")).size() - 1),
             action);
    // Saving shows at once and turns into saved only after a while, so the second state is waited
    // for.
    QVERIFY(page->footer()->isSavingShown());
    QTRY_VERIFY(page->footer()->isSavedShown());
}

void TestPageBackupSettings::plusAndMinus()
{
    auto page = makePage();
    auto* model = qobject_cast<QStringListModel*>(page->pathsView()->model());
    const QString folder = QDir::home().filePath(QStringLiteral("Videos"));

    // Cancelled, then the folder, then the same folder again.
    m_chooserAnswers << QString() << folder << folder;
    // The clicks take the three answers in order: nothing is added for the cancelled one, the
    // folder is added, and its repetition is ignored. The list ends with two entries, but all
    // three clicks are tracked.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(page->plusButton(), Qt::LeftButton);
    QCOMPARE(m_chooserCalls.value(0), "PageBackupSettingsClass|Select Directory|" + QDir::homePath());
    QCOMPARE(model->stringList(), (QStringList{"/kept/away", folder}));
    QCOMPARE(stored(SettingsKey::ExcludePaths).toStringList(), (QStringList{"/kept/away", folder}));
    QCOMPARE(m_recorder->count(QStringLiteral("Add Directory Button Clicked")), 3);

    // Minus without a current row removes nothing.
    page->pathsView()->setCurrentIndex(QModelIndex());
    // The added folder has already made the footer show saving. Without this reset, the check
    // below could not tell that from a new save caused by the minus button.
    page->footer()->reset();
    m_recorder->clear();
    QTest::mouseClick(page->minusButton(), Qt::LeftButton);
    QCOMPARE(model->rowCount(), 2);
    // The path follows the last space in the action, so with no current row the text ends in that
    // space.
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageBackupSettings")),
             QStringList{QStringLiteral("Remove Directory Button Clicked ")});
    QVERIFY(!page->footer()->isSavingShown());

    page->pathsView()->setCurrentIndex(model->index(0, 0));
    QTest::mouseClick(page->minusButton(), Qt::LeftButton);
    QCOMPARE(model->stringList(), QStringList{folder});
    QCOMPARE(stored(SettingsKey::ExcludePaths).toStringList(), QStringList{folder});
    // The recorder was not cleared after the first click on minus, so this one is the second
    // entry, at index 1.
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageBackupSettings")).value(1),
             QStringLiteral("Remove Directory Button Clicked /kept/away"));
    QVERIFY(page->footer()->isSavingShown());
}

void TestPageBackupSettings::pathsAreNotEditedInPlace()
{
    auto page = makePage();
    // The view has to be laid out before visualRect() can give a usable position for the double
    // click.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QListView* view = page->pathsView();
    const QModelIndex first = view->model()->index(0, 0);
    view->setCurrentIndex(first);
    // Item views take mouse events on their viewport, and visualRect() uses its coordinates. A
    // double click and F2 are the usual ways to open an editor, which for text would be a
    // QLineEdit inside the view.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    QTest::keyClick(view, Qt::Key_F2);
    QVERIFY(!view->findChild<QLineEdit*>());
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(stored(SettingsKey::ExcludePaths).toStringList(), QStringList{QStringLiteral("/kept/away")});
}

void TestPageBackupSettings::restoreDefaults()
{
    // Everything starts away from its default, so a control that is not reset will show. The path
    // list is the one that prepareStore() writes itself.
    prepareStore(kUser, {{SettingsKey::ExcludeSmallerFilesEnabled, true},
                         {SettingsKey::ExcludeSmallerFilesSize, 3},
                         {SettingsKey::ExcludeLargerFilesEnabled, true},
                         {SettingsKey::ExcludeLargerFilesSize, 2},
                         {SettingsKey::ExcludeFileTypes, QStringList{"iso"}},
                         {SettingsKey::HourlyBackupEnabled, true},
                         {SettingsKey::TimeBetweenHourlyBackups, 2}});
    auto page = makePage();
    QVERIFY(page->hourlyBox()->isChecked());
    // Row 2 of 1, 2, 4 and 12 hours.
    QCOMPARE(page->hoursCombo()->currentText(), QStringLiteral("4 hours"));
    m_recorder->clear();

    QTest::mouseClick(page->footer()->restoreDefaultsButton(), Qt::LeftButton);
    // Only the three boxes report a change. Resetting the combo boxes, the file types and the
    // paths must add no action of its own.
    QCOMPARE(m_recorder->userActions(QStringLiteral("PageBackupSettings")),
             (QStringList{"Hourly backup checkbox unchecked", "Smaller than checkbox unchecked",
                          "Larger than checkbox unchecked"}));
    for (QCheckBox* box : {page->hourlyBox(), page->smallerThanBox(), page->largerThanBox()})
        QVERIFY(!box->isChecked());
    for (OrvComboBox* combo : {page->hoursCombo(), page->smallerThanCombo(), page->largerThanCombo()}) {
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!combo->isEnabled());
    }
    QVERIFY(page->fileTypesEdit()->getExtensionList().isEmpty());
    // The paths go back to the default list, not to an empty one.
    QCOMPARE(qobject_cast<QStringListModel*>(page->pathsView()->model())->stringList(), defaultPaths());
    // These keys are removed rather than set to a default value, so the store looks as if the user
    // had never chosen anything.
    for (SettingsKey key : {SettingsKey::HourlyBackupEnabled, SettingsKey::TimeBetweenHourlyBackups,
                            SettingsKey::ExcludeFileTypes, SettingsKey::ExcludeSmallerFilesSize,
                            SettingsKey::ExcludeLargerFilesSize})
        QVERIFY(!m_settings->contains(SettingsGroup::Backup, key));
    // With the box off there is no lower limit, while the label still names the first size of the
    // list.
    QCOMPARE(m_excludeItems->excludeFilter().minFileSize, quint64(0));
    QCOMPARE(m_excludeItems->smallerThanLabel(), QStringLiteral("1 KB"));
    QVERIFY(page->footer()->isSavingShown());
    QTRY_VERIFY(page->footer()->isSavedShown());
}

void TestPageBackupSettings::languageChangeKeepsTheChoices()
{
    prepareStore(kUser, {{SettingsKey::ExcludeSmallerFilesEnabled, true},
                         {SettingsKey::ExcludeSmallerFilesSize, 2},
                         {SettingsKey::TimeBetweenHourlyBackups, 1}});
    auto page = makePage();
    m_recorder->clear();
    TestTranslator translator;
    // The context has to be the one the page's texts are looked up in. Only this one text is
    // translated, so the others keep their English wording.
    translator.add("PageBackupSettingsClass", "Smaller than", QStringLiteral("Kleiner als"));
    translator.install();
    QCOMPARE(page->smallerThanBox()->text(), QStringLiteral("Kleiner als"));
    // The texts are set again for the new language, which must not move the choice back to the
    // first row. The count of 4 below shows that the rows are not added a second time.
    QCOMPARE(page->smallerThanCombo()->currentText(), QStringLiteral("10 KB"));
    QVERIFY(page->smallerThanCombo()->isEnabled());
    QCOMPARE(page->hoursCombo()->currentText(), QStringLiteral("2 hours"));
    QCOMPARE(page->largerThanCombo()->currentText(), QStringLiteral("5 GB"));
    QCOMPARE(page->smallerThanCombo()->count(), 4);
    // Setting the texts again must not pass for a choice made by the user.
    QVERIFY(m_recorder->events().isEmpty());
    QVERIFY(!page->footer()->isSavingShown());
    // Takes the translation away again; the choice has to survive this second change as well.
    translator.install(false);
    QCOMPARE(page->smallerThanBox()->text(), QStringLiteral("Smaller than"));
    QCOMPARE(page->smallerThanCombo()->currentText(), QStringLiteral("10 KB"));
}

void TestPageBackupSettings::signOutLeavesTheControlsUnconnected()
{
    auto page = makePage();
    // After this the controls have no user to store for, so a change to them may neither write a
    // key nor be tracked.
    page->resetOnLogout();
    page->largerThanBox()->setChecked(true);
    QVERIFY(!m_settings->contains(SettingsGroup::Backup, SettingsKey::ExcludeLargerFilesEnabled));
    QVERIFY(m_recorder->events().isEmpty());
    // The next sign-in loads and connects again.
    m_settings->loadUserSettings(kOther);
    // The box was left checked above, and the new user's file has no such key, so loading must
    // clear it.
    QVERIFY(!page->largerThanBox()->isChecked());
    page->largerThanBox()->setChecked(true);
    QCOMPARE(stored(SettingsKey::ExcludeLargerFilesEnabled), QVariant(true));
    // Exactly one action: if the second load had connected the controls on top of the earlier
    // connections, the change would be tracked twice.
    QCOMPARE(m_recorder->count(QStringLiteral("Larger than checkbox checked")), 1);
}

void TestPageBackupSettings::screenshot()
{
    // Stored values that put the page into a typical state: one box on with its size enabled, the
    // other off, and some file types listed.
    prepareStore(kUser, {{SettingsKey::ExcludeSmallerFilesEnabled, true},
                         {SettingsKey::ExcludeSmallerFilesSize, 2},
                         {SettingsKey::ExcludeFileTypes, QStringList{"exe", "png", "iso"}}});
    auto page = makePage();
    // A fixed size keeps the picture from depending on the window's default size.
    page->resize(650, 460);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Starts as false, so the test fails if the helper returns without having set it.
    bool saved = false;
    saveScreenshotOnX(page.get(), QStringLiteral("settings_backup"), &saved);
    QVERIFY(saved);
}

// As the class is declared in this source file, the include that follows must stay after it.
ORV_GUI_TEST_MAIN(TestPageBackupSettings)
#include "tst_pagebackupsettings.moc"
