#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "../tray/fakesystrayicon.h"
#include "generalsettingstestaccess.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/settings/gensettingsdelegate.h"
#include "gui/settings/pageabout.h"
#include "gui/settings/pagegeneralsettings.h"
#include "gui/settings/settingsfooter.h"
#include "gui/settings/settingswindow.h"
#include "gui/skin/skinmanager.h"
#include "gui/tray/orvtray.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "recordingpages.h"
#include "account/useraccount.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

const QStringList kSchemes = {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"),
                              QStringLiteral("javascript"), QStringLiteral("orvtest")};
const QList<int> kFullViews = {51, 52, 53, 54, 56, 110};

// Takes what the desktop opener is given, for every scheme of the tables, while it lives.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

QAbstractButton* navButton(SettingsWindow* window, int id)
{
    return window->viewsStack()->navBar()->button(id);
}

QLabel* label(QWidget* parent, const char* name)
{
    return parent->findChild<QLabel*>(QLatin1String(name));
}

// Fires the footer's pending switch to "Changes Saved" now, as if its second had passed.
void fireSavedTimer(SettingsFooter* footer)
{
    auto* timer = footer->findChild<QTimer*>(QStringLiteral("m_savedTimer"));
    QVERIFY(timer);
    if (timer->isActive()) {
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
}

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void barHoldsTheViewsInOrderWithHelpAndAboutAtTheRight();
    void showAndHideActivateAndDeactivateTheCurrentPage();
    void closingEmitsWindowClosedOnce();
    void resetViewsReturnsToAccountAndResetsOnlyTheViewsPages();
    void mainWindowButtonsOpenTheWindow();
    void wizardVariantHoldsOneSettingsViewAndEndsWithExec();
    void subpagesSwitchActivationAndRestoreDefaultsReachTheCurrentOne();
    void nullSubpageAddsNothing();
    void footerShowsSavedASecondAfterSavingAndResetCancelsIt();
    void helpAndAboutLinksOpenOnlyWebAddresses_data();
    void helpAndAboutLinksOpenOnlyWebAddresses();
    void aboutShowsVersionAndEscapedLicenceOnceLinksArrive();
    void delegatePaintsAccentAndArrowOnlyOnTheSelectedRow();
    void textsFollowTheLanguage();

private:
    SettingsWindow* makeWindow();
    // A recording page in each of the six views, made current.
    void addRecordingPages(SettingsWindow* window);

    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    SettingsManager* m_settings = nullptr;
    std::unique_ptr<SettingsWindow> m_window;
    QStringList m_journal;
};

void TestSettingsWindow::init()
{
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    m_journal.clear();
}

void TestSettingsWindow::cleanup()
{
    m_window.reset();
    m_recorder.reset();
    m_look.clear();
}

SettingsWindow* TestSettingsWindow::makeWindow()
{
    m_window = std::make_unique<SettingsWindow>(nullptr, 0);
    return m_window.get();
}

void TestSettingsWindow::addRecordingPages(SettingsWindow* window)
{
    // A recording page in every view, current there; the general and about views keep their own
    // page current.
    for (int viewId : kFullViews) {
        IOrvView* view = window->viewsStack()->view(viewId);
        QVERIFY(view);
        auto* page = new RecordingPage(1000 + viewId, &m_journal);
        view->addPage(page, QByteArray(), OrvTrString(), QString());
        if (!view->currentPage() || (viewId != 52 && viewId != 110))
            view->showInitialPage(page->pageId());
    }
}

