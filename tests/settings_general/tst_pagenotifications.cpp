/*
 * Clicks through the notifications page inside its real container and compares three places that
 * must agree: the roles of the model, the bits stored by SettingsManager and the behaviour of
 * NotificationStatesController. init() builds these anew for each test and puts the events at
 * their defaults. Rows and settings keys run in parallel, so the key is 17 plus the row. Mouse
 * events go to the viewport at the point center() finds, and FooterJournal records what the page
 * tells the footer.
 */
#include <QBitArray>
#include <QListWidget>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include "dialogdriver.h"
#include "footerjournal.h"
#include "generalsettingstestaccess.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/settings/notifysettingsdelegate.h"
#include "gui/settings/notifysettingsmodel.h"
#include "gui/settings/pagegeneralsettings.h"
#include "gui/settings/pagenotifications.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screensonx.h"
#include "settings/settingsmanager.h"
#include "states/notificationstatescontroller.h"
#include "states/stateids.h"
#include "testtranslator.h"
#include "states/statesmanagersholder.h"

using namespace gui_test;

namespace {

// Lets a test see whether the controller passed a message on. The count lives in an int of the
// test, which must stay alive as long as the presenter may be called.
class CountingPresenter : public INotificationPresenter
{
public:
    explicit CountingPresenter(int* newMessages) : m_newMessages(newMessages) {}
    void showTrayMessage(const QString&, const QString&, int) override {}
    void showRestoreCompleted() override {}
    void showNewMessage() override { ++*m_newMessages; }

private:
    int* m_newMessages;
};

// Defaults of the twelve events, keys 17 to 28: description, tray pop-up, e-mail.
struct Row
{
    const char* text;
    bool tray;
    bool email;
};
// The position is the model row and, plus 17, the settings key: "Backup failed" at position 4 has
// key 21. The order must therefore follow that of the model.
const Row kDefaults[] = {
    {"We receive a new support request", false, true},
    {"We answer a support request", true, true},
    {"I run out of space", true, false},
    {"Internet connection is lost...", true, false},
    {"Backup failed", true, false},
    {"Restore failed", true, false},
    {"Backup is complete", true, false},
    {"Restore is complete", true, false},
    {"Sync failed", true, false},
    {"A file is synced from another device", true, false},
    {"A file is synced from current device", false, false},
    {"I have installed but never used Orvane", true, true},
};

} // namespace

class TestPageNotifications : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsTheTwelveEventsWithTheirDefaults();
    void rolesOfOneRow();
    void clickOnTrayPopupStoresBothBitsAndGatesThePopup();
    void releaseOverAnotherCellOrDescriptionStoresNothing();
    void doubleClickStoresWhatTheRowShows();
    void restoreDefaultsPutsEveryRowBack();
    void leavingTheRowsClearsTheHoveredCell();
    void languageChangeRetitlesColumnsAndRows();

private:
    QPoint center(int row, int column) const;
    // An invalid QVariant means that nothing is stored under the key; tests use this to tell an
    // untouched event from a written one.
    QVariant stored(int key) const { return m_settings->value(SettingsGroup::Notifications, SettingsKey(key)); }

    GuiTestLook m_look;
    SettingsManager* m_settings = nullptr;
    NotificationStatesController* m_controller = nullptr;
    int m_newMessages = 0;
    std::unique_ptr<PageGeneralSettings> m_container;
    PageNotifications* m_page = nullptr;
};

// The user name is the same each time, so the defaults are restored before the page is built: the
// checks against kDefaults and for missing keys hold only from that start.
void TestPageNotifications::init()
{
    m_look.installStandardLookWithSkin();
    m_look.install(new DelegateIconCache);
    m_settings = m_look.install(new SettingsManager);
    m_settings->loadUserSettings(QStringLiteral("notify@example.com"));
    auto* holder = m_look.install(new StatesManagersHolder);
    m_controller = holder->notificationController();
    m_controller->attachSettings(m_settings);
    m_controller->restoreDefaultSettings();
    m_newMessages = 0;
    m_controller->setPresenter(new CountingPresenter(&m_newMessages));

    m_container = std::make_unique<PageGeneralSettings>();
    // The container brings sub-pages of its own; they are taken out so that the page under test is
    // the only one.
    GeneralSettingsTestAccess::removeSubpages(m_container.get());
    m_page = new PageNotifications;
    GeneralSettingsTestAccess::addSubpage(m_container.get(), OrvTrString("Notifications", "Test"), m_page);
    m_container->resize(650, 480);
    m_container->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_container.get()));
    m_container->activate();
}

void TestPageNotifications::cleanup()
{
    // The page goes first, while the settings and the controller it works with are still there.
    m_container.reset();
    m_look.clear();
}

QPoint TestPageNotifications::center(int row, int column) const
{
    return m_page->view()->visualRect(m_page->model()->index(row, column)).center();
}

