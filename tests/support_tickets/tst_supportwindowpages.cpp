/*
 * Clicks through the support window and checks which page, rows and texts result. A click goes
 * from a page to the support manager and over IPC to a scripted service, where m_answers inspects
 * the request and sends the outcome back; in other places the test emits the manager's signals
 * itself to play a result. Service and client live for the whole run, while init() opens the rig
 * anew and clears the recorded requests and tracking entries. Creates and replies draw on one
 * request budget, which spendPermits() empties and the rig's refill() fills. View and page numbers
 * appear as plain literals: 41 with 161, 42 with 151 to 154, 43 with 181 and 182.
 */
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

#include "records/comboboxitem.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/dashboardbutton/buttonstate.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/maxchartextedit.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/orvwidgets/orvnavbar/orvoverlaynavbtn.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/views/support/myticketsmodel.h"
#include "gui/views/support/myticketsproxy.h"
#include "gui/views/support/pagehelpdesk.h"
#include "gui/views/support/pagemytickets.h"
#include "gui/views/support/pagesendingfailed.h"
#include "gui/views/support/pagesubmittingticket.h"
#include "gui/views/support/pagesubmitticket.h"
#include "gui/views/support/pageticketdetails.h"
#include "gui/views/support/pageticketreceived.h"
#include "gui/views/support/ticketdetailsdelegate.h"
#include "gui/views/support/ticketdetailsmodel.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "logcapture.h"
#include "orvconstants.h"
#include "screenshots.h"
#include "scriptedanswers.h"
#include "scriptedipcservice.h"
#include "startup/pageid.h"
#include "supportwindowrig.h"
#include "tracking/trackingmanager.h"
#include "testtranslator.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// The status that goes with kEnvelope: its code 100001 corresponds to 0x03000001. The tests hand
// both to the scripted service in each failed answer, so the two must be changed together.
constexpr uint kMappedError = 0x03000001;
const QByteArray kEnvelope = QByteArrayLiteral("{\"Error\":{\"Code\":100001,\"Message\":\"bad\"}}");
// A fixed time for all fixtures, so that conversationExport() can predict the timestamp column.
const QDateTime kWhen(QDate(2026, 3, 3), QTime(14, 5, 9));
// The order matters to the combo box tests: row 1 of the form's combo is id 8, while the list's
// filter puts an extra row in front, so id 8 is row 2 there.
const TicketTypeDataList kTypes = {TicketTypeData(7, QStringLiteral("Billing")), TicketTypeData(8, QStringLiteral("Backup"))};

TicketMessageData message(qint32 id, quint8 sender, bool read, const QString& text)
{
    return TicketMessageData(id, text, kWhen, sender, read);
}

TicketData ticket(quint32 id, quint32 type, bool closed, const QString& subject, const TicketMessageDataList& messages)
{
    return TicketData(id, type, closed, QStringLiteral("pat"), subject, kWhen, kWhen, messages);
}

// Ticket 42 with the user's opening message and two unread answers of support.
TicketData conversation(bool closed = false)
{
    // Three rows, and the unread ids are 11 and 12. The conversation tests count on these numbers
    // and on ticket id 42.
    return ticket(42, 7, closed, QStringLiteral("Restore stops"),
                  {message(10, TicketMessageData::SENDER_USER, true, QStringLiteral("It stops at 40%")),
                   message(11, TicketMessageData::SENDER_AGENT, false, QStringLiteral("Which version?")),
                   message(12, TicketMessageData::SENDER_AGENT, false, QStringLiteral("Any news?"))});
}

TicketDataList listFixture()
{
    // Type 7 has one ticket and type 8 has two, one of them closed. Filtering thus gives 1, 2 or 3
    // rows, a different count for each choice.
    return {ticket(1, 7, false, QStringLiteral("Card declined"), {message(101, 2, true, QStringLiteral("a"))}),
            ticket(2, 8, false, QStringLiteral("Backup slow"), {message(201, 2, true, QStringLiteral("b"))}),
            ticket(3, 8, true, QStringLiteral("Old one"), {message(301, 2, true, QStringLiteral("c"))})};
}

// A row chosen in the drop-down, as the user does.
void pick(OrvComboBox* combo, int row)
{
    // Emits the list's clicked signal instead of setting the index, so that the combo box's own
    // handling of a user's choice runs, without opening the drop-down.
    QListView* rows = combo->listView();
    emit rows->clicked(rows->model()->index(row, 0));
}

// Reads the export back: records end at a line feed outside quotes, fields end at ", ".
QList<QStringList> parseCsv(const QString& text)
{
    // A small state machine over the characters. The text "Restore, ""again""", #42 and a line
    // feed gives one record with the fields Restore, "again" and #42. Text after the last line
    // feed is not returned, so an export without a final line feed comes up one record short.
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes inside a quoted field stand for one. This must be tested before the
            // closing quote below, or the first of the pair would end the field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            // Skips exactly one blank after the comma; a second one would become part of the next
            // field and be noticed.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' '))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            // The last field of a record has no comma after it, so it is stored here.
            fields << field;
            records << fields;
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return records;
}

// Caps the size of files this process writes, so a write fails part-way as on a full disk.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignoring it
        // turns the event into a failed write that the exporting code can see.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit capped = m_old;
        // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        capped.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    // Puts the limit back before the signal handler, so that the default handler is never active
    // while the cap still holds. Limit and handler belong to the whole process, so the object
    // should live only around the write under test.
    ~FileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

// The help-desk window and its pages on the real support manager, pool, database and IPC client,
// against a scripted service end that the test answers. Each function has its own account.
class TestSupportWindowPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls init() and cleanup() around each data row as well, so a row never sees tickets
    // or pages left by the row before.
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void pageLookups();
    void newMessagesBadge_data();
    void newMessagesBadge();
    void homePageLanguageChange();
    void loginWithErrorConnectsNothing();
    void submitViewLeftAndEntered_data();
    void submitViewLeftAndEntered();

    void formVerify_data();
    void formVerify();
    void formStopsAt2500Characters();
    void formBudgetRefused();
    void formOutcomes_data();
    void formOutcomes();
    void signOutDuringSubmission();

    void listRefresh_data();
    void listRefresh();
    void listShowOrder();
    void listComboRowsAndFilter();
    void listClicks();

    void conversationReadMarks();
    void conversationReply();
    void conversationRetryAndLimit();
    void conversationCheckCooldown();
    void conversationClosedAndDeleted();
    void conversationReads();
    void conversationExport_data();
    void conversationExport();