void TestSettingsWindow::barHoldsTheViewsInOrderWithHelpAndAboutAtTheRight()
{
    SettingsWindow* w = makeWindow();
    QCOMPARE(w->trackingName(), QStringLiteral("SettingsWindow"));
    const QMargins shadow = w->shadowMargins();
    QCOMPARE(w->size().shrunkBy(shadow), QSize(650, 550));
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 51);
    QVERIFY(!w->isVisible());
    QVERIFY(navButton(w, 51)->isChecked());
    QVERIFY(!navButton(w, 55));
    QVERIFY(!w->viewsStack()->view(55));
    QVERIFY(m_recorder->events().isEmpty());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    const QList<int> order = {51, 52, 53, 54, 56, 61, 110};
    const QStringList titles = {"Account", "General", "Backup", "Restore", "Network", "Help", "About"};
    for (int i = 0; i < order.size(); ++i) {
        QAbstractButton* button = navButton(w, order.at(i));
        QVERIFY2(button, qPrintable(QString::number(order.at(i))));
        QCOMPARE(button->text(), titles.at(i));
        if (i > 0)
            QVERIFY(button->x() > navButton(w, order.at(i - 1))->x());
    }
    // The spacer sits between Network and Help; About ends the bar.
    QAbstractButton* network = navButton(w, 56);
    QAbstractButton* help = navButton(w, 61);
    QAbstractButton* about = navButton(w, 110);
    QVERIFY(help->x() - (network->x() + network->width()) > help->width());
    QVERIFY(w->viewsStack()->navBar()->width() - (about->x() + about->width()) < about->width());
}

void TestSettingsWindow::showAndHideActivateAndDeactivateTheCurrentPage()
{
    SettingsWindow* w = makeWindow();
    addRecordingPages(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Only activateAndShow() activates.
    QCOMPARE(m_journal, QStringList());
    w->hide();
    QCOMPARE(m_journal, QStringList{"-1051"});
    m_journal.clear();
    w->activateAndShow();
    QVERIFY(w->isVisible());
    QCOMPARE(m_journal, QStringList{"+1051"});
    m_journal.clear();
    QTest::mouseClick(navButton(w, 53), Qt::LeftButton);
    QCOMPARE(m_journal, (QStringList{"-1051", "+1053"}));
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 53);
    m_journal.clear();
    w->hide();
    QCOMPARE(m_journal, QStringList{"-1053"});
}

void TestSettingsWindow::closingEmitsWindowClosedOnce()
{
    SettingsWindow* w = makeWindow();
    QSignalSpy closed(w, &SettingsWindow::windowClosed);
    w->activateAndShow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!w->isVisible());
    // The window lives on and opens again.
    w->activateAndShow();
    QVERIFY(w->isVisible());
    QCOMPARE(closed.count(), 1);
}

void TestSettingsWindow::resetViewsReturnsToAccountAndResetsOnlyTheViewsPages()
{
    SettingsWindow* w = makeWindow();
    auto* general = qobject_cast<PageGeneralSettings*>(w->viewsStack()->view(52)->page(PageId::GeneralSettings));
    QVERIFY(general);
    GeneralSettingsTestAccess::addSubpage(general, OrvTrString("First", "Test"), new RecordingSubpage(7, &m_journal));
    addRecordingPages(w);
    w->activateAndShow();
    w->showView(110, 111);
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 110);
    m_journal.clear();
    m_recorder->clear();

    w->resetViews();
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 51);
    QVERIFY(navButton(w, 51)->isChecked());
    QStringList resets = m_journal.filter(QStringLiteral("reset"));
    resets.sort();
    QCOMPARE(resets, (QStringList{"reset 1051", "reset 1052", "reset 1053", "reset 1054", "reset 1056", "reset 1110"}));
    QVERIFY(m_recorder->find(QStringLiteral("ViewAccount"), QStringLiteral("Shown")).isEmpty());
}