void TestPageNotifications::listsTheTwelveEventsWithTheirDefaults()
{
    NotifySettingsModel* model = m_page->model();
    QCOMPARE(model->rowCount(), 12);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Notify me when..."));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("By tray pop-up"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("By email"));
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::SizeHintRole).toSize().height(), 54);
    for (int row = 0; row < 12; ++row) {
        const QModelIndex index = model->index(row, 0);
        QCOMPARE(index.data(NotifySettingsRole::Text).toString(), QString::fromLatin1(kDefaults[row].text));
        // 0 stands for on and 2 for off, the reverse of Qt::CheckState, where 0 is Unchecked. Row
        // 0 has tray off and e-mail on, so it must give 2 and 0.
        QCOMPARE(index.data(NotifySettingsRole::TrayCheck).toInt(), kDefaults[row].tray ? 0 : 2);
        QCOMPARE(index.data(NotifySettingsRole::EmailCheck).toInt(), kDefaults[row].email ? 0 : 2);
    }
    QCOMPARE(m_page->view()->sizeHintForRow(0), 23);
    QCOMPARE(m_page->header()->parent(), m_page->view());
    QVERIFY(m_page->header()->wordWrap());
    QCOMPARE(m_page->header()->headerType(), 1);
    bool saved = false;
    saveScreenshotOnX(m_container.get(), QStringLiteral("settings_notifications"), &saved);
    QVERIFY(saved);
}

void TestPageNotifications::rolesOfOneRow()
{
    // "A file is synced from current device": both off.
    const QModelIndex tray = m_page->model()->index(10, 1);
    QCOMPARE(tray.data(NotifySettingsRole::ColumnId).toInt(), 8);
    QCOMPARE(m_page->model()->index(10, 2).data(NotifySettingsRole::ColumnId).toInt(), 9);
    QCOMPARE(tray.data(NotifySettingsRole::NotificationKey).toInt(), 27);
    // One channel is enough: row 10 has both off, row 0 has only e-mail on and already gives true.
    QCOMPARE(tray.data(NotifySettingsRole::AnyChannelOn).toBool(), false);
    QCOMPARE(m_page->model()->index(0, 0).data(NotifySettingsRole::AnyChannelOn).toBool(), true);
    QVERIFY(!tray.data(Qt::DisplayRole).isValid());
    QVERIFY(!m_page->model()->data(QModelIndex(), NotifySettingsRole::Text).isValid());
    QVERIFY(!m_page->model()->setData(QModelIndex(), 0, NotifySettingsRole::TrayCheck));
    // The description is drawn in the accent colour once a flag is set.
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    QCOMPARE(m_page->delegate()->highlightedTextColor(), skin->getColor(QStringLiteral("[action_blue]")));
    QCOMPARE(m_page->delegate()->textColor(), skin->getColor(QStringLiteral("[text]")));
}

void TestPageNotifications::clickOnTrayPopupStoresBothBitsAndGatesThePopup()
{
    // Row 0 starts with tray off, so this message must not reach the presenter; the same call
    // after the click must.
    m_controller->showNotification(NotificationType::NewMessage);
    QCOMPARE(m_newMessages, 0);
    FooterJournal footer(m_page);
    QTest::mouseClick(m_page->view()->viewport(), Qt::LeftButton, Qt::NoModifier, center(0, 1));
    QCOMPARE(m_page->model()->index(0, 1).data(NotifySettingsRole::TrayCheck).toInt(), 0);
    // Bit 0 is the tray pop-up, bit 1 the e-mail. The click changed only the tray flag, yet both
    // are stored: e-mail keeps its default, on.
    QBitArray bits(2);
    bits.setBit(0, true);
    bits.setBit(1, true);
    QCOMPARE(stored(17).toBitArray(), bits);
    QCOMPARE(footer.journal, (QStringList{"saving", "saved"}));
    QVERIFY(m_container->footer()->isSavingShown() || m_container->footer()->isSavedShown());
    m_controller->showNotification(NotificationType::NewMessage);
    QCOMPARE(m_newMessages, 1);
}

void TestPageNotifications::releaseOverAnotherCellOrDescriptionStoresNothing()
{
    FooterJournal footer(m_page);
    QWidget* viewport = m_page->view()->viewport();
    // Press and release must meet in the same check cell: here they differ in the row, further
    // down in the column, and the click in column 0 hits no check cell.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, center(2, 1));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, center(3, 1));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, center(4, 0));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, center(5, 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, center(5, 1));
    // Rows 2 to 5 share the defaults tray on and e-mail off, so 0 and 2 fit them all. Their keys,
    // 19 to 22, must still be missing.
    for (int row = 2; row <= 5; ++row) {
        QCOMPARE(m_page->model()->index(row, 1).data(NotifySettingsRole::TrayCheck).toInt(), 0);
        QCOMPARE(m_page->model()->index(row, 2).data(NotifySettingsRole::EmailCheck).toInt(), 2);
        QVERIFY(!stored(17 + row).isValid());
    }
    QVERIFY(footer.journal.isEmpty());
}