private:
    // Creates filler tickets until the manager refuses one.
    void spendPermits();
    bool seedTickets(const TicketDataList& tickets);
    // The database answers in order: once this read is answered, every earlier one has been.
    bool databaseBarrier();
    // Submits the text from the form page shown; true when the view went to 152.
    bool submitFromForm(const QString& text);
    void openConversation(const TicketData& data);

    // These accessors look the page up on each call rather than keep a pointer, because the rig is
    // closed and opened again between functions.
    PageSubmitTicket* form() const { return m_rig.page<PageSubmitTicket>(ViewId::SubmitTicket, PageId::SubmitTicket); }
    PageMyTickets* list() const { return m_rig.page<PageMyTickets>(ViewId::MyTickets, PageId::MyTickets); }
    PageTicketDetails* details() const
    {
        return m_rig.page<PageTicketDetails>(ViewId::MyTickets, PageId::TicketDetails);
    }
    SupportManager* manager() const { return m_rig.support.manager.get(); }

    // Declared first and so destroyed last, after the service and client whose IPC name lies in
    // it.
    QTemporaryDir m_dir;
    LogCapture m_log;
    GuiTestLook m_look;
    TrackingManager* m_tracking = nullptr;
    std::unique_ptr<TrackingRecorder> m_recorder;
    std::unique_ptr<ScriptedIpcService> m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
    // Has to come after m_service, since members are initialised in declaration order. The
    // unique_ptr is still empty at this point and is filled in initTestCase().
    support_test::ScriptedAnswers m_answers{m_service};
    SupportWindowRig m_rig;
    // Raised by each init(), giving the addresses user1, user2 and so on, hence a separate account
    // each time.
    int m_user = 0;
};

void TestSupportWindowPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_log.install();
    registerSupportMetaTypes();
    m_look.installStandardLookWithSkin();
    // The recorder in the next line is built on this manager, so the manager is installed first;
    // cleanupTestCase() drops the recorder before it clears the look.
    m_tracking = m_look.install(new TrackingManager);
    m_recorder = std::make_unique<TrackingRecorder>(m_tracking);
    QVERIFY(support_test::startScripted(m_dir.filePath(QStringLiteral("ipc")), m_service, m_ipc));
}

void TestSupportWindowPages::cleanupTestCase()
{
    // The client goes before the service end it is connected to.
    m_ipc.reset();
    m_service.reset();
    m_recorder.reset();
    m_look.clear();
}

void TestSupportWindowPages::init()
{
    QVERIFY(m_rig.open(QStringLiteral("user%1@example.org").arg(++m_user), m_ipc.get()));
    // The pages connect to the manager on a login without error, as
    // loginWithErrorConnectsNothing() shows; without this signal most tests would see no reaction.
    emit m_rig.support.account->loginCompleted(0);
    // Cleared last, so that requests and tracking entries caused by opening the rig or by the
    // login do not count in the test.
    m_answers.clear();
    m_recorder->clear();
}

void TestSupportWindowPages::cleanup()
{
    // The chooser is static and outlives the page. The one set in conversationExport() refers to
    // local variables of that function, so it must not stay installed.
    PageTicketDetails::setFileNameChooser(nullptr);
    m_rig.close();
}

void TestSupportWindowPages::spendPermits()
{
    // Ends only when createTicket() returns false. The accepted fillers are real creates on the
    // manager, so a test that counts create requests has to allow for them.
    while (manager()->createTicket(1, QString(), QStringLiteral("filler"), support::STATUS_OPEN)) {
    }
}

bool TestSupportWindowPages::seedTickets(const TicketDataList& tickets)
{
    DatabaseManager* db = m_rig.support.db.get();
    // Waits for the insert to be answered. If no answer comes, value(0) is an invalid variant and
    // converts to false, so callers can wrap the call in QVERIFY.
    return dbtest::answer(db, &DatabaseManager::insertTicketsDataDone, [&] { db->insertTicketsData(tickets); })
        .value(0)
        .toBool();
}

bool TestSupportWindowPages::databaseBarrier()
{
    DatabaseManager* db = m_rig.support.db.get();
    // No fixture uses the id 999999, so the content of the answer does not matter; only its
    // arrival does.
    return !dbtest::answer(db, &DatabaseManager::getTicketDataDone, [&] { db->getTicketData(999999); }).isEmpty();
}

bool TestSupportWindowPages::submitFromForm(const QString& text)
{
    form()->detailsEdit()->setPlainText(text);
    QTest::mouseClick(form()->submitButton(), Qt::LeftButton);
    // Checked straight after the click, so the page change has to happen within the click itself.
    // False covers both a blank text and an empty budget.
    return m_rig.currentView() == ViewId::SubmitTicket && m_rig.currentPage() == PageId::SubmittingTicket;
}

void TestSupportWindowPages::openConversation(const TicketData& data)
{
    // The page gets a pointer to this local copy, which is gone after the return. That works
    // because the page keeps its own ticket, which listClicks() checks.
    TicketData record = data;
    details()->onTicketSelected(&record);
    // Shown after the ticket is set, so that the steps tied to showing the page, such as marking
    // answers as read, find the right conversation.
    m_rig.window->showView(ViewId::MyTickets, PageId::TicketDetails);
}

// Operations from a hidden window on view 41: 1 showView(v, p), 2 showView(v, p, true),
// 3 the main window's "Support" action after a quiet switch to (v, p).
void TestSupportWindowPages::navigation_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("expectedView");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<bool>("visible");
    QTest::newRow("opened on the list") << 1 << 43 << 181 << 43 << 181 << true;
    QTest::newRow("opened on the home page") << 1 << 41 << 161 << 41 << 161 << true;
    QTest::newRow("moved while hidden") << 2 << 43 << 181 << 43 << 181 << false;
    // Page 0 means no particular page: view 42 has not been visited yet, so its first page, 151,
    // is expected.
    QTest::newRow("page 0 keeps the view's page") << 2 << 42 << 0 << 42 << 151 << false;
    QTest::newRow("support action shows it as left") << 3 << 43 << 181 << 43 << 181 << true;
}

void TestSupportWindowPages::navigation()
{
    QFETCH(int, op);
    QFETCH(int, view);
    QFETCH(int, page);
    SupportWindow* window = m_rig.window.get();
    // The expectations in the data rows hold only from this state, a hidden window on the home
    // page.
    QVERIFY(!window->isVisible());
    QCOMPARE(m_rig.currentView(), int(ViewId::HelpDesk));
    QCOMPARE(m_rig.currentPage(), int(PageId::HelpDesk));
    if (op == 1) {
        window->showView(view, page);
    } else {
        window->showView(view, page, true);
        if (op == 3)
            window->showWindow();
    }
    QTEST(m_rig.currentView(), "expectedView");
    QTEST(m_rig.currentPage(), "expectedPage");
    QTEST(window->isVisible(), "visible");
    // The navigation bar has to follow a change of view made by code and not only its own clicks.
    QCOMPARE(window->viewsStack()->navBar()->currentId(), m_rig.currentView());
    if (window->isVisible() && op == 1 && view == 41) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        saveScreenshot(window, QStringLiteral("support_page_161"));
    }
}