void TestSettingsWindow::mainWindowButtonsOpenTheWindow()
{
    SettingsWindow* w = makeWindow();
    addRecordingPages(w);
    m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    // A status bar shows the tray icon: the main window's close leaves the application running.
    m_look.install(new OrvTray(new FakeSysTrayIcon, nullptr));
    OrvDeskCoreTestAccess::slotOf<SettingsWindow>() = w;
    MainWindow main;
    main.setupWindow();
    m_journal.clear();

    emit main.viewsStack()->actionBtnClicked(NavActionId::Settings);
    QVERIFY(w->isVisible());
    QCOMPARE(m_journal, QStringList{"+1051"});
    // Already open: raised only.
    emit main.viewsStack()->actionBtnClicked(NavActionId::Settings);
    QCOMPARE(m_journal, QStringList{"+1051"});
    w->hide();
    m_journal.clear();
    m_recorder->clear();

    emit main.viewsStack()->actionBtnClicked(NavActionId::About);
    QVERIFY(w->isVisible());
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 110);
    QVERIFY(navButton(w, 110)->isChecked());

    // The main window's close button closes the settings window with it.
    QSignalSpy closed(w, &SettingsWindow::windowClosed);
    auto* close = main.findChild<QPushButton*>(QStringLiteral("m_btnClose"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(closed.count(), 1);
    OrvDeskCoreTestAccess::slotOf<SettingsWindow>() = nullptr;
}

void TestSettingsWindow::wizardVariantHoldsOneSettingsViewAndEndsWithExec()
{
    QWidget parent;
    QPointer<SettingsWindow> w = new SettingsWindow(&parent, SettingsWindow::WizardContent);
    QVERIFY(navButton(w, 61));
    QVERIFY(navButton(w, 190));
    QCOMPARE(navButton(w, 190)->text(), QStringLiteral("Settings"));
    QVERIFY(!navButton(w, 51) && !w->viewsStack()->view(51));
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 190);
    QCOMPARE(w->viewsStack()->currentView()->currentPage()->pageId(), 191);
    bool wasModal = false;
    QTimer::singleShot(0, w, [&] {
        wasModal = QApplication::activeModalWidget() == w || w->isModal();
        w->close();
    });
    w->exec();
    QVERIFY(wasModal);
    delete w;
    QVERIFY(w.isNull());
}

