/*
 * Tests the info bar with its usage bar, space button and user menu, plus the state handler
 * registry and the page header. RecordingIpc plays the service: its feed methods emit results that
 * the account takes in and the info bar shows. For signing out, RecordingIpc and WizardWatcher
 * write into one shared SignOutLog, so the order of the steps can be compared as a list. init()
 * sets up the account, the registry and the states holder anew for each test, before an InfoBar is
 * created, because the bar registers its state area while it is constructed.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

#include "account/useraccount.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/infobar.h"
#include "gui/orvwidgets/infobar/orvusagebar.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/infobar/spacebutton.h"
#include "gui/orvwidgets/orvnavbar/arrowbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmenu.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "logcapture.h"
#include "states/statesmanagersholder.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// Typed as quint64 so that products such as 1000 * GiB are computed in 64 bits.
constexpr quint64 GiB = quint64(1) << 30;

// Records each sign-out step with what the other steps had done by then.
class SignOutLog
{
public:
    QStringList steps;
};

// Overrides logout() so that signing out leaves a line in the log and nothing is passed on to the
// base class. The log is borrowed and must outlive this object.
class RecordingIpc : public IpcCommunicator
{
public:
    explicit RecordingIpc(SignOutLog* log) : m_log(log) {}
    void logout() override
    {
        // Asks the core at the moment of the call, so the line tells whether the logout comes
        // before or after the account is reset. arg() writes a bool as 1 or 0, which gives
        // "logout, signed in 1".
        const UserAccount* account = OrvDeskCore::instance()->getUserAccount();
        m_log->steps << QStringLiteral("logout, signed in %1").arg(account->isLoggedIn());
    }
    void feedSpace(uint error, quint64 used, quint64 total)
    {
        // The parameters come as used, then total, but the text names total first, hence the
        // swapped arg() calls.
        emit userSpaceResult(error, QStringLiteral("{\"total\": %1, \"used\": %2}").arg(total).arg(used));
    }
    void feedLogin(const QString& email)
    {
        // The address goes into the JSON as it is, so it must hold no quote or backslash.
        const QByteArray payload = QByteArray("{\"authentication\":\"") + email.toUtf8() + "\"}";
        const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.c2ln")
                                .arg(QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding |
                                                                          QByteArray::OmitTrailingEquals)));
        emit loginResult(0, QStringLiteral("{\"jwt\": \"%1\", \"token_type\": \"Bearer\"}").arg(jwt));
    }

private:
    SignOutLog* m_log;
};

// Keeps the InfoBar category alone, in the recorded order, because the wizard records events of
// its own.
QList<TrackedEvent> infoBarEvents(const TrackingRecorder& recorder)
{
    QList<TrackedEvent> ours;
    for (const TrackedEvent& event : recorder.events())
        if (event.category == QLatin1String("InfoBar"))
            ours << event;
    return ours;
}

// Records the wizard's page when it comes up, with the account's and the flag's state then.
class WizardWatcher : public QObject
{
public:
    WizardWatcher(WizardInitial* wizard, SignOutLog* log, TrackingRecorder* recorder)
        : m_wizard(wizard), m_log(log), m_recorder(recorder)
    {
        // As an event filter the watcher sees the show event before the wizard handles it, so the
        // line records the state at that very moment.
        wizard->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_wizard && event->type() == QEvent::Show) {
            const UserAccount* account = OrvDeskCore::instance()->getUserAccount();
            m_log->steps << QStringLiteral("page %1, signed in %2, flag %3, tracked %4")
                                .arg(m_wizard->currentPage())
                                .arg(account->isLoggedIn())
                                .arg(m_wizard->m_startupDone)
                                .arg(infoBarEvents(*m_recorder).size());
        }
        // False lets the event go on; true would swallow it and the wizard would not get its show
        // event.
        return false;
    }

private:
    WizardInitial* m_wizard;
    SignOutLog* m_log;
    TrackingRecorder* m_recorder;
};

QString sizeText(quint64 bytes)
{
    return OrvDeskCore::instance()->getLanguageManager()->sizeToString(bytes, false);
}

} // namespace

class TestInfoBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_log.install(); }
    void init();
    void cleanup() { m_look.clear(); }

    void registersItsStateAreaAsMainWindowHandler();
    void registryRecordsOnlyWindowTypes();
    void spaceFigures_data();
    void spaceFigures();
    void spaceErrorChangesNothing();
    void sameSpaceLeftDoesNotRebuild();
    void emailIsShownAsPlainText();
    void userMenuEntries_data();
    void userMenuEntries();
    void menuIsCentredUnderTheArrow();
    void languageChangeRebuildsTexts();
    void usageBarColours_data();
    void usageBarColours();
    void setValuesChainsEstimatedAfterUsage();
    void pageHeaderLook();

private:
    // Waits until the usage bar's animations are over.
    static bool settled(const OrvUsageBar* bar);

    GuiTestLook m_look;
    LogCapture m_log;
    SignOutLog m_steps;
    RecordingIpc* m_ipc = nullptr;
    UserAccount* m_account = nullptr;
    StatesManagersHolder* m_states = nullptr;
    // Held here and not by the look; the states holder gets a bare pointer to it.
    std::unique_ptr<InfoStateHandlerRegistry> m_registry;
};

void TestInfoBar::init()
{
    m_look.installStandardLookWithSkin();
    m_steps.steps.clear();
    m_ipc = new RecordingIpc(&m_steps);
    m_look.install<IpcCommunicator>(m_ipc);
    m_account = m_look.install(new UserAccount(m_ipc, nullptr, nullptr));
    m_registry.reset(new InfoStateHandlerRegistry);
    m_states = m_look.install(new StatesManagersHolder);
    m_states->setInfoStateHandlerRegistry(m_registry.get());
    m_log.clear();
}

bool TestInfoBar::settled(const OrvUsageBar* bar)
{
    // Both must be at rest: in a chained run the estimated animation starts only once usage has
    // finished, so looking at one alone could end the wait too soon.
    return bar->usageAnimation()->state() == QAbstractAnimation::Stopped &&
           bar->estimatedAnimation()->state() == QAbstractAnimation::Stopped;
}

void TestInfoBar::registersItsStateAreaAsMainWindowHandler()
{
    InfoBar bar;
    const auto handlers = m_registry->handlers();
    QCOMPARE(handlers.size(), 1);
    QCOMPARE(handlers.at(0).first, 1);
    QCOMPARE(handlers.at(0).second.data(), bar.infoStateLayout());
    QCOMPARE(bar.infoStateLayout()->stackingMode(), QStackedLayout::StackAll);
}

void TestInfoBar::registryRecordsOnlyWindowTypes()
{
    InfoStateHandlerRegistry registry;
    // On the heap, so that main can be deleted below while the registry still lists it.
    auto* tray = new QStackedLayout;
    auto* main = new QStackedLayout;
    QStackedLayout other;
    // Types 2 and -1 lie outside the accepted 0 and 1 and must be dropped, so two entries remain
    // of the four calls.
    registry.addHandler(2, &other);
    registry.addHandler(-1, &other);
    registry.addHandler(0, tray);
    registry.addHandler(1, main);
    const auto handlers = registry.handlers();
    QCOMPARE(handlers.size(), 2);
    QCOMPARE(handlers.at(0).first, 0);
    QCOMPARE(handlers.at(0).second.data(), tray);
    QCOMPARE(handlers.at(1).first, 1);
    // An area gone since reads null instead of dangling.
    delete main;
    QVERIFY(registry.handlers().at(1).second.isNull());
    delete tray;
}

void TestInfoBar::spaceFigures_data()
{
    QTest::addColumn<quint64>("used");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("high");
    QTest::addColumn<quint64>("left");

    QTest::newRow("no total") << quint64(0) << quint64(0) << 0 << false << quint64(0);
    // The percentage is cut off, not rounded: 849 / 1000 is 84.9 and shows as 84. It also stays
    // under the limit of 85, so the colour is still blue.
    QTest::newRow("84.9 %") << quint64(849) * GiB << quint64(1000) * GiB << 84 << false << quint64(151) * GiB;
    QTest::newRow("85.0 %") << quint64(85) * GiB << quint64(100) * GiB << 85 << true << quint64(15) * GiB;
    // Rounding would show 100 here although one byte is left.
    QTest::newRow("99.99 %") << quint64(9999) << quint64(10000) << 99 << true << quint64(1);
    // An over-quota account has nothing left, not a wrapped-around amount.
    QTest::newRow("used above total") << quint64(120) * GiB << quint64(100) * GiB << 120 << true << quint64(0);
}

void TestInfoBar::spaceFigures()
{
    QFETCH(quint64, used);
    QFETCH(quint64, total);
    QFETCH(int, percent);
    QFETCH(bool, high);
    QFETCH(quint64, left);

    InfoBar bar;
    // The bar must exist before the result is fed. Its labels change at once, while the usage bar
    // moves by animation and is checked after it has settled.
    m_ipc->feedSpace(0, used, total);
    QCOMPARE(bar.usedOfTotalLabel()->text(), QStringLiteral("%1 of %2").arg(sizeText(used), sizeText(total)));
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const QColor colour = skin->getColor(high ? "[header_red]" : "[header_blue]");
    QCOMPARE(bar.usageBar()->usageColor(), colour);
    const QString percentText = bar.usagePercentLabel()->text();
    QVERIFY2(percentText.contains(QStringLiteral("color:%1;").arg(colour.name())), qPrintable(percentText));
    QVERIFY2(percentText.contains(QStringLiteral("<body>%1%</body>").arg(percent)), qPrintable(percentText));
    QCOMPARE(bar.spaceButton()->spaceLeft(), sizeText(left));
    QVERIFY(bar.spaceButton()->label()->text().contains(sizeText(left)));
    // This fixed text is a check that does not go through sizeText(), which supplies the expected
    // value above.
    if (used > total)
        QCOMPARE(bar.spaceButton()->spaceLeft(), QStringLiteral("0 bytes"));
    QTRY_VERIFY(settled(bar.usageBar()));
    // A total of zero must give 0.0; the division would be 0 / 0, which is not a number.
    const double expected = total == 0 ? 0.0 : double(used) / double(total) * 100.0;
    QCOMPARE(bar.usageBar()->usage(), expected);
}

void TestInfoBar::spaceErrorChangesNothing()
{
    InfoBar bar;
    m_ipc->feedSpace(0, 85 * GiB, 100 * GiB);
    QCOMPARE(bar.usedOfTotalLabel()->text(), QStringLiteral("85 GB of 100 GB"));
    QVERIFY(bar.usagePercentLabel()->text().contains(QStringLiteral("85%")));
    const QString percent = bar.usagePercentLabel()->text();
    const QString left = bar.spaceButton()->spaceLeft();
    m_log.clear();

    // The account keeps its figures on an error; the bar must not show them anew either.
    m_ipc->feedSpace(7, 1, 2);
    // Taken as valid, 1 of 2 would have shown 50 %, so a reaction to the failed result could not
    // go unnoticed.
    QCOMPARE(m_log.warnings(), QStringList{QStringLiteral("TODO: Do we have to handle the user space error here?")});
    QCOMPARE(bar.usedOfTotalLabel()->text(), QStringLiteral("85 GB of 100 GB"));
    QCOMPARE(bar.usagePercentLabel()->text(), percent);
    QCOMPARE(bar.spaceButton()->spaceLeft(), left);
}

void TestInfoBar::sameSpaceLeftDoesNotRebuild()
{
    SpaceButton button;
    button.resize(85, 70);
    button.setSpaceLeft(QStringLiteral("15 GB"));
    const QString built = button.label()->text();
    QVERIFY(built.contains(QStringLiteral("Space Left")));
    QVERIFY(built.contains(QStringLiteral("15 GB")));
    QCOMPARE(button.label()->geometry(), QRect(0, 33, 85, 35));
    // The marker shows whether the label is written again: an equal value must leave it, a new one
    // must replace it.
    button.label()->setText(QStringLiteral("marker"));
    button.setSpaceLeft(QStringLiteral("15 GB"));
    QCOMPARE(button.label()->text(), QStringLiteral("marker"));
    button.setSpaceLeft(QStringLiteral("14 GB"));
    QVERIFY(button.label()->text().contains(QStringLiteral("14 GB")));
}

void TestInfoBar::emailIsShownAsPlainText()
{
    const QString email = QStringLiteral("<b>x</b>@y.z");
    // The login arrives before the bar exists, so the bar has to get the e-mail from the account.
    // It does so on show: the label is still empty after construction.
    m_ipc->feedLogin(email);
    QCOMPARE(m_account->getUserEmail(), email);
    InfoBar bar;
    QVERIFY(bar.arrowButton()->textLabel()->text().isEmpty());
    bar.show(); // not spontaneous
    QLabel* label = bar.arrowButton()->textLabel();
    QCOMPARE(label->text(), email);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->property("class").toString(), QStringLiteral("infobar_email"));
    QCOMPARE(bar.spaceButton()->property("class").toString(), QStringLiteral("orv_btn space_left"));
    // A spontaneous show (the window coming back) does not read the e-mail again.
    label->setText(QStringLiteral("kept"));
    QShowEvent spontaneous;
    QSpontaneKeyEvent::setSpontaneous(&spontaneous);
    // QObject::event() is public while QWidget narrows it to protected, hence the cast. The call
    // is still virtual and reaches the bar.
    static_cast<QObject*>(&bar)->event(&spontaneous); // sendEvent would clear the flag
    QVERIFY(spontaneous.spontaneous());
    QCOMPARE(label->text(), QStringLiteral("kept"));
}

void TestInfoBar::userMenuEntries_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("action");

    // Sign Out: logout while still signed in, then the core's reset, the flag and the log-in
    // page, and only then the tracking event.
    QTest::newRow("sign out") << int(InfoBar::SignOut)
                              << QStringList{QStringLiteral("logout, signed in 1"),
                                             QStringLiteral("page 122, signed in 0, flag 0, tracked 0")}
                              << QStringLiteral("Sign Out button clicked");
    // An id the bar does not handle must change nothing on the account, but it is still tracked.
    QTest::newRow("another id") << 7 << QStringList() << QStringLiteral("Not Handled button clicked");
}

void TestInfoBar::userMenuEntries()
{
    QFETCH(int, id);
    QFETCH(QStringList, steps);
    QFETCH(QString, action);

    TrackingRecorder recorder(m_look.install(new TrackingManager));
    WizardInitial* wizard = m_look.install(new WizardInitial);
    // Starts at 1 so that "flag 0" in the recorded step proves that the reset came before the
    // page.
    wizard->m_startupDone = 1;
    WizardWatcher watcher(wizard, &m_steps, &recorder);
    // The e-mail comes with the login result and the signed-in flag is set explicitly; both must
    // be in place so that the test can see them go.
    m_ipc->feedLogin(QStringLiteral("me@example.test"));
    m_account->setLoggedIn(true);

    InfoBar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::mousePress(bar.arrowButton(), Qt::LeftButton);
    QVERIFY(bar.userMenuPopup()->isVisible());
    // Emits the menu's signal instead of clicking an entry, so an id without an entry can be tried
    // too. The slots run within the emit, so the results can be compared right after it.
    emit bar.userMenu()->btnClicked(id);

    QCOMPARE(m_steps.steps, steps);
    const bool signedOut = !steps.isEmpty();
    QCOMPARE(m_account->isLoggedIn(), !signedOut);
    QCOMPARE(m_account->getUserEmail().isEmpty(), signedOut);
    QCOMPARE(wizard->isVisible(), signedOut);
    // The wizard tells of its own showing; the bar sends one event.
    const QList<TrackedEvent> ours = infoBarEvents(recorder);
    QCOMPARE(ours.size(), 1);
    const TrackedEvent event = ours.at(0);
    QCOMPARE(event.level, 5);
    QCOMPARE(event.action, action);
    QVERIFY(event.label.isEmpty());
    QVERIFY(!bar.userMenuPopup()->isVisible());
}

void TestInfoBar::menuIsCentredUnderTheArrow()
{
    m_ipc->feedLogin(QStringLiteral("someone.with.a.long.name@example.test"));
    InfoBar bar;
    bar.resize(700, 70);
    bar.move(200, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    TooltipContainer* popup = bar.userMenuPopup();
    QCOMPARE(popup->tooltipType(), 1);
    QVERIFY(popup->placeBelow());
    QCOMPARE(popup->contentWidget(), bar.userMenu());
    // The pop-up keeps inside the main window, which this test has none of.
    popup->setKeepInsideBounds(false);

    QTest::mousePress(bar.arrowButton(), Qt::RightButton);
    QVERIFY(!popup->isVisible());
    QTest::mousePress(bar.arrowButton(), Qt::LeftButton);
    QVERIFY(popup->isVisible());
    ArrowButton* arrow = bar.arrowButton();
    const int right = arrow->mapToGlobal(QPoint(arrow->width() - 1, 0)).x();
    // The pop-up's arrow points at the middle of the arrow image at the button's right end.
    QCOMPARE(popup->arrowPosition(), popup->width() / 2);
    // This is whole-number arithmetic, so 23 / 2 is 11. With a pop-up 200 wide and right at 899, x
    // is 899 - 100 - 11 = 788, and the arrow at position 100 points at 888, 11 pixels left of the
    // button's last pixel.
    QCOMPARE(popup->x(), right - popup->width() / 2 - 23 / 2);
    QCOMPARE(popup->y(), arrow->mapToGlobal(QPoint(0, arrow->height())).y() - 3);
}

void TestInfoBar::languageChangeRebuildsTexts()
{
    InfoBar bar;
    m_ipc->feedSpace(0, 85 * GiB, 100 * GiB);
    QCOMPARE(bar.spaceUsedLabel()->text(), QStringLiteral("Space Used:"));
    TestTranslator translator;
    // The fixed label and the composed figure text are looked up in different contexts, so each
    // needs its own entry.
    translator.add("InfoBarClass", "Space Used:", QStringLiteral("Belegt:"));
    translator.add("InfoBar", "%1 of %2", QStringLiteral("%1 von %2"));
    QApplication::installTranslator(&translator);
    // Qt posts the language change to the widgets, so the new text has to be waited for.
    QTRY_COMPARE(bar.spaceUsedLabel()->text(), QStringLiteral("Belegt:"));
    // The figures were fed only once, so they must still be known when the text is built again.
    QCOMPARE(bar.usedOfTotalLabel()->text(), QStringLiteral("85 GB von 100 GB"));
    QApplication::removeTranslator(&translator);
    QTRY_COMPARE(bar.usedOfTotalLabel()->text(), QStringLiteral("85 GB of 100 GB"));
}

void TestInfoBar::usageBarColours_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("high");
    QTest::newRow("0") << 0.0 << false;
    // The limit itself counts as high: 84.99 is still blue, 85.0 is red.
    QTest::newRow("84.99") << 84.99 << false;
    QTest::newRow("85.0") << 85.0 << true;
    QTest::newRow("100") << 100.0 << true;
}

void TestInfoBar::usageBarColours()
{
    QFETCH(double, percent);
    QFETCH(bool, high);
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    OrvUsageBar bar;
    QCOMPARE(bar.canalColor(), skin->getColor("[usage_canal]"));
    // Passing false means no animation, so the values can be read back at once.
    bar.setUsage(false, percent);
    bar.setEstimated(false, percent);
    QCOMPARE(bar.usage(), percent);
    QCOMPARE(bar.estimated(), percent);
    QCOMPARE(bar.usageColor(), skin->getColor(high ? "[header_red]" : "[header_blue]"));
    QCOMPARE(bar.estimatedColor(), skin->getColor(high ? "[estimate_red]" : "[estimate_blue]"));
    QVERIFY(!bar.isTextVisible());
    QCOMPARE(bar.maximum(), 100);
    // A skin change picks the colours again from the stored values.
    emit skin->skinChanged();
    QCOMPARE(bar.usageColor(), skin->getColor(high ? "[header_red]" : "[header_blue]"));
}

void TestInfoBar::setValuesChainsEstimatedAfterUsage()
{
    OrvUsageBar bar;
    // Usage runs first and the estimated layer waits at 0.0, but its colour is already the red one
    // for its target of 90.
    bar.setValues(true, 30.0, 90.0);
    QVERIFY(bar.isChained());
    QCOMPARE(bar.usageAnimation()->state(), QAbstractAnimation::Running);
    QCOMPARE(bar.estimatedAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(bar.estimated(), 0.0);
    QCOMPARE(bar.estimatedColor(), OrvDeskCore::instance()->getSkinManager()->getColor("[estimate_red]"));
    // The spy must be in place before the event loop runs, or the start could be missed. When it
    // fires, usage must already have reached 30.0.
    QSignalSpy estimatedStarted(bar.estimatedAnimation(), &QAbstractAnimation::stateChanged);
    QTRY_VERIFY(!estimatedStarted.isEmpty());
    QCOMPARE(bar.usage(), 30.0);
    QTRY_COMPARE(bar.estimated(), 90.0);

    // setUsage drops the link: the estimated layer stays where it is.
    bar.setValues(true, 20.0, 50.0);
    // The layer had reached 90.0 above, so 0.0 at the end shows that it was set back to zero and
    // did not run on to 50.
    bar.setUsage(true, 10.0);
    QVERIFY(!bar.isChained());
    QTRY_VERIFY(settled(&bar));
    QCOMPARE(bar.usage(), 10.0);
    QCOMPARE(bar.estimated(), 0.0);

    bar.setValues(false, 40.0, 70.0);
    QCOMPARE(bar.usage(), 40.0);
    QCOMPARE(bar.estimated(), 70.0);
}

void TestInfoBar::pageHeaderLook()
{
    PageHeader header;
    QCOMPARE(header.property("class").toString(), QStringLiteral("header_bg_blue"));
    QCOMPARE(header.minimumHeight(), 53);
    QCOMPARE(header.titleLabel()->property("class").toString(), QStringLiteral("orv_white_text"));
    QCOMPARE(header.titleLabel()->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(header.titleLabel()->font().pixelSize(), 12);
    QCOMPARE(header.mainLayout()->contentsMargins(), QMargins(30, 13, 30, 13));
    QCOMPARE(header.mainLayout()->spacing(), 6);
    // Index 0 means that the title is the first item; indexOf() would give -1 if it were not in
    // the layout.
    QCOMPARE(header.mainLayout()->indexOf(header.titleLabel()), 0);
}

ORV_GUI_TEST_MAIN(TestInfoBar)
#include "tst_infobar.moc"