void TestSupportWindowPages::pageLookups()
{
    SupportWindow* window = m_rig.window.get();
    QVERIFY(qobject_cast<PageSubmitTicket*>(window->getPage(42, 151)));
    // A page is found only under its own view: an unknown page in view 42 and a known page under
    // the unknown view 7 both give null.
    QCOMPARE(window->getPage(42, 999), nullptr);
    QCOMPARE(window->getPage(7, 151), nullptr);
    QCOMPARE(window->getCurrentPage(7), nullptr);
    QCOMPARE(window->getCurrentPage(43)->pageId(), 181);
    QCOMPARE(window->trackingName(), QStringLiteral("SupportWindow"));
}

void TestSupportWindowPages::newMessagesBadge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("three") << 3 << "3 New Messages";
    QTest::newRow("one") << 1 << "1 New Message";
    QTest::newRow("none") << 0 << QString();
}

void TestSupportWindowPages::newMessagesBadge()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    m_rig.window->showView(ViewId::HelpDesk, PageId::HelpDesk);
    // A count first, so that 0 hides a shown button.
    emit manager()->newMessages(7);
    emit manager()->newMessages(count);
    auto* badge = qobject_cast<OrvOverlayNavBtn*>(m_rig.window->viewsStack()->navBar()->button(ViewId::MyTickets));
    QVERIFY(badge);
    QCOMPARE(badge->overlayValue(), count);
    const auto* home = m_rig.page<PageHelpDesk>(ViewId::HelpDesk, PageId::HelpDesk);
    // With 0 the overlay still reports its value, but the button on the home page is hidden, so
    // its text is checked only for other counts.
    QCOMPARE(home->newMessagesButton()->isVisible(), count != 0);
    if (count)
        QCOMPARE(home->newMessagesButton()->state(4)->text(), text);

    QTest::mouseClick(home->viewTicketsButton(), Qt::LeftButton, {}, home->viewTicketsButton()->rect().center());
    QCOMPARE(m_rig.currentView(), int(ViewId::MyTickets));
    QCOMPARE(m_rig.currentPage(), int(PageId::MyTickets));
    QCOMPARE(m_recorder->find(QStringLiteral("PageHelpDesk"), QStringLiteral("View Tickets button clicked.")).size(), 1);
}

void TestSupportWindowPages::homePageLanguageChange()
{
    m_rig.window->showView(ViewId::HelpDesk, PageId::HelpDesk);
    emit manager()->newMessages(2);
    TestTranslator catalogue;
    // The source text is the lookup key and must match the page's string exactly. The part in
    // braces chooses by number: 2 takes the first form, giving "2 New Messages", and 1 takes the
    // second, giving "1 New Message".
    catalogue.add("PageHelpDesk", "%1 New {/%1/Messages|Message/}", QStringLiteral("%1 neue {/%1/Nachrichten|Nachricht/}"));
    catalogue.add("PageHelpDesk", "View Tickets", QStringLiteral("Tickets ansehen"));
    catalogue.install();
    const auto* home = m_rig.page<PageHelpDesk>(ViewId::HelpDesk, PageId::HelpDesk);
    // The counter text comes from the stored count, without a new report.
    QCOMPARE(home->newMessagesButton()->state(4)->text(), QStringLiteral("2 neue Nachrichten"));
    QCOMPARE(home->viewTicketsButton()->state(6)->text(), QStringLiteral("Tickets ansehen"));
    // Takes the translation away again, and the button must return to the source text.
    catalogue.install(false);
    QCOMPARE(home->viewTicketsButton()->state(6)->text(), QStringLiteral("View Tickets"));
}

void TestSupportWindowPages::loginWithErrorConnectsNothing()
{
    // init() has already logged in successfully, so the connections made then have to be dropped
    // before a failed login can be observed.
    m_rig.window->resetViews();
    emit m_rig.support.account->loginCompleted(kMappedError);
    emit manager()->getTicketTypesFromDbDone(kTypes);
    // The types were announced, but after a login with an error nothing passes them on to the
    // form. After the login with status 0 the same signal fills both rows.
    QCOMPARE(form()->ticketTypeCombo()->count(), 0);
    emit m_rig.support.account->loginCompleted(0);
    emit manager()->getTicketTypesFromDbDone(kTypes);
    QCOMPARE(form()->ticketTypeCombo()->count(), 2);
}

// The page shown when view 42 is left for view 43, and the page found on coming back.
void TestSupportWindowPages::submitViewLeftAndEntered_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("submitting");
    QTest::addColumn<int>("expected");
    // A confirmation that was seen gives way to an empty start, 151, while a failure stays so that
    // the user can still try again. The progress page stays only as long as a submission is
    // running.
    QTest::newRow("confirmation") << 154 << false << 151;
    QTest::newRow("failure stays") << 153 << false << 153;
    QTest::newRow("progress, nothing running") << 152 << false << 151;
    QTest::newRow("progress of a submission") << 152 << true << 152;
}

void TestSupportWindowPages::submitViewLeftAndEntered()
{
    QFETCH(int, page);
    QFETCH(bool, submitting);
    SupportWindow* window = m_rig.window.get();
    window->showView(ViewId::SubmitTicket, PageId::SubmitTicket);
    // Only a submission from the form counts as running. The other rows jump to the page quietly,
    // which changes the page but starts nothing.
    if (submitting)
        QVERIFY(submitFromForm(QStringLiteral("Restore fails")));
    else
        window->showView(ViewId::SubmitTicket, page, true);
    QCOMPARE(m_rig.currentPage(), page);
    window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    // Page 0 asks for whatever page the view now holds, which is the value under test.
    window->showView(ViewId::SubmitTicket, 0, true);
    QTEST(m_rig.currentPage(), "expected");
}

void TestSupportWindowPages::formVerify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withTypes");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<quint32>("typeId");
    // Text of white space only counts as empty: it is refused, the error box is shown and no
    // request goes out.
    QTest::newRow("blanks and line breaks") << " \n\t  \n " << true << false << QString() << 0u;
    // Only the outer white space is removed; the line break and the two blanks before "stops" are
    // kept. Type id 8 is row 1 of kTypes.
    QTest::newRow("trimmed, inner blanks kept") << "\n  My backup\n  stops  \n" << true << true
                                               << "My backup\n  stops" << 8u;
    // Without any types the ticket is sent all the same, with type id 0.
    QTest::newRow("no problem types") << "Help" << false << true << "Help" << 0u;
}