void TestSettingsWindow::subpagesSwitchActivationAndRestoreDefaultsReachTheCurrentOne()
{
    SettingsWindow* w = makeWindow();
    auto* general = qobject_cast<PageGeneralSettings*>(w->viewsStack()->view(52)->page(PageId::GeneralSettings));
    auto* first = new RecordingSubpage(7, &m_journal);
    auto* second = new RecordingSubpage(8, &m_journal);
    GeneralSettingsTestAccess::removeSubpages(general);
    GeneralSettingsTestAccess::addSubpage(general, OrvTrString("First", "Test"), first);
    GeneralSettingsTestAccess::addSubpage(general, OrvTrString("Second", "Test"), second);
    QCOMPARE(general->subnavigation()->count(), 2);
    QCOMPARE(general->subnavigation()->currentRow(), 0);
    QCOMPARE(general->subnavigation()->item(1)->text(), QStringLiteral("Second"));
    QCOMPARE(general->currentSubpage(), first);
    QVERIFY(m_journal.isEmpty());
    QVERIFY(m_recorder->events().isEmpty());

    w->activateAndShow();
    QTest::mouseClick(navButton(w, 52), Qt::LeftButton);
    QCOMPARE(m_journal, QStringList{"+7"});
    m_journal.clear();
    m_recorder->clear();
    general->subnavigation()->setCurrentRow(1);
    QCOMPARE(m_journal, (QStringList{"-7", "+8"}));
    QCOMPARE(m_recorder->find(QStringLiteral("Subpage8"), QStringLiteral("Shown")).size(), 1);

    m_journal.clear();
    QTest::mouseClick(general->footer()->restoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(m_journal, QStringList{"defaults 8"});
    QCOMPARE(m_recorder->find(QStringLiteral("Subpage8"), QStringLiteral("Restore Default Settings button clicked.")).size(), 1);

    // The sub-page's footer signals drive the page's footer.
    SettingsFooter* footer = general->footer();
    emit second->footerSaving();
    QVERIFY(footer->isSavingShown());
    emit second->footerChangesSaved();
    fireSavedTimer(footer);
    QVERIFY(footer->isSavedShown());
    emit second->footerReset();
    QVERIFY(!footer->isSavedShown() && !footer->isSavingShown());

    // Leaving the view deactivates the current sub-page only; sign-out resets no sub-page.
    m_journal.clear();
    QTest::mouseClick(navButton(w, 51), Qt::LeftButton);
    QCOMPARE(m_journal, QStringList{"-8"});
    m_journal.clear();
    w->resetViews();
    QVERIFY(m_journal.filter(QStringLiteral("reset")).isEmpty());
    // The row stays selected across the reset and a new opening.
    QCOMPARE(general->subnavigation()->currentRow(), 1);
}

void TestSettingsWindow::nullSubpageAddsNothing()
{
    PageGeneralSettings page;
    GeneralSettingsTestAccess::removeSubpages(&page);
    GeneralSettingsTestAccess::addSubpage(&page, OrvTrString("None", "Test"), nullptr);
    QCOMPARE(page.subnavigation()->count(), 0);
    QVERIFY(!page.currentSubpage());
    page.activate();
    page.deactivate();
    emit page.footer()->restoreDefaultSettings();
    QCOMPARE(page.pageId(), 61);
    QVERIFY(!page.isNavigable());
}

void TestSettingsWindow::footerShowsSavedASecondAfterSavingAndResetCancelsIt()
{
    SettingsFooter footer;
    footer.show();
    auto* timer = footer.findChild<QTimer*>(QStringLiteral("m_savedTimer"));
    QVERIFY(!footer.isSavingShown() && !footer.isSavedShown());
    QCOMPARE(footer.restoreDefaultsButton()->text(), QStringLiteral("Restore Displayed Settings to Default"));
    QSignalSpy restore(&footer, &SettingsFooter::restoreDefaultSettings);
    QTest::mouseClick(footer.restoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(restore.count(), 1);

    // Saved about a second after the store, whatever the store took.
    footer.saving();
    footer.changesSaved();
    QVERIFY(footer.isSavingShown() && !footer.isSavedShown());
    QCOMPARE(footer.savingLabel()->text(), QStringLiteral("Saving Changes..."));
    QVERIFY(timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);
    fireSavedTimer(&footer);
    QVERIFY(!footer.isSavingShown() && footer.isSavedShown());
    QCOMPARE(footer.savedLabel()->text(), QStringLiteral("Changes Saved"));

    // A reset within the second: blank, and nothing shows later.
    footer.saving();
    footer.changesSaved();
    footer.reset();
    QVERIFY(!timer->isActive());
    QVERIFY(!footer.isSavingShown() && !footer.isSavedShown());

    // Several confirmations end saved once, a second after the last.
    int shown = 0;
    connect(timer, &QTimer::timeout, &footer, [&] { ++shown; });
    footer.saving();
    footer.changesSaved();
    footer.changesSaved();
    footer.changesSaved();
    QTRY_VERIFY_WITH_TIMEOUT(footer.isSavedShown(), 5000);
    QCOMPARE(shown, 1);
    QVERIFY(!timer->isActive());
}

void TestSettingsWindow::helpAndAboutLinksOpenOnlyWebAddresses_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("missing") << false << QString() << false;
    QTest::newRow("empty") << true << QString() << false;
    QTest::newRow("https") << true << "https://help.orvane.test/guide?topic=1" << true;
    QTest::newRow("http") << true << "http://help.orvane.test/" << true;
    QTest::newRow("file") << true << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << true << "javascript:alert(1)" << false;
    QTest::newRow("own scheme") << true << "orvtest://x" << false;
}

void TestSettingsWindow::helpAndAboutLinksOpenOnlyWebAddresses()
{
    QFETCH(bool, stored);
    QFETCH(QString, link);
    QFETCH(bool, opened);
    SettingsWindow* w = makeWindow();
    w->showView(110, 111);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* about = w->findChild<PageAbout*>();
    QVERIFY(about);

    // The about page's five links by label, with their link ids.
    const QList<QPair<const char*, BackendLink>> links = {{"m_lblSupportLink", BackendLink::SupportLink},
                                                          {"m_lblTermsOfServiceLink", BackendLink::EulaLink},
                                                          {"m_lblPrivacyPolicyLink", BackendLink::PrivacyPolicyLink},
                                                          {"m_lblSpecialDiscountTerms", BackendLink::SpecialDiscountTerms},
                                                          {"m_lblOrvaneLink", BackendLink::OrvaneComPage}};
    QMap<int, QString> table;
    if (stored) {
        table.insert(int(BackendLink::HelpLink), link);
        for (const auto& entry : links)
            table.insert(int(entry.second), link);
    }
    m_settings->setBackendLinks(table);

    UrlRecorder opener;
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, "Not valid url");
    QTest::mouseClick(navButton(w, 61), Qt::LeftButton);
    QCOMPARE(opener.urls.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(opener.urls.first(), QUrl(link));
    // Help switches no view.
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 110);

    opener.urls.clear();
    for (const auto& entry : links) {
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Not valid url for id %1").arg(int(entry.second))));
        emit label(about, entry.first)->linkActivated(QStringLiteral("#"));
    }
    QCOMPARE(opener.urls.size(), opened ? links.size() : 0);
    for (const QUrl& url : qAsConst(opener.urls))
        QCOMPARE(url, QUrl(link));
}