void TestPageNotifications::doubleClickStoresWhatTheRowShows()
{
    QWidget* viewport = m_page->view()->viewport();
    const QPoint cell = center(6, 2);
    // How often a double click toggles the cell is left open. What counts is that the shown value,
    // the stored bit and the controller's flag agree at the end.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cell);
    const int shown = m_page->model()->index(6, 2).data(NotifySettingsRole::EmailCheck).toInt();
    const QBitArray bits = stored(23).toBitArray();
    // With nothing stored the array would be empty; testBit(1) needs both bits to be there, so the
    // size comes first.
    QCOMPARE(bits.size(), 2);
    QCOMPARE(bits.testBit(1), shown == 0);
    QCOMPARE(m_controller->m_notificationSettings.value(23).email, shown == 0);
}

void TestPageNotifications::restoreDefaultsPutsEveryRowBack()
{
    // Both cells are on by default, so the clicks turn off the tray flag of key 18 and the e-mail
    // flag of key 28.
    QTest::mouseClick(m_page->view()->viewport(), Qt::LeftButton, Qt::NoModifier, center(1, 1));
    QTest::mouseClick(m_page->view()->viewport(), Qt::LeftButton, Qt::NoModifier, center(11, 2));
    QVERIFY(stored(18).isValid());
    // Created after the clicks, it holds only the signals of the restore: one pair, although two
    // rows change.
    FooterJournal footer(m_page);
    QTest::mouseClick(m_container->footer()->restoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(footer.journal, (QStringList{"saving", "saved"}));
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(m_page->model()->index(row, 1).data(NotifySettingsRole::TrayCheck).toInt(), kDefaults[row].tray ? 0 : 2);
        QCOMPARE(m_page->model()->index(row, 2).data(NotifySettingsRole::EmailCheck).toInt(), kDefaults[row].email ? 0 : 2);
        // Restoring removes the stored values instead of writing the defaults over them.
        QVERIFY(!stored(17 + row).isValid());
    }
}

void TestPageNotifications::leavingTheRowsClearsTheHoveredCell()
{
    QWidget* viewport = m_page->view()->viewport();
    const QModelIndex cell = m_page->model()->index(3, 2);
    sendMouse(viewport, QEvent::MouseMove, center(3, 2), Qt::NoButton, Qt::NoButton);
    QCOMPARE(cell.data(model_roles::MouseStateRole).toInt(), 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QCOMPARE(cell.data(model_roles::MouseStateRole).toInt(), 0);

    // Into the empty part below the rows.
    sendMouse(viewport, QEvent::MouseMove, center(3, 2), Qt::NoButton, Qt::NoButton);
    // The cell is hovered again first, or the final 0 would prove nothing. The view then grows far
    // enough to leave room without a row under the pointer.
    const QRect last = m_page->view()->visualRect(m_page->model()->index(11, 2));
    m_page->view()->setFixedHeight(m_page->view()->height() + last.bottom() + 40);
    // The new height may reach the viewport only through the event loop, hence the wait. The point
    // 10 pixels below the last row then lies within the 20 pixels waited for.
    QTRY_VERIFY(viewport->height() > last.bottom() + 20);
    sendMouse(viewport, QEvent::MouseMove, QPoint(last.center().x(), last.bottom() + 10), Qt::NoButton, Qt::NoButton);
    QCOMPARE(cell.data(model_roles::MouseStateRole).toInt(), 0);
}

void TestPageNotifications::languageChangeRetitlesColumnsAndRows()
{
    TestTranslator translator;
    // Column titles are looked up in the context of the model, row texts in that of the
    // controller; a translation under the wrong context would not be found.
    translator.add("NotifySettingsModel", "By email", QStringLiteral("Per Mail"));
    translator.add("NotificationStatesController", "Backup failed", QStringLiteral("Sicherung fehlgeschlagen"));
    translator.install();
    QCOMPARE(m_page->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Per Mail"));
    QCOMPARE(m_page->model()->index(4, 0).data(NotifySettingsRole::Text).toString(),
             QStringLiteral("Sicherung fehlgeschlagen"));
    // Takes the translator out again; the English text comes back, so the model does not hold on
    // to the text of an earlier language.
    translator.install(false);
    QCOMPARE(m_page->model()->index(4, 0).data(NotifySettingsRole::Text).toString(), QStringLiteral("Backup failed"));
}

ORV_GUI_TEST_MAIN(TestPageNotifications)
#include "tst_pagenotifications.moc"