void TestSupportWindowPages::formVerify()
{
    QFETCH(QString, text);
    QFETCH(bool, withTypes);
    QFETCH(bool, sent);
    m_rig.window->showView(ViewId::SubmitTicket, PageId::SubmitTicket);
    if (withTypes) {
        emit manager()->getTicketTypesFromDbDone(kTypes);
        QVERIFY(form()->ticketTypeCombo()->setCurrentIndex(1));
    }
    const bool moved = submitFromForm(text);
    QCOMPARE(moved, sent);
    QCOMPARE(form()->isSubmitting(), sent);
    if (!sent) {
        QCOMPARE(m_rig.currentPage(), int(PageId::SubmitTicket));
        QVERIFY(form()->errorTooltip()->isVisible());
        QVERIFY(form()->detailsEdit()->toPlainText().isEmpty());
        QVERIFY(form()->detailsEdit()->property("class").toString().contains(QStringLiteral("error_box")));
        saveScreenshot(m_rig.window.get(), QStringLiteral("support_page_151"));
        form()->errorTooltip()->hide();
        // The error look lives in the class property, and hiding the tooltip has to restore the
        // exact original value.
        QCOMPARE(form()->detailsEdit()->property("class").toString(),
                 QStringLiteral("orv_border orv_text orv_text_edit"));
        QCOMPARE(m_answers.requests(IpcMessageType::SupportCreateTicket), 0);
        return;
    }
    QVERIFY(m_answers.waitRequests(IpcMessageType::SupportCreateTicket, 1));
    // Starts at a value that no row expects, so a parse that left it untouched could not pass for
    // the id 0.
    quint32 typeId = 99;
    QString subject, body, status;
    QVERIFY(IpcDataSerializator::parseSupportCreateTicket(m_answers.requestsOf(IpcMessageType::SupportCreateTicket).first().getPayload(),
                                                          typeId, subject, body, status));
    QTEST(body, "message");
    QTEST(typeId, "typeId");
    QVERIFY(subject.isEmpty());
    QCOMPARE(status, QStringLiteral("open"));
}

void TestSupportWindowPages::formStopsAt2500Characters()
{
    m_rig.window->showView(ViewId::SubmitTicket, PageId::SubmitTicket);
    MaxCharTextEdit* edit = form()->detailsEdit();
    // 2498 characters leave room for two: "a" and "b" are taken, which makes 2500, and "c" is
    // dropped, so the text ends in "xab".
    edit->setPlainText(QString(2498, QLatin1Char('x')));
    // setPlainText() leaves the cursor at the start, and typing there would not put the letters at
    // the end.
    edit->moveCursor(QTextCursor::End);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(edit->toPlainText().size(), 2500);
    QVERIFY(edit->toPlainText().endsWith(QLatin1String("xab")));
}

void TestSupportWindowPages::formBudgetRefused()
{
    m_rig.window->showView(ViewId::SubmitTicket, PageId::SubmitTicket);
    spendPermits();
    QVERIFY(!submitFromForm(QStringLiteral("Keep me")));
    // The click has returned while the dialog is up, so the dialog does not block the caller. It
    // stays modal until reject(), which is why it is closed before the next click.
    QCOMPARE(QApplication::activeModalWidget(), form()->waitDialog());
    QCOMPARE(form()->waitDialog()->errorContent()->titleText(), QStringLiteral("You have just submitted a ticket!"));
    QCOMPARE(m_rig.currentPage(), int(PageId::SubmitTicket));
    QCOMPARE(form()->detailsEdit()->toPlainText(), QStringLiteral("Keep me"));
    QVERIFY(!form()->isSubmitting());
    form()->waitDialog()->reject();

    // A refused "Try Again" leaves the failure page up.
    QVERIFY(m_rig.refill());
    QVERIFY(submitFromForm(QStringLiteral("Keep me")));
    QVERIFY(m_answers.answer(IpcMessageType::SupportCreateTicket, kEnvelope, kMappedError));
    QTRY_COMPARE_WITH_TIMEOUT(m_rig.currentPage(), int(PageId::SendingFailed), 20000);
    // Empties the budget again, so that the retry below is refused although the page offers it.
    // The failure page must stay, or the user would lose the way to try once more.
    spendPermits();
    auto* failed = m_rig.page<PageSendingFailed>(ViewId::SubmitTicket, PageId::SendingFailed);
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    QCOMPARE(QApplication::activeModalWidget(), form()->waitDialog());
    QCOMPARE(m_rig.currentPage(), int(PageId::SendingFailed));
    form()->waitDialog()->reject();
}

// The outcome of a submission, then a button of the page it led to.
void TestSupportWindowPages::formOutcomes_data()
{
    QTest::addColumn<uint>("status");
    QTest::addColumn<int>("outcomePage");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("finalView");
    QTest::addColumn<int>("finalPage");
    // Success clears the text, while both failures keep it for another attempt. The last row ends
    // on 152 because the retry is a new submission already in progress.
    QTest::newRow("created, view my tickets") << 0u << 154 << QString() << "back" << 43 << 181;
    QTest::newRow("failed, cancel") << kMappedError << 153 << "Restore fails" << "cancel" << 42 << 151;
    QTest::newRow("failed, try again") << kMappedError << 153 << "Restore fails" << "retry" << 42 << 152;
}

void TestSupportWindowPages::formOutcomes()
{
    QFETCH(uint, status);
    QFETCH(int, outcomePage);
    QFETCH(QString, button);
    m_rig.window->showView(ViewId::SubmitTicket, PageId::SubmitTicket);
    QVERIFY(submitFromForm(QStringLiteral("Restore fails")));
    auto* progress = m_rig.page<PageSubmittingTicket>(ViewId::SubmitTicket, PageId::SubmittingTicket);
    QVERIFY(progress->animation()->isRunning());
    // The animation must begin at frame 0 each time and not go on from where an earlier submission
    // stopped it.
    QCOMPARE(progress->animation()->currentFrame(), 0);
    if (status == 0)
        saveScreenshot(m_rig.window.get(), QStringLiteral("support_page_152"));
    // A success carries an empty body and a failure the JSON envelope, each with its status.
    QVERIFY(m_answers.answer(IpcMessageType::SupportCreateTicket, status ? kEnvelope : QByteArray(), status));
    QTRY_COMPARE_WITH_TIMEOUT(m_rig.currentPage(), outcomePage, 20000);
    QVERIFY(!progress->animation()->isRunning());
    QVERIFY(!form()->isSubmitting());
    QTEST(form()->detailsEdit()->toPlainText(), "textAfter");
    saveScreenshot(m_rig.window.get(), QStringLiteral("support_page_%1").arg(outcomePage));

    if (button == QLatin1String("back")) {
        QTest::mouseClick(m_rig.page<PageTicketReceived>(42, 154)->backToTicketsButton(), Qt::LeftButton);
    } else {
        auto* failed = m_rig.page<PageSendingFailed>(42, 153);
        // A retry needs a permit of its own; for the cancel row the refill makes no difference.
        QVERIFY(m_rig.refill());
        QTest::mouseClick(button == QLatin1String("cancel") ? failed->cancelButton() : failed->retryButton(),
                          Qt::LeftButton);
    }
    QTEST(m_rig.currentView(), "finalView");
    QTEST(m_rig.currentPage(), "finalPage");
    QCOMPARE(m_rig.window->viewsStack()->navBar()->currentId(), m_rig.currentView());
    if (button == QLatin1String("retry")) {
        // The second request has to carry the text kept from the first, although the user typed
        // nothing again.
        QVERIFY(m_answers.waitRequests(IpcMessageType::SupportCreateTicket, 2));
        quint32 typeId = 0;
        QString subject, body, st;
        QVERIFY(IpcDataSerializator::parseSupportCreateTicket(
            m_answers.requestsOf(IpcMessageType::SupportCreateTicket).at(1).getPayload(), typeId, subject, body, st));
        QCOMPARE(body, QStringLiteral("Restore fails"));
    }
}