void TestSettingsWindow::aboutShowsVersionAndEscapedLicenceOnceLinksArrive()
{
    SettingsWindow* w = makeWindow();
    auto* about = qobject_cast<PageAbout*>(w->viewsStack()->view(110)->page(PageId::About));
    QVERIFY(about);
    QCOMPARE(about->trackingName(), QStringLiteral("PageAbout"));
    QCOMPARE(label(about, "m_lblAppName")->text(), QStringLiteral("Orvane Backup"));
    QCOMPARE(label(about, "m_lblAppVersion")->text(), QStringLiteral("Version 1.0.1.31"));
    QLabel* licence = label(about, "m_lblLicenseLink");
    QVERIFY(licence->text().isEmpty());

    // An address with markup in it shows as text, in the accent colour.
    const QString address = QStringLiteral("https://orvane.test/licence?a=1&b=<i>2</i>");
    m_settings->setBackendLinks({{int(BackendLink::LicenceLink), address}});
    QVERIFY(licence->text().isEmpty());
    w->activateAndShow();
    w->showView(110, 111);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString accent = OrvDeskCore::instance()->getSkinManager()->getColor(QStringLiteral("[action_blue]")).name();
    QVERIFY(!accent.isEmpty());
    QVERIFY(licence->text().contains(QStringLiteral("color:%1").arg(accent)));
    QTextDocument doc;
    doc.setHtml(licence->text());
    QCOMPARE(doc.toPlainText(), address);
    QVERIFY(!licence->text().contains(QStringLiteral("<i>")));

    UrlRecorder opener;
    emit licence->linkActivated(QStringLiteral("#"));
    QCOMPARE(opener.urls, QList<QUrl>{QUrl(address, QUrl::TolerantMode)});
}