void TestSupportWindowPages::signOutDuringSubmission()
{
    m_rig.window->showView(ViewId::SubmitTicket, PageId::SubmitTicket);
    QVERIFY(submitFromForm(QStringLiteral("Restore fails")));
    // Stands for the sign-out: it ends the submission on the form's side and leads back to the
    // home view.
    m_rig.window->resetViews();
    QVERIFY(!form()->isSubmitting());
    QCOMPARE(m_rig.currentView(), int(ViewId::HelpDesk));
    // The late outcome reaches no page.
    emit manager()->createTicketDone(0);
    QCOMPARE(m_rig.currentView(), int(ViewId::HelpDesk));
    emit m_rig.support.account->loginCompleted(0);
    // Signed in again, the user must find an empty form and neither the old progress page nor the
    // old text.
    m_rig.window->showView(ViewId::SubmitTicket, 0, true);
    QCOMPARE(m_rig.currentPage(), int(PageId::SubmitTicket));
    QVERIFY(form()->detailsEdit()->toPlainText().isEmpty());
}

// Events while the list is shown or hidden: a database read (tickets, types) or a removal now,
// or at the next show.
void TestSupportWindowPages::listRefresh_data()
{
    QTest::addColumn<QString>("event");
    // The columns ending in Now are checked right after the event, those ending in AtShow when the
    // window is shown again. The second group is compared only for the hidden rows.
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("ticketReadsNow");
    QTest::addColumn<int>("typeReadsNow");
    QTest::addColumn<int>("rowsNow");
    QTest::addColumn<int>("ticketReadsAtShow");
    QTest::addColumn<int>("typeReadsAtShow");
    QTest::addColumn<int>("rowsAtShow");
    for (bool visible : {true, false}) {
        const char* where = visible ? "visible" : "hidden";
        // While visible, the list reads at once. While hidden it only remembers the update and
        // reads once when shown, so the 1 moves from one group of columns to the other.
        QTest::addRow("updated, %s", where) << "updated" << visible << (visible ? 1 : 0) << 0 << 3 << 1 << 0 << 3;
        QTest::addRow("not updated, %s", where) << "unchanged" << visible << 0 << 0 << 3 << 0 << 0 << 3;
        // The form reads the types on every change; the list when shown, or at its next show.
        QTest::addRow("types, %s", where) << "types" << visible << 0 << (visible ? 2 : 1) << 3 << 0 << 1 << 3;
        // A deletion never reads the database: the list removes the row itself, at once if
        // visible, giving 2 of 3 rows, or at the next show if hidden.
        QTest::addRow("tickets deleted, %s", where) << "tickets" << visible << 0 << 0 << (visible ? 2 : 3) << 0 << 0 << 2;
        QTest::addRow("messages deleted, %s", where) << "messages" << visible << 0 << 0 << 3 << 0 << 0 << 3;
    }
}

void TestSupportWindowPages::listRefresh()
{
    QFETCH(QString, event);
    QFETCH(bool, visible);
    QVERIFY(seedTickets(listFixture()));
    QSignalSpy tickets(manager(), &SupportManager::getTicketsDataFromDbDone);
    QSignalSpy types(manager(), &SupportManager::getTicketTypesFromDbDone);
    m_rig.window->showView(ViewId::MyTickets, PageId::MyTickets);
    QTRY_COMPARE_WITH_TIMEOUT(list()->model()->rowCount(), 3, 20000);
    // The first show reads the types as well. Waiting for that answer keeps it from being counted
    // for the event below.
    QTRY_COMPARE_WITH_TIMEOUT(types.count(), 1, 20000);
    QVERIFY(!list()->loadingScreen()->isVisible());
    if (!visible)
        m_rig.window->hide();
    // Only what the event causes should be counted, so the reads of the first show are dropped
    // here.
    tickets.clear();
    types.clear();

    if (event == QLatin1String("updated"))
        emit manager()->ticketsUpdateFinished(true);
    else if (event == QLatin1String("unchanged"))
        emit manager()->ticketsUpdateFinished(false);
    else if (event == QLatin1String("types"))
        emit manager()->ticketTypesUpdated();
    else if (event == QLatin1String("tickets"))
        emit manager()->ticketsDeleted({2});
    else
        emit manager()->messagesDeleted({101});
    QFETCH(int, ticketReadsNow);
    QFETCH(int, typeReadsNow);
    if (ticketReadsNow)
        QVERIFY(list()->loadingScreen()->isVisible());
    // A read that should not have happened would be answered before this returns, so the counts
    // below are final and a zero really means none.
    QVERIFY(databaseBarrier());
    QTRY_VERIFY(!list()->loadingScreen()->isVisible());
    QCOMPARE(tickets.count(), ticketReadsNow);
    QCOMPARE(types.count(), typeReadsNow);
    QTEST(list()->model()->rowCount(), "rowsNow");
    // Message 101 is the only message of ticket 1, so the row remains but has no last text to
    // show.
    if (event == QLatin1String("messages") && visible)
        QVERIFY(list()->model()->index(0).data(MyTicketsRole::LastMessageTextRole).toString().isEmpty());

    tickets.clear();
    types.clear();
    // For the visible rows this changes nothing of interest; for the hidden ones it is the show at
    // which the postponed work is done.
    m_rig.window->showWindow();
    QFETCH(int, ticketReadsAtShow);
    QFETCH(int, typeReadsAtShow);
    if (!visible) {
        QVERIFY(databaseBarrier());
        QCOMPARE(tickets.count(), ticketReadsAtShow);
        QCOMPARE(types.count(), typeReadsAtShow);
        QTEST(list()->model()->rowCount(), "rowsAtShow");
    }
}

void TestSupportWindowPages::listShowOrder()
{
    // Hidden: an update and a deletion; at the show the deletion acts on the rows shown so far,
    // and the reload's answer replaces them.
    QVERIFY(seedTickets(listFixture()));
    m_rig.window->showView(ViewId::MyTickets, PageId::MyTickets);
    QTRY_COMPARE_WITH_TIMEOUT(list()->model()->rowCount(), 3, 20000);
    m_rig.window->hide();
    emit manager()->ticketsUpdateFinished(true);
    emit manager()->ticketsDeleted({1, 2});
    QSignalSpy tickets(manager(), &SupportManager::getTicketsDataFromDbDone);
    m_rig.window->showWindow();
    // Checked before any event is processed: 3 rows less tickets 1 and 2 leave 1, and the reload
    // has been asked for but not answered.
    QCOMPARE(list()->model()->rowCount(), 1);
    QVERIFY(list()->loadingScreen()->isVisible());
    QVERIFY(tickets.wait(20000));
    // Back to 3, because the deletion was only announced by the signal and the database still
    // holds all the tickets. This shows that the reload replaces the rows and does not add to
    // them.
    QCOMPARE(list()->model()->rowCount(), 3);
    QVERIFY(!list()->loadingScreen()->isVisible());
    // A failed read keeps the rows.
    emit manager()->getTicketsDataFromDbDone(false, TicketDataList());
    QCOMPARE(list()->model()->rowCount(), 3);
}

void TestSupportWindowPages::listComboRowsAndFilter()
{
    QVERIFY(seedTickets(listFixture()));
    m_rig.window->showView(ViewId::MyTickets, PageId::MyTickets);
    QTRY_COMPARE_WITH_TIMEOUT(list()->model()->rowCount(), 3, 20000);
    emit manager()->getTicketTypesFromDbDone(kTypes);
    OrvComboBox* combo = list()->filterCombo();
    // One row for all tickets, with the value -1, and then one for each type, so kTypes gives 3.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemData(0, ComboBoxItem::TextRole).toString(), QStringLiteral("All Support Tickets"));
    QCOMPARE(combo->itemData(0, Qt::UserRole).toInt(), -1);
    QCOMPARE(combo->itemData(2, Qt::UserRole).toUInt(), 8u);
    QCOMPARE(list()->proxy()->rowCount(), 3);

    // Row 2 is type 8, which matches tickets 2 and 3; the closed one is filtered by type like the
    // open one.
    pick(combo, 2);
    QCOMPARE(list()->proxy()->rowCount(), 2);
    QCOMPARE(m_recorder->count(QStringLiteral("Tickets combo box index changed to 2")), 1);
    pick(combo, 0);
    QCOMPARE(list()->proxy()->rowCount(), 3);
    pick(combo, 1);
    QCOMPARE(list()->proxy()->rowCount(), 1);
    // New types: the filter is dropped.
    emit manager()->getTicketTypesFromDbDone(kTypes);
    QCOMPARE(list()->proxy()->rowCount(), 3);
    // With -1 no row is selected, which goes together with the unfiltered list just checked.
    QCOMPARE(combo->currentIndex(), -1);
    // Lets pending events run, so that the screenshot shows the final state.
    QTest::qWait(0);
    saveScreenshot(m_rig.window.get(), QStringLiteral("support_page_181"));
}

void TestSupportWindowPages::listClicks()
{
    // A single ticket leaves free space below its row, which the first click needs.
    QVERIFY(seedTickets({listFixture().first()}));
    m_rig.window->showView(ViewId::MyTickets, PageId::MyTickets);
    QTRY_COMPARE_WITH_TIMEOUT(list()->model()->rowCount(), 1, 20000);
    QListView* view = list()->ticketsView();
    int selected = 0;
    // Adds 1 for a ticket and 100 for null, so the value 1 below proves a single signal with a
    // real ticket.
    connect(list(), &PageMyTickets::ticketSelected, this, [&](TicketData* t) { selected += t ? 1 : 100; });
    const QRect row = view->visualRect(list()->proxy()->index(0, 0));
    // Makes sure that the click 8 pixels below the row still lands inside the viewport; outside it
    // the click would prove nothing.
    QVERIFY(row.bottom() + 10 < view->viewport()->height());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.bottom() + 8));
    QCOMPARE(selected, 0);
    QCOMPARE(m_rig.currentPage(), int(PageId::MyTickets));
    QCOMPARE(m_recorder->count(QStringLiteral("Tickets list view clicked on item 0")), 0);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(selected, 1);
    QCOMPARE(m_rig.currentPage(), int(PageId::TicketDetails));
    // The conversation holds its own copy: the list's rows may go.
    list()->model()->clear();
    // The list's model has just been cleared, so reading the ticket through the page now proves
    // that it does not point into those rows.
    QCOMPARE(details()->model()->ticket()->getTicketId(), 1u);
    QCOMPARE(details()->model()->rowCount(), 1);
}

void TestSupportWindowPages::conversationReadMarks()
{
    openConversation(conversation());
    QVERIFY(m_answers.waitRequests(IpcMessageType::SupportMarkAsRead, 1));
    QSet<qint32> ids;
    QVERIFY(IpcDataSerializator::parseSupportMarkAsRead(m_answers.requestsOf(IpcMessageType::SupportMarkAsRead).first().getPayload(),
                                                        ids));
    // The user's own message 10 is left out, and only the two unread answers are marked. Compared
    // as a set, since their order has no meaning.
    QCOMPARE(ids, (QSet<qint32>{11, 12}));
    saveScreenshot(m_rig.window.get(), QStringLiteral("support_page_182"));

    // Shown again while the mark is on its way: no second one.
    m_rig.window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    m_rig.window->showView(ViewId::MyTickets, PageId::TicketDetails, true);
    // The ids on their way are remembered, and that is what keeps the second show from asking
    // again.
    QCOMPARE(details()->markReadRequested(), (QSet<qint32>{11, 12}));
    QSignalSpy marked(manager(), &SupportManager::markAsReadDone);
    QVERIFY(m_answers.answer(IpcMessageType::SupportMarkAsRead, kEnvelope, kMappedError));
    QVERIFY(marked.wait(20000));
    // A failed answer has to empty the set too, otherwise these messages could not be marked again
    // while the conversation is open.
    QVERIFY(details()->markReadRequested().isEmpty());
    QCOMPARE(m_answers.requests(IpcMessageType::SupportMarkAsRead), 1);
    // The failed mark goes again at the next show.
    m_rig.window->showView(ViewId::MyTickets, PageId::MyTickets, true);
    m_rig.window->showView(ViewId::MyTickets, PageId::TicketDetails, true);
    QVERIFY(m_answers.waitRequests(IpcMessageType::SupportMarkAsRead, 2));
}