void TestSettingsWindow::delegatePaintsAccentAndArrowOnlyOnTheSelectedRow()
{
    QListWidget list;
    GenSettingsDelegate delegate;
    const QColor accent = delegate.accentColor();
    QVERIFY(accent.isValid());
    QCOMPARE(delegate.selectedTextColor(), QColor(Qt::white));
    list.setItemDelegate(&delegate);
    QIcon icon;
    icon.addFile(QStringLiteral(":/settings/gear_blue_22_22.svg"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/settings/gear_white_22_22.svg"), QSize(), QIcon::Selected, QIcon::Off);
    list.addItem(new QListWidgetItem(icon, QStringLiteral("Updates and Startup")));
    const QModelIndex index = list.model()->index(0, 0);
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), index).height(), 40);

    auto paint = [&](bool selected) {
        QImage image(210, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = image.rect();
        option.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
        delegate.paint(&painter, option, index);
        return image;
    };
    const QImage selected = paint(true);
    const QImage plain = paint(false);
    // Accent fill where nothing else is drawn; white in the arrow's place near the right end.
    QCOMPARE(selected.pixelColor(2, 2), accent);
    bool arrow = false;
    for (int x = 210 - 30; x < 210 - 8 && !arrow; ++x)
        arrow = selected.pixelColor(x, 20).lightness() > 200;
    QVERIFY(arrow);
    QCOMPARE(plain.pixelColor(2, 2).alpha(), 0);
    for (int x = 210 - 30; x < 210; ++x)
        QCOMPARE(plain.pixelColor(x, 20).alpha(), 0);

    // An invalid index paints nothing.
    QImage none(210, 40, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    {
        QPainter painter(&none);
        QStyleOptionViewItem option;
        option.rect = none.rect();
        option.state = QStyle::State_Selected;
        delegate.paint(&painter, option, QModelIndex());
    }
    QImage blank(210, 40, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QCOMPARE(none, blank);

    // Without the skin's colours both are invalid, and a row still paints.
    SkinManager*& skin = OrvDeskCoreTestAccess::slotOf<SkinManager>();
    SkinManager* saved = skin;
    skin = nullptr;
    GenSettingsDelegate bare;
    skin = saved;
    QVERIFY(!bare.accentColor().isValid());
    QVERIFY(!bare.selectedTextColor().isValid());
    QPainter painter(&none);
    QStyleOptionViewItem option;
    option.rect = none.rect();
    option.state = QStyle::State_Selected;
    bare.paint(&painter, option, index);
}

void TestSettingsWindow::textsFollowTheLanguage()
{
    SettingsWindow* w = makeWindow();
    auto* general = qobject_cast<PageGeneralSettings*>(w->viewsStack()->view(52)->page(PageId::GeneralSettings));
    TestTranslator translator;
    translator.add("SettingsWindow", "About", QStringLiteral("Info"));
    translator.add("SettingsWindow", "Orvane Backup - Settings", QStringLiteral("Einstellungen"));
    translator.add("PageGeneralSettings", "Updates and Startup", QStringLiteral("Start"));
    translator.add("SettingsFooterClass", "Changes Saved", QStringLiteral("Gespeichert"));
    translator.add("PageAbout", "Version %1", QStringLiteral("Fassung %1"));
    translator.add("PageAbout", "Support", QStringLiteral("Hilfe"));
    translator.install();
    QCOMPARE(navButton(w, 110)->text(), QStringLiteral("Info"));
    QCOMPARE(w->titleText(), QStringLiteral("Einstellungen"));
    QCOMPARE(general->subnavigation()->item(0)->text(), QStringLiteral("Start"));
    QCOMPARE(general->footer()->savedLabel()->text(), QStringLiteral("Gespeichert"));
    auto* about = w->findChild<PageAbout*>();
    QCOMPARE(label(about, "m_lblAppVersion")->text(), QStringLiteral("Fassung 1.0.1.31"));
    QVERIFY(label(about, "m_lblSupportLink")->text().contains(QStringLiteral(">Hilfe<")));
    QCOMPARE(label(about, "m_lblAppName")->text(), QStringLiteral("Orvane Backup"));
    translator.install(false);
    QCOMPARE(navButton(w, 110)->text(), QStringLiteral("About"));
}

ORV_GUI_TEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