void TestSupportWindowPages::conversationReply()
{
    openConversation(conversation());
    PageTicketDetails* page = details();
    const int rows = page->model()->rowCount();

    page->replyEdit()->setPlainText(QStringLiteral(" \n  \n"));
    QTest::mouseClick(page->replyButton(), Qt::LeftButton);
    QVERIFY(page->emptyReplyTooltip()->isVisible());
    QVERIFY(page->replyEdit()->property("class").toString().contains(QStringLiteral("error_box")));
    QCOMPARE(page->model()->rowCount(), rows);
    page->emptyReplyTooltip()->hide();
    QCOMPARE(page->replyEdit()->property("class").toString(), QStringLiteral("orv_text orv_border orv_text_edit"));

    QSignalSpy replied(manager(), &SupportManager::replyToTicketDone);
    page->replyEdit()->setPlainText(QStringLiteral("  Version 3.2 \n"));
    QTest::mouseClick(page->replyButton(), Qt::LeftButton);
    // The row appears with the click, before the service has answered: state 1 while on its way,
    // then 0 when delivered or 2 when failed.
    QCOMPARE(page->model()->rowCount(), rows + 1);
    const QModelIndex last = page->model()->index(rows);
    QCOMPARE(last.data(TicketMessageRole::TextRole).toString(), QStringLiteral("Version 3.2"));
    QCOMPARE(last.data(TicketMessageRole::SendStateRole).toInt(), 1);
    QVERIFY(!page->replyEdit()->isEnabled());
    QVERIFY(!page->replyButton()->isEnabled());
    // The box keeps the untrimmed text while the reply is under way and is emptied only by the
    // success, though the row already shows the trimmed one.
    QCOMPARE(page->replyEdit()->toPlainText(), QStringLiteral("  Version 3.2 \n"));
    QVERIFY(m_answers.answer(IpcMessageType::SupportReplyToTicket, QByteArray()));
    QVERIFY(replied.wait(20000));
    QCOMPARE(page->model()->index(rows).data(TicketMessageRole::SendStateRole).toInt(), 0);
    QVERIFY(page->replyEdit()->toPlainText().isEmpty());
    QVERIFY(page->replyEdit()->isEnabled());
    QVERIFY(page->replyButton()->isEnabled());

    // The result for another ticket: no row changes, the box is freed all the same.
    page->replyEdit()->setPlainText(QStringLiteral("draft"));
    // Disabled by hand to imitate a reply under way, so that the result below has something to
    // free.
    page->replyEdit()->setEnabled(false);
    TicketMessageData other(QStringLiteral("elsewhere"));
    other.setSendState(TicketMessageData::SEND_STATE_FAILED);
    // The message carries the failed state and ticket 777. If the page did not compare the ticket
    // id, the last row of ticket 42 would change with it.
    emit manager()->replyToTicketDone(0, UnsentTicketMessage(777, other));
    QCOMPARE(page->model()->rowCount(), rows + 1);
    QCOMPARE(page->model()->index(rows).data(TicketMessageRole::SendStateRole).toInt(), 0);
    QVERIFY(page->replyEdit()->toPlainText().isEmpty());
    QVERIFY(page->replyEdit()->isEnabled());
}

void TestSupportWindowPages::conversationRetryAndLimit()
{
    openConversation(conversation());
    PageTicketDetails* page = details();
    auto* delegate = page->findChild<TicketDetailsDelegate*>();
    QVERIFY(delegate);
    QSignalSpy replied(manager(), &SupportManager::replyToTicketDone);
    page->replyEdit()->setPlainText(QStringLiteral("Rejected"));
    QTest::mouseClick(page->replyButton(), Qt::LeftButton);
    // The new reply is the last row. Its index stays valid for the whole test, because the retries
    // reuse the row and the refused reply adds none.
    const int row = page->model()->rowCount() - 1;
    QVERIFY(m_answers.answer(IpcMessageType::SupportReplyToTicket, kEnvelope, kMappedError));
    QVERIFY(replied.wait(20000));
    QCOMPARE(page->model()->index(row).data(TicketMessageRole::SendStateRole).toInt(), 2);
    QVERIFY(page->replyEdit()->isEnabled());

    // Retried with the budget empty: failed again, with the dialog.
    spendPermits();
    // Emitted by hand in place of a click on the delegate's button.
    emit delegate->btnRetryClicked(page->model()->index(row));
    QCOMPARE(page->model()->index(row).data(TicketMessageRole::SendStateRole).toInt(), 2);
    QCOMPARE(QApplication::activeModalWidget(), page->replyLimitDialog());
    QCOMPARE(page->replyLimitDialog()->errorContent()->titleText(), QStringLiteral("You have just replied to a ticket!"));
    page->replyLimitDialog()->reject();
    // A new reply with the budget empty: refused, nothing added, the text stays.
    page->replyEdit()->setPlainText(QStringLiteral("Later"));
    QTest::mouseClick(page->replyButton(), Qt::LeftButton);
    // The reply and the retry are refused differently: the retry marks its existing row as failed
    // again, while a refused new reply leaves no row at all and keeps the text for later.
    QCOMPARE(page->model()->rowCount(), row + 1);
    QCOMPARE(page->replyEdit()->toPlainText(), QStringLiteral("Later"));
    QVERIFY(page->replyEdit()->isEnabled());
    QCOMPARE(QApplication::activeModalWidget(), page->replyLimitDialog());
    page->replyLimitDialog()->reject();

    QVERIFY(m_rig.refill());
    emit delegate->btnRetryClicked(page->model()->index(row));
    QCOMPARE(page->model()->index(row).data(TicketMessageRole::SendStateRole).toInt(), 1);
    QVERIFY(m_answers.answer(IpcMessageType::SupportReplyToTicket, QByteArray()));
    // The spy already holds the first result, so the state of the row is polled instead of waiting
    // on a count.
    QTRY_COMPARE_WITH_TIMEOUT(page->model()->index(row).data(TicketMessageRole::SendStateRole).toInt(), 0, 20000);
    quint32 ticketId = 0;
    QString subject, text;
    // Request 0 was the rejected reply. Neither the refused retry nor the refused "Later" reached
    // the service, so the accepted retry is request 1.
    QVERIFY(IpcDataSerializator::parseSupportReplyToTicket(
        m_answers.requestsOf(IpcMessageType::SupportReplyToTicket).at(1).getPayload(), ticketId, subject, text));
    QCOMPARE(ticketId, 42u);
    QCOMPARE(text, QStringLiteral("Rejected"));
}

void TestSupportWindowPages::conversationCheckCooldown()
{
    openConversation(conversation());
    OrvAnimatedButton* check = details()->checkMessagesButton();
    QSignalSpy initiated(manager(), &SupportManager::updateStatusInitiated);
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(initiated.count(), 1);
    QVERIFY(check->isAnimated());
    QVERIFY(!check->isEnabled());
    // The click starts both a round and a cooldown of 60000 ms. The end of the round frees the
    // button but leaves the cooldown running.
    QVERIFY(details()->checkCooldown().isActive());
    QCOMPARE(details()->checkCooldown().interval(), 60000);
    // Even a round without changes has to stop the spinner, or the button would stay disabled.
    emit manager()->ticketsUpdateFinished(false);
    QVERIFY(!check->isAnimated());
    QVERIFY(check->isEnabled());

    // Within the minute: only the spinner, for half a second.
    QTest::mouseClick(check, Qt::LeftButton);
    // The button can be pressed again, but no second round starts within the cooldown; the count
    // stays at 1 to the end.
    QCOMPARE(initiated.count(), 1);
    QVERIFY(check->isAnimated());
    QVERIFY(!check->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 5000);
    QVERIFY(!check->isAnimated());
    QCOMPARE(initiated.count(), 1);
}

void TestSupportWindowPages::conversationClosedAndDeleted()
{
    openConversation(conversation(true));
    PageTicketDetails* page = details();
    QVERIFY(page->closedContainer()->isVisible());
    QVERIFY(!page->replyContainer()->isVisible());
    QVERIFY(!page->checkMessagesButton()->isVisible());
    QVERIFY(page->exportButton()->isVisible());
    QVERIFY(page->backButton()->isVisible());

    // A deletion that does not name the shown ticket must not close the page.
    emit manager()->ticketsDeleted({777});
    QCOMPARE(m_rig.currentPage(), int(PageId::TicketDetails));
    emit manager()->messagesDeleted({11});
    QCOMPARE(page->model()->rowCount(), 2);
    // With its ticket gone the conversation cannot stay, so the window goes back to the list.
    emit manager()->ticketsDeleted({42});
    QCOMPARE(m_rig.currentPage(), int(PageId::MyTickets));
    // No longer current: deletions leave the page alone.
    emit manager()->messagesDeleted({12});
    // Still 2 rows, as left by the removal of message 11; message 12 was announced after the page
    // had stopped being current.
    QCOMPARE(page->model()->rowCount(), 2);

    // The same page now shows an open ticket, so each container hidden for the closed one has to
    // come back.
    openConversation(conversation(false));
    QVERIFY(!page->closedContainer()->isVisible());
    QVERIFY(page->replyContainer()->isVisible());
    QVERIFY(page->checkMessagesButton()->isVisible());
}

void TestSupportWindowPages::conversationReads()
{
    // The database gets the open version with three messages, while the signals below carry a
    // closed one. The last read can therefore be told from the emitted ones by its state and its
    // row count.
    QVERIFY(seedTickets({conversation()}));
    openConversation(conversation());
    PageTicketDetails* page = details();
    const TicketData closed = conversation(true);
    // A failed read and a read of another ticket change nothing.
    emit manager()->getTicketDataFromDbDone(false, closed);
    // Ticket 43 is closed as well, so taking it by mistake would hide the reply box and be
    // noticed.
    TicketData other = closed;
    other.setTicketId(43);
    emit manager()->getTicketDataFromDbDone(true, other);
    QVERIFY(page->replyContainer()->isVisible());
    QCOMPARE(page->model()->rowCount(), 3);
    // The shown ticket read again: closed now, with a new answer.
    TicketData fresh = closed;
    fresh.appendMessage(message(13, TicketMessageData::SENDER_AGENT, false, QStringLiteral("Closing this")));
    emit manager()->getTicketDataFromDbDone(true, fresh);
    QCOMPARE(page->model()->rowCount(), 4);
    QVERIFY(page->closedContainer()->isVisible());
    QVERIFY(!page->replyContainer()->isVisible());

    // An update while the page is current and visible reads the ticket at once.
    QSignalSpy read(manager(), &SupportManager::getTicketDataFromDbDone);
    emit manager()->ticketsUpdateFinished(true);
    QVERIFY(read.wait(20000));
    QCOMPARE(read.first().at(1).value<TicketData>().getTicketId(), 42u);
    // From 4 rows back to 3: message 13 was never stored, and a read replaces the conversation as
    // a whole, including its closed state.
    QCOMPARE(page->model()->rowCount(), 3);
    QVERIFY(page->replyContainer()->isVisible());
}

void TestSupportWindowPages::conversationExport_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << "conversation.csv" << true;
    QTest::newRow("replaces an old file") << "old.csv" << true;
    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("missing folder") << "missing/conversation.csv" << false;
    // The same target as the second row, but written under FileSizeCap, so the old file has to
    // survive the failed export.
    QTest::newRow("write fails part-way") << "old.csv" << false;
}

void TestSupportWindowPages::conversationExport()
{
    QFETCH(QString, target);
    QFETCH(bool, written);
    // Two rows use old.csv, so the target alone cannot tell which of them needs the size limit.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = target.isEmpty() ? QString() : dir.filePath(target);
    const QByteArray oldContent = QByteArrayLiteral("old\n");
    if (target == QLatin1String("old.csv")) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldContent);
    }
    int asked = 0;
    PageTicketDetails::setFileNameChooser([&](QWidget*, const QString& folder, const QString& filter) {
        ++asked;
        // QCOMPARE leaves its function with a plain return, which does not compile in a function
        // that returns a string. The inner lambda returns nothing and so can hold the checks.
        [&] {
            QCOMPARE(folder, QDir::homePath());
            QCOMPARE(filter, QStringLiteral("Comma-separated values files (*.csv)"));
        }();
        // An empty path plays the user who cancels the dialog.
        return path;
    });

    // Holds everything that needs care in the file: quotes to double, a comma and a line feed
    // inside a field, and letters outside ASCII to be written as UTF-8.
    const QString opening = QStringLiteral("He said \"stop\", then\nit stopped. Grüße, 東京");
    const TicketData data = ticket(42, 7, false, QStringLiteral("Restore, \"again\""),
                                   {message(10, 2, true, opening), message(11, 1, true, QStringLiteral("Noted"))});
    openConversation(data);
    PageTicketDetails* page = details();
    {
        std::unique_ptr<FileSizeCap> cap;
        if (tag == QLatin1String("write fails part-way")) {
            // The header line alone is 49 bytes, so a limit of 16 breaks the write before the
            // first message. The inner block lifts the limit before the checks and any further
            // file is written.
            cap = std::make_unique<FileSizeCap>(16);
            QVERIFY(cap->ok());
        }
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
    }
    QCOMPARE(asked, 1);
    // Cancelling is no failure: no file is written, and no error dialog may appear either.
    const bool failed = !target.isEmpty() && !written;
    QCOMPARE(QApplication::activeModalWidget() == page->exportErrorDialog(), failed);
    if (failed)
        page->exportErrorDialog()->reject();
    if (!written) {
        if (target == QLatin1String("old.csv")) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), oldContent);
        }
        // Nothing else appeared: no partial file, no temporary one left behind.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QCOMPARE(left, target == QLatin1String("old.csv") ? QStringList{QStringLiteral("old.csv")} : QStringList());
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Compared as raw bytes, so anything in front of the header or a different line end would fail
    // here, before the parser could hide it.
    QVERIFY(bytes.startsWith("Title, Subtitle, Message timestamp, Message text\n"));
    const QList<QStringList> records = parseCsv(QString::fromUtf8(bytes));
    // The header and two messages. The line feed inside the first message does not start a record,
    // because it stands within quotes.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0), (QStringList{"Title", "Subtitle", "Message timestamp", "Message text"}));
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = page->model()->index(row);
        // The expected fields come from the page's model, so the file must say what the page
        // shows. Record 0 is the header, hence row + 1.
        QCOMPARE(records.at(row + 1),
                 (QStringList{index.data(TicketMessageRole::TitleRole).toString(),
                              index.data(TicketMessageRole::SubtitleRole).toString(), kWhen.toString(Qt::TextDate),
                              index.data(TicketMessageRole::TextRole).toString()}));
    }
    QCOMPARE(records.at(1).at(0), QStringLiteral("Restore, \"again\""));
    QCOMPARE(records.at(1).at(1), QStringLiteral("#42"));
    QCOMPARE(records.at(1).at(3), opening);
    // The subtitle with the ticket number belongs to the opening message only, and the answer
    // leaves that column empty, but the column itself is still there.
    QCOMPARE(records.at(2).at(1), QString());
}

// The moc output has to follow in this source, since the class with Q_OBJECT is defined here and
// not in a header.
ORV_GUI_TEST_MAIN(TestSupportWindowPages)
#include "tst_supportwindowpages.moc"
