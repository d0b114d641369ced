/*
 * Checks the support ticket list and the single-ticket conversation: their models, the type filter
 * proxy and the delegates that lay out and draw the rows. Small builder functions make two fixed
 * sets of tickets, and enums name their rows, so the order of the fixture entries and of the enum
 * values must stay the same. Model tests work on local objects, while most of the conversation
 * delegate tests first build a shown view over the conversation fixture and compare its geometry
 * with heights computed from the font. Mouse behaviour is tested both by passing events straight
 * to the delegate and by moving and clicking in the real viewport. Two tests also save
 * screenshots.
 */
#include <QFontMetrics>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

#include "gui/delegates/icontextitem.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/views/support/myticketsdelegate.h"
#include "gui/views/support/myticketsmodel.h"
#include "gui/views/support/myticketsproxy.h"
#include "gui/views/support/ticketdetailsdelegate.h"
#include "gui/views/support/ticketdetailsmodel.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {

// A fixed moment in the past, so that fixtures built by separate calls carry equal timestamps and
// can be compared with each other.
const QDateTime LONG_AGO(QDate(2025, 3, 14), QTime(9, 30));

// Builds a message that has a server id but no local id; the model reports -1 as the local id of
// such a message. Sender 2 is the ticket's user and 1 the support agent, as the expected titles in
// conversationTitles() show.
TicketMessageData message(qint32 id, quint8 sender, bool read, const QString& text = QStringLiteral("Hello"),
                          const QDateTime& when = LONG_AGO)
{
    return TicketMessageData(id, text, when, sender, read);
}

// Every ticket belongs to the user "pat", the name the conversation model puts over the user's
// later messages.
TicketData ticket(quint32 id, quint32 type, bool closed, const QString& subject, const TicketMessageDataList& messages)
{
    return TicketData(id, type, closed, QStringLiteral("pat"), subject, LONG_AGO, LONG_AGO, messages);
}

// Rows of the ticket list fixture, in this order.
enum ListRow { ClosedRead, ClosedUnread, OpenRead, NoMessages, TypeNamed, NoSubjectNoType, OpenUnread };

// Message ids are built from the ticket's place in the list, such as 21 and 22 for the second
// ticket, so a test can name one message across all tickets. Tickets 105 and 106 have no subject:
// type 7 is in TYPES and gives a fallback name, type 99 is not and gives none.
TicketDataList listFixture()
{
    // One unread message is dated now, so the time column is also tested with a timestamp of the
    // current day besides the old ones.
    const QDateTime today = QDateTime::currentDateTime();
    return {ticket(101, 7, true, QStringLiteral("Restore is slow"),
                   {message(11, 2, true), message(12, 1, true, QStringLiteral("Fixed now"))}),
            ticket(102, 8, true, QStringLiteral("Closed but answered"),
                   {message(21, 2, true), message(22, 1, false, QStringLiteral("One more thing"), today)}),
            ticket(103, 8, false, QStringLiteral("Open and read"), {message(31, 2, true, QStringLiteral("Waiting"))}),
            ticket(104, 7, false, QStringLiteral("Nothing yet"), {}),
            ticket(105, 7, false, QString(), {message(51, 2, true, QStringLiteral("Card declined"))}),
            ticket(106, 99, false, QString(), {message(61, 2, true, QStringLiteral("What type?"))}),
            ticket(107, 8, false, QStringLiteral("Open with news"), {message(71, 1, false, QStringLiteral("News"))})};
}

// Type 99 of ticket 106 is left out on purpose of the lookup: it covers the case where no name can
// be found.
const TicketTypeDataList TYPES = {TicketTypeData(7, QStringLiteral("Billing")), TicketTypeData(8, QStringLiteral("Backup"))};

QString lines(int count, const QString& word = QStringLiteral("line"))
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("%1 %2").arg(word).arg(i);
    return list.join(QLatin1Char('\n'));
}

// Builds a reply of the user that has no server id yet (-1) and is told apart by its local id.
// State 1 is a reply being sent, 2 a failed one, and 0 one with nothing left to show below the
// bubble.
TicketMessageData reply(const QString& text, qint64 localId, quint8 state)
{
    TicketMessageData m(-1, localId, text, LONG_AGO, 2, false, true);
    m.setSendState(state);
    return m;
}

// Rows of the conversation fixture, in this order.
enum TalkRow { FiveLines, SixCollapsed, SixAgent, TenCollapsed, SixSending, FailedA, FailedB, SixLast };

// The line counts sit on both sides of the collapse limit: the 5-line message is shown whole,
// while user messages of 6 or 10 lines are cut to 2. The three replies share the id -1, so only
// their local ids 1001 to 1003 distinguish them. The last message is the one that is unread and
// from the agent.
TicketData conversationFixture()
{
    TicketMessageData agent = message(3, 1, true, lines(6, QStringLiteral("agent")));
    return TicketData(42, 7, false, QStringLiteral("pat"), QStringLiteral("Cannot restore my photos"), LONG_AGO, LONG_AGO,
                      {message(1, 2, true, lines(5)), message(2, 2, true, lines(6)), agent,
                       message(4, 2, true, lines(10)), reply(lines(6, QStringLiteral("sending")), 1001, 1),
                       reply(QStringLiteral("First failure"), 1002, 2), reply(QStringLiteral("Second failure"), 1003, 2),
                       message(5, 1, false, lines(6, QStringLiteral("newest")))});
}

// Gives an empty list when no signal came, so a following value(0) yields an invalid QVariant and
// the comparison fails normally instead of reading past the end of the spy.
QList<QVariant> firstArgs(QSignalSpy& spy)
{
    return spy.isEmpty() ? QList<QVariant>() : spy.first();
}

} // namespace

// Qt Test runs the private slots, with init() and cleanup() around each one and around each row of
// a data table. No view, model or delegate therefore carries over from one data row to the next.
class TestTicketModels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listRoles_data();
    void listRoles();
    void listChangesAreResets();
    void markReadClearsTheUnreadStatus();
    void removeTicketsAndMessages();
    void sendStateOfListedReply();
    void typeFilter();
    void rowLayoutKeepsTextsApart();
    void rowScreenshot();

    void conversationTitles();
    void conversationWithoutTicket();
    void conversationEdits();
    void conversationLeavesListRecord();

    void bubbleHeights_data();
    void bubbleHeights();
    void sendStateAddsTheStrip();
    void longMessageCountsEveryLine();
    void mouseSequences_data();
    void mouseSequences();
    void infoIconHover();
    void showMoreThroughTheView();
    void cacheFollowsModelAndWidth();
    void iconTextItemLayout();
    void conversationScreenshot();

private:
    // Measured with the same font settings at run time, so the expected heights hold whatever font
    // the machine provides.
    int lineHeight() const { return GuiUtils::textHeight(GuiUtils::createFont(12, false, false)); }
    // All the height of a row that is not message text. With a line height of 16 it is 20 + 16 + 2
    // * 27 = 90, so a row showing 2 lines is 122 high. Of the 27 at top and bottom, 7 lie outside
    // the bubble, as sendStateAddsTheStrip() checks.
    int overhead() const { return 20 + lineHeight() + 2 * (7 + 20); }
    // Extra height of a row whose reply is being sent or has failed. With a line height of 16 it
    // is 16 + 30 - 7 = 39.
    int strip() const { return lineHeight() + 30 - 7; }
    // A conversation list the delegate works on, as the page builds it.
    void makeConversationView(int width = 700);

    GuiTestLook m_look;
    std::unique_ptr<TicketDetailsModel> m_talk;
    std::unique_ptr<QListView> m_view;
    // Owned by m_view through its parent, so it must not be deleted here and is invalid once the
    // view is gone.
    TicketDetailsDelegate* m_delegate = nullptr;
};

void TestTicketModels::init()
{
    m_look.installStandardLookWithSkin();
}

void TestTicketModels::cleanup()
{
    // The view goes first because it still refers to the model, and it deletes the delegate as its
    // child. The raw pointer is cleared so that no later code reaches the deleted object.
    m_view.reset();
    m_delegate = nullptr;
    m_talk.reset();
    m_look.clear();
}

// Fills m_talk, m_view and m_delegate, which the geometry and mouse tests then use. Item
// rectangles can be read as soon as it returns.
void TestTicketModels::makeConversationView(int width)
{
    m_talk = std::make_unique<TicketDetailsModel>();
    m_talk->setTicket(conversationFixture());
    m_view = std::make_unique<QListView>();
    // Without a vertical scroll bar the viewport keeps its width however tall the conversation
    // gets; a bar would narrow it and could change how text wraps.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->resize(width, 600);
    // Without tracking, a widget gets move events only while a button is held, so hovering would
    // not reach the delegate.
    m_view->viewport()->setMouseTracking(true);
    // The delegate is given the viewport besides its parent, because it takes the wrap width from
    // there and not from the style option, and maps the info icon to global coordinates through
    // it.
    m_delegate = new TicketDetailsDelegate(m_view->viewport(), m_view.get());
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_talk.get());
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Qt delays item layout until the event loop runs; laying out now makes visualRect() correct
    // at once.
    m_view->doItemsLayout();
}

// Status 0 is a closed ticket, 2 an open one, and 1 a ticket with an unread message, which wins
// over closed: ticket 102 is closed but expects 1. A default QVariant in the text column means
// that the role must give no value at all, not an empty string.
void TestTicketModels::listRoles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("status");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QVariant>("text");
    QTest::newRow("closed, read") << int(ClosedRead) << 101u << 0 << 7u << "Restore is slow" << QVariant("Fixed now");
    QTest::newRow("closed, unread message") << int(ClosedUnread) << 102u << 1 << 8u << "Closed but answered"
                                            << QVariant("One more thing");
    QTest::newRow("open, read") << int(OpenRead) << 103u << 2 << 8u << "Open and read" << QVariant("Waiting");
    QTest::newRow("no messages") << int(NoMessages) << 104u << 2 << 7u << "Nothing yet" << QVariant();
    QTest::newRow("no subject: type name") << int(TypeNamed) << 105u << 2 << 7u << "Billing" << QVariant("Card declined");
    QTest::newRow("no subject, unknown type") << int(NoSubjectNoType) << 106u << 2 << 99u << "" << QVariant("What type?");
}

// The expected time text comes from the same formatter the application uses, so the test does not
// depend on the language or date format in force.
void TestTicketModels::listRoles()
{
    QFETCH(int, row);
    QFETCH(uint, id);
    QFETCH(int, status);
    QFETCH(uint, type);
    QFETCH(QString, subject);
    QFETCH(QVariant, text);
    MyTicketsModel model;
    model.setTicketTypes(TYPES);
    model.setTickets(listFixture());
    const QModelIndex index = model.index(row);
    QCOMPARE(index.data(MyTicketsRole::TicketIdRole), QVariant(id));
    QCOMPARE(index.data(MyTicketsRole::StatusRole), QVariant(status));
    QCOMPARE(index.data(MyTicketsRole::TypeIdRole), QVariant(type));
    QCOMPARE(index.data(MyTicketsRole::SubjectRole), QVariant(subject));
    QCOMPARE(index.data(MyTicketsRole::LastMessageTextRole), text);
    const TicketMessageDataList messages = listFixture().at(row).getMessages();
    const QVariant time = messages.isEmpty() ? QVariant()
                        : QVariant(OrvDeskCore::instance()->getLanguageManager()->timeOrDateTimeToString(
                              messages.last().getTimestamp()));
    QCOMPARE(index.data(MyTicketsRole::LastMessageTimeRole), time);
    // Roles the model does not serve must give an invalid value. For Qt::DisplayRole this also
    // means that a plain delegate would find no text to draw.
    for (int other : {int(Qt::DisplayRole), 278, 282, 284, 286})
        QVERIFY2(!index.data(other).isValid(), qPrintable(QString::number(other)));
    // An index past the last row is invalid, and QModelIndex::data() answers for it without asking
    // the model. The next line calls the model directly, so that its own check for an invalid
    // index is tested as well.
    QVERIFY(!model.index(model.rowCount()).data(MyTicketsRole::TicketIdRole).isValid());
    QVERIFY(!model.data(QModelIndex(), MyTicketsRole::TicketIdRole).isValid());
    // An editable row would let a view open an editor on it, for example on a double click.
    QVERIFY(!(model.flags(index) & Qt::ItemIsEditable));
}

// Pins which changes the list model reports. Setting, marking read and removing are one reset
// each, which makes 4, and clear() is the fifth. New ticket types and a new send state emit
// neither a reset nor dataChanged, so a view does not learn of them from these signals.
void TestTicketModels::listChangesAreResets()
{
    MyTicketsModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setTickets(listFixture());
    model.markMessagesRead({22});
    model.removeTickets({104});
    model.removeMessages({61});
    QCOMPARE(resets.count(), 4);
    model.setTicketTypes(TYPES);
    // Message 31 was built without a local id, so the -1 given here agrees with it and the call
    // reports a match.
    QVERIFY(model.setMessagePending({103, TicketMessageData(31, -1, {}, {}, 2, false, true)}, 1));
    QCOMPARE(resets.count(), 4);
    QCOMPARE(changes.count(), 0);
    model.clear();
    QCOMPARE(resets.count(), 5);
    QCOMPARE(model.rowCount(), 0);
    // The types stay after clear().
    model.setTickets({ticket(9, 7, false, QString(), {})});
    QCOMPARE(model.index(0).data(MyTicketsRole::SubjectRole).toString(), QStringLiteral("Billing"));
}

// Reading the last unread message returns a ticket to the status its open or closed state gives:
// 102 goes from 1 to 0 and 107 from 1 to 2. One call covers messages of several tickets, and the
// unknown id 9999 is passed over.
void TestTicketModels::markReadClearsTheUnreadStatus()
{
    MyTicketsModel model;
    model.setTickets(listFixture());
    QCOMPARE(model.index(ClosedUnread).data(MyTicketsRole::StatusRole).toInt(), 1);
    QCOMPARE(model.index(OpenUnread).data(MyTicketsRole::StatusRole).toInt(), 1);
    model.markMessagesRead({22, 71, 9999});
    QCOMPARE(model.index(ClosedUnread).data(MyTicketsRole::StatusRole).toInt(), 0);
    QCOMPARE(model.index(OpenUnread).data(MyTicketsRole::StatusRole).toInt(), 2);
    QVERIFY(model.ticketAt(ClosedUnread)->getMessages().at(1).isRead());
}

void TestTicketModels::removeTicketsAndMessages()
{
    MyTicketsModel model;
    TicketDataList tickets = listFixture();
    // A reply kept beside the message it shares an id with: both carry id 31.
    tickets[OpenRead].appendMessage(TicketMessageData(31, 555, QStringLiteral("twin"), LONG_AGO, 2, false, true));
    tickets[OpenRead].appendMessage(message(32, 1, true, QStringLiteral("stays")));
    model.setTickets(tickets);

    // Seven tickets less 101 and 106 leave five; 4242 is not listed and changes nothing. The first
    // row is then ticket 102.
    model.removeTickets({101, 106, 4242});
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.index(0).data(MyTicketsRole::TicketIdRole).toUInt(), 102u);

    // Removal goes by message id in all tickets. In 103 both holders of id 31 go and 32 stays; in
    // 102 message 22 goes, so 21 with the text "Hello" becomes the last message.
    model.removeMessages({31, 22});
    const TicketData* open = model.ticketAt(1);
    QCOMPARE(open->getTicketId(), 103u);
    QCOMPARE(open->getMessages().size(), 1);
    QCOMPARE(open->getMessages().first().getMessageId(), 32);
    QCOMPARE(model.ticketAt(0)->getMessages().size(), 1);
    QCOMPARE(model.index(0).data(MyTicketsRole::LastMessageTextRole).toString(), QStringLiteral("Hello"));
    // Rows run from 0 to 4 now, so 5 and -1 lie just outside at either end and must give a null
    // pointer.
    QVERIFY(!model.ticketAt(5));
    QVERIFY(!model.ticketAt(-1));
}

// A listed reply is found by its ticket id together with its local id; if either is unknown the
// call returns false and the messages stay equal to what they were.
void TestTicketModels::sendStateOfListedReply()
{
    MyTicketsModel model;
    TicketDataList tickets = listFixture();
    tickets[OpenRead].appendMessage(reply(QStringLiteral("mine"), 777, 1));
    model.setTickets(tickets);
    const TicketData before = *model.ticketAt(OpenRead);

    QVERIFY(!model.setMessagePending({4242, reply({}, 777, 0)}, 2));
    QVERIFY(!model.setMessagePending({103, reply({}, 778, 0)}, 2));
    QCOMPARE(model.ticketAt(OpenRead)->getMessages(), before.getMessages());

    // The new state is the second argument. The reply passed in carries state 0, yet the listed
    // one ends with 2.
    QVERIFY(model.setMessagePending({103, reply({}, 777, 0)}, 2));
    QCOMPARE(model.ticketAt(OpenRead)->getMessages().last().getSendState(), quint8(2));
    // The copy taken before is its own.
    QCOMPARE(before.getMessages().last().getSendState(), quint8(1));
}

namespace {
// Counts how often the filter asks about a row, which shows whether a change of the filter really
// ran the filtering again.
class CountingProxy : public MyTicketsProxy
{
public:
    // Mutable because filterAcceptsRow() is const and still has to count.
    mutable int calls = 0;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        ++calls;
        return MyTicketsProxy::filterAcceptsRow(row, parent);
    }
};

// Reads the ids through the proxy in its row order, so one comparison covers both which tickets
// are shown and how they are ordered.
QList<uint> shownIds(const QAbstractItemModel& proxy)
{
    QList<uint> ids;
    for (int r = 0; r < proxy.rowCount(); ++r)
        ids << proxy.index(r, 0).data(MyTicketsRole::TicketIdRole).toUInt();
    return ids;
}
} // namespace

// The value -1 lets every type through and is the initial filter. Type 5 occurs in no ticket and
// gives an empty list. Filtering also works on type ids without a known name, such as 99.
void TestTicketModels::typeFilter()
{
    MyTicketsModel model;
    model.setTickets(listFixture());
    CountingProxy proxy;
    proxy.setSourceModel(&model);
    QCOMPARE(proxy.typeFilter(), -1);
    QCOMPARE(shownIds(proxy), (QList<uint>{101, 102, 103, 104, 105, 106, 107}));
    proxy.setTypeFilter(7);
    QCOMPARE(shownIds(proxy), (QList<uint>{101, 104, 105}));
    proxy.setTypeFilter(99);
    QCOMPARE(shownIds(proxy), (QList<uint>{106}));
    proxy.setTypeFilter(5);
    QCOMPARE(proxy.rowCount(), 0);
    proxy.setTypeFilter(8);
    QCOMPARE(shownIds(proxy), (QList<uint>{102, 103, 107}));
    // Setting the same type again must not filter again, so the count stays as it is. Going back
    // to -1 afterwards has to raise it, which proves that the counter does notice a real change.
    const int calls = proxy.calls;
    proxy.setTypeFilter(8);
    QCOMPARE(proxy.calls, calls);
    proxy.setTypeFilter(-1);
    QCOMPARE(proxy.rowCount(), 7);
    QVERIFY(proxy.calls > calls);
}

// Tests the row geometry without painting: layoutRow() returns the texts as they will be drawn
// together with their rectangles. Both a narrow and a wide row are used because the subject's room
// grows with the width while the message's limit does not.
void TestTicketModels::rowLayoutKeepsTextsApart()
{
    MyTicketsModel model;
    TicketDataList tickets = listFixture();
    const QString longSubject = QStringLiteral("A very long subject about a restore that never finished ").repeated(4);
    const QString longText = QStringLiteral("A long message line that goes on and on ").repeated(8);
    tickets[ClosedRead].setSubject(longSubject);
    // Appended last because the row shows the last message's text.
    tickets[ClosedRead].appendMessage(message(13, 1, true, longText));
    tickets[NoMessages].setSubject(longSubject);
    model.setTickets(tickets);
    MyTicketsDelegate delegate;
    QStyleOptionViewItem option;
    QCOMPARE(delegate.sizeHint(option, model.index(ClosedRead)).height(), 60);
    QCOMPARE(delegate.sizeHint(option, model.index(NoMessages)).height(), 60);

    for (int width : {640, 1200}) {
        const QRect row(0, 120, width, 60);
        const MyTicketsDelegate::RowLayout cut = delegate.layoutRow(row, model.index(ClosedRead));
        // The character 0x2026 is the ellipsis, so this checks that the subject was shortened and
        // not merely clipped.
        QVERIFY2(cut.subject.endsWith(QChar(0x2026)), qPrintable(cut.subject));
        QCOMPARE(cut.number, QStringLiteral("#101"));
        // QRect::right() is the last column inside the rectangle, so a strict comparison means
        // that neighbouring rectangles share no pixel column. For a row 640 wide starting at 0,
        // row.right() is 639.
        QVERIFY(cut.subjectRect.right() < cut.numberRect.left());
        QVERIFY(cut.numberRect.right() < cut.dateRect.left());
        QVERIFY(cut.dateRect.right() < row.right());
        QCOMPARE(cut.numberRect.bottom(), cut.subjectRect.bottom());
        QVERIFY(!cut.date.isEmpty());
        QVERIFY(cut.message.endsWith(QChar(0x2026)));
        // The message is limited to 440 pixels even in the row that is 1200 wide.
        QVERIFY(GuiUtils::textWidth(cut.message, GuiUtils::createFont(12, false, false)) <= 440);
        // The row starts at 120 and not at 0, so a layout that forgot the row's offset fails here.
        // With a line height of 16 the baseline is 120 + 8 + 32 + 12 = 172, inside the row that
        // ends at 179.
        QCOMPARE(cut.messageBaseline.y(), row.top() + 8 + 2 * lineHeight() + 12);

        // Without messages there is no date, so the subject gets the date's room.
        const MyTicketsDelegate::RowLayout noDate = delegate.layoutRow(row, model.index(NoMessages));
        QVERIFY(noDate.date.isEmpty() && noDate.message.isEmpty());
        QVERIFY(noDate.subjectRect.width() > cut.subjectRect.width());
        QVERIFY(noDate.numberRect.right() < row.right() - 20);
    }
    // A short subject is followed at once by its number.
    const MyTicketsDelegate::RowLayout shortOne = delegate.layoutRow(QRect(0, 0, 640, 60), model.index(OpenRead));
    QCOMPARE(shortOne.subject, QStringLiteral("Open and read"));
    // The number starts 5 pixels after the subject's rectangle, which means the rectangle is as
    // wide as the text and does not fill the free room.
    QCOMPARE(shortOne.numberRect.left(), shortOne.subjectRect.left() + shortOne.subjectRect.width() + 5);
    QCOMPARE(shortOne.status, 2);
}

void TestTicketModels::rowScreenshot()
{
    MyTicketsModel model;
    model.setTicketTypes(TYPES);
    TicketDataList tickets = listFixture();
    tickets[ClosedRead].setSubject(QStringLiteral("A very long subject about a restore that never finished, again and again"));
    model.setTickets(tickets);
    MyTicketsProxy proxy;
    proxy.setSourceModel(&model);
    // Declared after the model and the proxy, so it is destroyed before them and does not outlive
    // what it shows.
    QListView view;
    // A view does not take ownership of a delegate set on it; the parent given here makes sure it
    // is deleted.
    view.setItemDelegate(new MyTicketsDelegate(&view));
    view.setModel(&proxy);
    // Seven rows of 60 and 4 pixels over give 424, so the whole fixture should fit into the
    // picture.
    view.resize(640, 7 * 60 + 4);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.visualRect(proxy.index(3, 0)).height(), 60);
    // An empty result from saveScreenshot() counts as a failure, so the test does not pass without
    // a picture.
    QVERIFY(!saveScreenshot(&view, QStringLiteral("support_ticket_rows")).isEmpty());
}

void TestTicketModels::conversationTitles()
{
    TicketDetailsModel model;
    TicketData t = conversationFixture();
    // Senders 2, 1, 2 and 5 cover every title case: the user's opening message gets the subject
    // and the ticket number, the agent a fixed name, a later user message the user's name, and an
    // unknown sender nothing.
    t.setMessages({message(1, 2, true), message(2, 1, true), message(3, 2, true), message(4, 5, true)});
    model.setTicket(t);
    // Collects one role over all rows, so each check below sees the whole conversation and also
    // notices a title in a row where none belongs.
    auto column = [&](int role) {
        QStringList values;
        for (int r = 0; r < model.rowCount(); ++r)
            values << model.index(r).data(role).toString();
        return values;
    };
    QCOMPARE(column(TicketMessageRole::TitleRole),
             (QStringList{"Cannot restore my photos", "Support Agent", "pat", ""}));
    QCOMPARE(column(TicketMessageRole::SubtitleRole), (QStringList{"#42", "", "", ""}));
    QCOMPARE(model.index(3).data(TicketMessageRole::SenderTypeRole), QVariant(5));

    // Without subject: the type's name, or nothing for a type not listed.
    t.setSubject(QString());
    model.setTicketData(t);
    // The type is 7, but this model has no type names yet, so the title is empty. It becomes
    // "Billing" as soon as the names are set, without the ticket being set again.
    QCOMPARE(model.index(0).data(TicketMessageRole::TitleRole).toString(), QString());
    model.setTicketTypes(TYPES);
    QCOMPARE(model.index(0).data(TicketMessageRole::TitleRole).toString(), QStringLiteral("Billing"));
    t.setTypeId(12);
    model.setTicketData(t);
    QCOMPARE(model.index(0).data(TicketMessageRole::TitleRole).toString(), QString());

    // Opened by the agent: no ticket number.
    t.setMessages({message(1, 1, true), message(2, 2, true)});
    model.setTicketData(t);
    QCOMPARE(column(TicketMessageRole::TitleRole), (QStringList{"Support Agent", "pat"}));
    QCOMPARE(column(TicketMessageRole::SubtitleRole), (QStringList{"", ""}));

    TestTranslator catalogue;
    // The context and source text must match those the model translates with, or the lookup finds
    // nothing and the English title stays.
    catalogue.add("TicketDetailsModel", "Support Agent", QStringLiteral("Agent du support"));
    catalogue.install();
    model.retranslate();
    QCOMPARE(model.index(0).data(TicketMessageRole::TitleRole).toString(), QStringLiteral("Agent du support"));
    // Taken out again here so that the checks below run without the test's translation.
    catalogue.install(false);

    const QModelIndex first = model.index(0);
    QCOMPARE(first.data(TicketMessageRole::TextRole).toString(), QStringLiteral("Hello"));
    // A message without a local id reports -1, as a 64-bit value.
    QCOMPARE(first.data(TicketMessageRole::LocalIdRole), QVariant(qint64(-1)));
    QCOMPARE(first.data(TicketMessageRole::TimeTextRole).toString(),
             OrvDeskCore::instance()->getLanguageManager()->timeOrDateTimeToString(LONG_AGO));
    QCOMPARE(first.data(TicketMessageRole::MessageRole).value<TicketMessageData>(), t.getMessages().first());
    for (int other : {int(Qt::DisplayRole), 256, 277, 279, 285, 288})
        QVERIFY2(!first.data(other).isValid(), qPrintable(QString::number(other)));
    // The first check calls the model with an invalid index. In the second, the ticket has two
    // messages, so row 2 is one past the end.
    QVERIFY(!model.data(QModelIndex(), TicketMessageRole::TextRole).isValid());
    QVERIFY(!model.index(2).data(TicketMessageRole::TextRole).isValid());
}

// With no ticket set, adding a reply or changing a send state must be ignored without any signal;
// a view told of an inserted row that does not exist would get out of step with the model.
void TestTicketModels::conversationWithoutTicket()
{
    TicketDetailsModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.unreadMessageIds().isEmpty());
    model.addMessage(TicketMessageData(QStringLiteral("lost")));
    model.setMessageSendState({42, reply({}, 1001, 0)}, 2);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(inserted.count() + changed.count(), 0);

    model.setTicket(conversationFixture());
    QCOMPARE(model.rowCount(), 8);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.hasTicket());
}

void TestTicketModels::conversationEdits()
{
    TicketDetailsModel model;
    model.setTicket(conversationFixture());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The newest message is shown whole whatever its flag; the others by their flags.
    QCOMPARE(model.index(SixLast).data(TicketMessageRole::CollapsedRole), QVariant(false));
    QCOMPARE(model.index(SixCollapsed).data(TicketMessageRole::CollapsedRole), QVariant(true));
    QCOMPARE(model.index(SixAgent).data(TicketMessageRole::CollapsedRole), QVariant(false));
    // The only message of a ticket is also its newest, so it is shown whole although it comes from
    // the user.
    TicketDetailsModel single;
    single.setTicket(ticket(1, 7, false, QStringLiteral("s"), {message(1, 2, true)}));
    QCOMPARE(single.index(0).data(TicketMessageRole::CollapsedRole), QVariant(false));

    // The three replies are not marked as read either, yet only the agent's message 5 is reported:
    // the user's own messages do not count as unread.
    QCOMPARE(model.unreadMessageIds(), (QSet<qint32>{5}));

    // Only the collapsed flag and the send state are written.
    QVERIFY(!model.setData(model.index(FiveLines), QStringLiteral("changed"), TicketMessageRole::TextRole));
    QVERIFY(!model.setData(model.index(FiveLines), 3, TicketMessageRole::SenderTypeRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model.setData(model.index(SixCollapsed), false, TicketMessageRole::CollapsedRole));
    QVERIFY(model.setData(model.index(FiveLines), 2, TicketMessageRole::SendStateRole));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(SixCollapsed));
    // An empty list of roles in dataChanged means that any role may have changed, so a view must
    // refresh the row as a whole.
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>());
    QCOMPARE(model.index(SixCollapsed).data(TicketMessageRole::CollapsedRole), QVariant(false));
    QCOMPARE(model.index(FiveLines).data(TicketMessageRole::SendStateRole), QVariant(2));
    QVERIFY(!model.setData(model.index(99), false, TicketMessageRole::CollapsedRole));

    // Send states: only for a reply of this ticket with a listed local id.
    changed.clear();
    model.setMessageSendState({43, reply({}, 1002, 0)}, 0);
    model.setMessageSendState({42, reply({}, 5555, 0)}, 0);
    QCOMPARE(changed.count(), 0);
    // The reply passed in has state 2, but the state written is the second argument, 0. Local id
    // 1002 picks the first of the two failed replies, although both have the message id -1.
    model.setMessageSendState({42, reply({}, 1002, 2)}, 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toModelIndex(), model.index(FailedA));
    QCOMPARE(model.index(FailedA).data(TicketMessageRole::SendStateRole), QVariant(0));

    // A reply after the agent's last message leaves it as it is.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const TicketMessageData mine(lines(7, QStringLiteral("mine")));
    model.addMessage(mine);
    QCOMPARE(inserted.count(), 1);
    // The fixture fills rows 0 to 7, so the new reply is inserted at row 8.
    QCOMPARE(inserted.first().at(1).toInt(), 8);
    QCOMPARE(model.index(SixLast).data(TicketMessageRole::CollapsedRole), QVariant(false));
    // A message built from text alone brings its own local id and starts in state 1, being sent.
    // The model must keep that id, since later state changes find the reply by it.
    QCOMPARE(model.index(8).data(TicketMessageRole::LocalIdRole), QVariant(mine.getLocalId()));
    QCOMPARE(model.index(8).data(TicketMessageRole::SendStateRole), QVariant(1));
    // The user's own last message, expanded, is collapsed again when a further reply follows.
    QVERIFY(model.setData(model.index(8), false, TicketMessageRole::CollapsedRole));
    // The next local id keeps the two replies distinguishable.
    model.addMessage(reply(QStringLiteral("and another"), mine.getLocalId() + 1, 1));
    QCOMPARE(model.index(8).data(TicketMessageRole::CollapsedRole), QVariant(true));

    // Ten messages less ids 2 and 4 leave eight. Message 1 stays in row 0, so the agent's message
    // 3 moves up to row 1.
    model.removeMessages({2, 4});
    QCOMPARE(model.rowCount(), 8);
    QCOMPARE(model.index(1).data(TicketMessageRole::TextRole).toString(), lines(6, QStringLiteral("agent")));
}

// The conversation model must work on its own copy of the ticket. It is filled from the list's
// record and then changed in three ways: a reply added, a send state changed and a message
// expanded. None of these may show up in the list.
void TestTicketModels::conversationLeavesListRecord()
{
    MyTicketsModel list;
    TicketDataList tickets = listFixture();
    tickets[OpenRead].appendMessage(reply(QStringLiteral("mine"), 777, 1));
    list.setTickets(tickets);
    const TicketMessageDataList before = list.ticketAt(OpenRead)->getMessages();

    TicketDetailsModel talk;
    talk.setTicket(*list.ticketAt(OpenRead));
    talk.addMessage(TicketMessageData(QStringLiteral("new reply")));
    talk.setMessageSendState({103, reply({}, 777, 0)}, 2);
    QVERIFY(talk.setData(talk.index(0), false, TicketMessageRole::CollapsedRole));
    // The listed ticket had message 31 and the reply 777; the new reply makes three here, while
    // the list keeps two.
    QCOMPARE(talk.rowCount(), 3);
    QCOMPARE(list.ticketAt(OpenRead)->getMessages(), before);
    // The collapsed flag is checked on its own, so the test does not depend on whether comparing
    // messages covers it.
    QVERIFY(list.ticketAt(OpenRead)->getMessages().first().isCollapsed());
}

// The limit lies between 5 and 6 lines: 5 are shown whole and 6 are cut to 2. The agent's message
// and the last one show all 6 lines, and a failed reply of one line still gets the strip below it.
void TestTicketModels::bubbleHeights_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("shownLines");
    QTest::addColumn<bool>("withStrip");
    QTest::newRow("5 lines never collapse") << int(FiveLines) << 5 << false;
    QTest::newRow("6 lines collapsed") << int(SixCollapsed) << 2 << false;
    QTest::newRow("6 lines expanded (agent)") << int(SixAgent) << 6 << false;
    QTest::newRow("10 lines collapsed") << int(TenCollapsed) << 2 << false;
    QTest::newRow("sending: strip below") << int(SixSending) << 2 << true;
    QTest::newRow("failed one-liner") << int(FailedA) << 1 << true;
    QTest::newRow("last message whole") << int(SixLast) << 6 << false;
}

// With a line height of 16, the reply being sent needs 2 * 16 + 90 + 39 = 161. The delegate's own
// answer and the height the view gives the row must both match.
void TestTicketModels::bubbleHeights()
{
    QFETCH(int, row);
    QFETCH(int, shownLines);
    QFETCH(bool, withStrip);
    makeConversationView();
    const QModelIndex index = m_talk->index(row);
    // The option is left without a rectangle, which shows that the size hint does not need one:
    // the width comes from the viewport.
    QStyleOptionViewItem option;
    const int expected = shownLines * lineHeight() + overhead() + (withStrip ? strip() : 0);
    QCOMPARE(m_delegate->sizeHint(option, index).height(), expected);
    QCOMPARE(m_view->visualRect(index).height(), expected);
    QCOMPARE(m_view->visualRect(index).width(), m_view->viewport()->width());
}

void TestTicketModels::sendStateAddsTheStrip()
{
    makeConversationView();
    const QModelIndex index = m_talk->index(SixSending);
    QStyleOptionViewItem option;
    const int sending = m_delegate->sizeHint(option, index).height();
    const QRect item = m_view->visualRect(index);
    // The bubble is the row less a margin of 7 at top and bottom, and less the strip while there
    // is one.
    QCOMPARE(m_delegate->bubbleRect(item, index).height(), item.height() - 2 * 7 - strip());
    m_talk->setMessageSendState({42, reply({}, 1001, 0)}, 0);
    QCOMPARE(m_delegate->sizeHint(option, index).height(), sending - strip());
    // This passes the old, taller rectangle on purpose. bubbleRect() works from the rectangle it
    // is given and the current state, so without the strip the bubble fills all but the margins.
    QCOMPARE(m_delegate->bubbleRect(item, index).height(), item.height() - 2 * 7);
    // The view lays out changed rows later from the event loop, so the check has to wait, whereas
    // the delegate's answer above is right at once.
    QTRY_COMPARE(m_view->visualRect(index).height(), sending - strip());
}

void TestTicketModels::longMessageCountsEveryLine()
{
    // Far beyond what the text layout does in one step.
    QWidget viewport;
    viewport.resize(700, 400);
    TicketDetailsModel model;
    // The single message is the newest one and therefore not collapsed, so all 400 lines must
    // count towards the height.
    model.setTicket(ticket(1, 7, false, QStringLiteral("s"), {message(1, 1, true, lines(400))}));
    TicketDetailsDelegate delegate(&viewport);
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0)).height(), 400 * lineHeight() + overhead());
}

namespace {
// One mouse action each. The target is the "show more" link or the "try again" button, depending
// on the row under test, and "elsewhere" is a point in the same bubble away from it.
enum Step { PressTarget, ReleaseTarget, PressElsewhere, ReleaseElsewhere, RightPressTarget, RightReleaseTarget,
            PressOtherRowTarget, DoubleClickTarget };
}

// A click counts when the left button goes down and up on the same target in the same row. Any
// other press in between cancels it, and a release uses it up, so a second release does nothing.
// The expanded column matters just for the "show more" rows.
void TestTicketModels::mouseSequences_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("expanded");
    QTest::newRow("try again: press, release") << int(FailedA) << QList<int>{PressTarget, ReleaseTarget} << 1 << false;
    // Qt sends a double-click event in place of the second press, so it has to start a click like
    // a press; otherwise every second one of several fast clicks would be lost.
    QTest::newRow("try again: double click, release") << int(FailedA) << QList<int>{DoubleClickTarget, ReleaseTarget}
                                                      << 1 << false;
    QTest::newRow("try again: press elsewhere, release on it")
        << int(FailedA) << QList<int>{PressElsewhere, ReleaseTarget} << 0 << false;
    QTest::newRow("try again: press on it, release elsewhere")
        << int(FailedA) << QList<int>{PressTarget, ReleaseElsewhere} << 0 << false;
    QTest::newRow("try again: press on it, press elsewhere, release on it")
        << int(FailedA) << QList<int>{PressTarget, PressElsewhere, ReleaseTarget} << 0 << false;
    QTest::newRow("try again: right button") << int(FailedA) << QList<int>{RightPressTarget, RightReleaseTarget} << 0
                                             << false;
    QTest::newRow("try again: pressed on another row") << int(FailedA) << QList<int>{PressOtherRowTarget, ReleaseTarget}
                                                       << 0 << false;
    QTest::newRow("try again: a second release does nothing")
        << int(FailedA) << QList<int>{PressTarget, ReleaseTarget, ReleaseTarget} << 1 << false;
    QTest::newRow("show more: press, release") << int(SixCollapsed) << QList<int>{PressTarget, ReleaseTarget} << 0
                                               << true;
    QTest::newRow("show more: press elsewhere, release on it")
        << int(SixCollapsed) << QList<int>{PressElsewhere, ReleaseTarget} << 0 << false;
    QTest::newRow("show more: right button") << int(SixCollapsed) << QList<int>{RightPressTarget, RightReleaseTarget}
                                             << 0 << false;
}

// Plays the steps by calling editorEvent() directly, which gives exact control over the order of
// events and over the row each is sent to.
void TestTicketModels::mouseSequences()
{
    QFETCH(int, row);
    QFETCH(QList<int>, steps);
    QFETCH(int, retries);
    QFETCH(bool, expanded);
    makeConversationView();
    QSignalSpy retry(m_delegate, &TicketDetailsDelegate::btnRetryClicked);
    const bool showMore = row == SixCollapsed;
    auto targetOf = [&](int r) {
        const QModelIndex index = m_talk->index(r);
        const QRect item = m_view->visualRect(index);
        return showMore ? m_delegate->showMoreRect(item, index).center() : m_delegate->tryAgainRect(item, index).center();
    };
    // Another row with the same kind of target, so a wrong result comes from mixing up rows and
    // not from a missing target.
    const int otherRow = showMore ? TenCollapsed : FailedB;
    for (int step : steps) {
        const int r = step == PressOtherRowTarget ? otherRow : row;
        const QModelIndex index = m_talk->index(r);
        QStyleOptionViewItem option;
        // Read again for each step, because an earlier step may have expanded a message and so
        // changed the rectangles.
        option.rect = m_view->visualRect(index);
        // Sizing the row first makes it the one laid out last, so the rectangles asked for next
        // belong to this row.
        m_delegate->sizeHint(option, index);
        const QPoint target = targetOf(r);
        const QPoint elsewhere = m_delegate->bubbleRect(option.rect, index).topLeft() + QPoint(30, 5);
        QEvent::Type type = QEvent::MouseButtonPress;
        Qt::MouseButton button = Qt::LeftButton;
        QPoint at = target;
        switch (step) {
        case ReleaseTarget: type = QEvent::MouseButtonRelease; break;
        case PressElsewhere: at = elsewhere; break;
        case ReleaseElsewhere: type = QEvent::MouseButtonRelease; at = elsewhere; break;
        case RightPressTarget: button = Qt::RightButton; break;
        case RightReleaseTarget: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
        case DoubleClickTarget: type = QEvent::MouseButtonDblClick; break;
        default: break;
        }
        // For a release, the buttons still held no longer include the one released, hence
        // NoButton. For a press they include the one just pressed.
        QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        m_delegate->editorEvent(&event, m_talk.get(), option, index);
    }
    QCOMPARE(retry.count(), retries);
    if (retries)
        QCOMPARE(retry.first().first().toModelIndex(), m_talk->index(row));
    if (showMore)
        QCOMPARE(m_talk->index(row).data(TicketMessageRole::CollapsedRole).toBool(), !expanded);
}

// Entering the icon is reported once with its rectangle in global coordinates, and further moves
// on it are silent. Going straight from one icon to another reports the new one without a leave in
// between.
void TestTicketModels::infoIconHover()
{
    makeConversationView();
    QSignalSpy entered(m_delegate, &TicketDetailsDelegate::failedInfoIconEntered);
    QSignalSpy left(m_delegate, &TicketDetailsDelegate::failedInfoIconLeft);
    // Sends a move with no button held to a row, either on its icon or to the middle of its
    // bubble, and returns the icon's rectangle in viewport coordinates.
    auto move = [&](int r, bool onIcon) {
        const QModelIndex index = m_talk->index(r);
        QStyleOptionViewItem option;
        option.rect = m_view->visualRect(index);
        m_delegate->sizeHint(option, index);
        const QPoint at = onIcon ? m_delegate->infoIconRect(option.rect, index).center()
                                 : m_delegate->bubbleRect(option.rect, index).center();
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        m_delegate->editorEvent(&event, m_talk.get(), option, index);
        return m_delegate->infoIconRect(option.rect, index);
    };
    // A reply still being sent has a strip but no info icon, which is told by a null rectangle.
    QVERIFY(m_delegate->infoIconRect(m_view->visualRect(m_talk->index(SixSending)), m_talk->index(SixSending)).isNull());
    const QRect iconA = move(FailedA, true);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(firstArgs(entered).value(0).toRect(),
             QRect(m_view->viewport()->mapToGlobal(iconA.topLeft()), iconA.size()));
    move(FailedA, true);
    QCOMPARE(entered.count(), 1);
    const QRect iconB = move(FailedB, true);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(left.count(), 0);
    QCOMPARE(entered.last().first().toRect(), QRect(m_view->viewport()->mapToGlobal(iconB.topLeft()), iconB.size()));
    move(FailedB, false);
    QCOMPARE(left.count(), 1);
    // The icon was already left, so a move in another row must not report it a second time.
    move(SixSending, false);
    QCOMPARE(left.count(), 1);
    QCOMPARE(entered.count(), 2);
}

// Here events go through the real viewport, so the way from the view to the delegate and back into
// the model is covered too.
void TestTicketModels::showMoreThroughTheView()
{
    makeConversationView();
    const QModelIndex index = m_talk->index(SixCollapsed);
    const int collapsed = 2 * lineHeight() + overhead();
    QCOMPARE(m_view->visualRect(index).height(), collapsed);
    const QRect item = m_view->visualRect(index);
    // Taken while the message is collapsed; the click below uses this point before anything has
    // moved.
    const QPoint link = m_delegate->showMoreRect(item, index).center();

    // Hovering the link shows the pointing hand; the bubble's text the arrow.
    QTest::mouseMove(m_view->viewport(), link);
    QTRY_COMPARE(m_view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(m_view->viewport(), m_delegate->bubbleRect(item, index).topLeft() + QPoint(30, 30));
    QTRY_COMPARE(m_view->viewport()->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, link);
    QStyleOptionViewItem option;
    // The delegate must give the expanded height at once; the view follows with its next layout,
    // which is why the line after it waits.
    QCOMPARE(m_delegate->sizeHint(option, index).height(), 6 * lineHeight() + overhead());
    QTRY_COMPARE(m_view->visualRect(index).height(), 6 * lineHeight() + overhead());
    // For good: other rows laid out, a reply appended, the cache dropped.
    m_talk->addMessage(TicketMessageData(QStringLiteral("one more")));
    // With the cache gone, the height can come only from the model. The message stays at 6 lines
    // because the click wrote its collapsed flag there and not just into the delegate.
    m_delegate->resetCache();
    for (int r = 0; r < m_talk->rowCount(); ++r)
        m_delegate->sizeHint(option, m_talk->index(r));
    QCOMPARE(m_delegate->sizeHint(option, index).height(), 6 * lineHeight() + overhead());
    QCOMPARE(m_talk->index(SixCollapsed).data(TicketMessageRole::CollapsedRole), QVariant(false));
}

// The delegate keeps a layout between calls, so each step first lays a row out, then changes the
// model or the width, and compares the result with that of a new delegate. A kept layout that was
// used too long shows up as a different height.
void TestTicketModels::cacheFollowsModelAndWidth()
{
    // The viewport alone: no view lays rows out behind the test's back.
    QWidget viewport;
    viewport.resize(700, 400);
    TicketDetailsModel model;
    TicketDetailsDelegate delegate(&viewport);
    // Long paragraphs, so the wrap width changes the line count.
    TicketData t = conversationFixture();
    TicketMessageDataList messages = t.getMessages();
    // This message is from the agent and thus shown whole, so its height follows the wrap width
    // directly. The other long one is a collapsed user message.
    messages[SixAgent] = message(3, 1, true, QStringLiteral("support says this ").repeated(45));
    messages[TenCollapsed] = message(4, 2, true, QStringLiteral("words that wrap around ").repeated(30));
    t.setMessages(messages);
    model.setTicket(t);
    QStyleOptionViewItem option;
    auto height = [&](TicketDetailsDelegate& d, int row) { return d.sizeHint(option, model.index(row)).height(); };
    // The row laid out last first, then every other row.
    auto sameAsFresh = [&](int laidOut, const char* when) {
        TicketDetailsDelegate fresh(&viewport);
        QList<int> rows{laidOut};
        for (int r = 0; r < model.rowCount(); ++r)
            rows << r;
        for (int r : rows)
            QVERIFY2(height(delegate, r) == height(fresh, r), qPrintable(QStringLiteral("%1, row %2").arg(when).arg(r)));
    };

    // Row 1 laid out, then a reset puts the long agent message there.
    QCOMPARE(height(delegate, 1), 2 * lineHeight() + overhead());
    model.removeMessages({1});
    QVERIFY(height(delegate, 1) > 6 * lineHeight() + overhead());
    sameAsFresh(1, "after removeMessages");

    // A narrower viewport wraps the same text into more lines.
    const int wide = height(delegate, 1);
    // Nothing in the model changes here, so the delegate has to notice the new width by itself.
    viewport.resize(420, 400);
    QVERIFY(height(delegate, 1) > wide);
    sameAsFresh(1, "after a narrower viewport");

    // Rows inserted before the laid-out one, and a reload.
    height(delegate, 2);
    model.addMessage(TicketMessageData(lines(3)));
    TicketData shifted = *model.ticket();
    TicketMessageDataList moved = shifted.getMessages();
    // Inserting at the front moves everything down by one: row 2 held the long collapsed message 4
    // and now holds the agent's message 3, while message 4 goes to row 3.
    moved.insert(0, message(77, 2, true, lines(12)));
    shifted.setMessages(moved);
    // Laid out once more after the reply was added, so that row 2 is the kept one when the reload
    // comes.
    height(delegate, 2);
    model.setTicketData(shifted);
    sameAsFresh(2, "after a reload");
    // A state written through the model reaches the kept row as well.
    height(delegate, 3);
    // Row 3 is message 4, whose one long paragraph wraps into many lines, so expanding it changes
    // the height.
    QVERIFY(model.setData(model.index(3), false, TicketMessageRole::CollapsedRole));
    sameAsFresh(3, "after a collapsed flag changed");
}

// The width is text, spacing and icon together. The spacing counts even without text, which gives
// 4 + 15 = 19, and the height is the icon's 12 whatever the height of the text.
void TestTicketModels::iconTextItemLayout()
{
    IconTextItem item;
    item.icon = QPixmap(15, 12);
    item.font = GuiUtils::createFont(12, false, false);
    item.spacing = 4;
    QCOMPARE(item.size(), QSize(4 + 15, 12));
    item.text = QStringLiteral("Try Again");
    QCOMPARE(item.size(), QSize(GuiUtils::textWidth(item.text, item.font) + 4 + 15, 12));
}

void TestTicketModels::conversationScreenshot()
{
    makeConversationView(700);
    // The bar may show again here so that its absence below proves that the whole conversation
    // fits.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setStyleSheet(QStringLiteral("QListView { background: white; }"));
    int height = 0;
    for (int r = 0; r < m_talk->rowCount(); ++r)
        height += m_view->visualRect(m_talk->index(r)).height();
    // The frame is drawn around the viewport on both sides, so its width is added twice; otherwise
    // the last row would be cut off and the scroll bar would appear.
    m_view->resize(700, height + 2 * m_view->frameWidth());
    // The bar is updated with the view's delayed layout, so its disappearance has to be waited
    // for.
    QTRY_VERIFY(!m_view->verticalScrollBar()->isVisible());
    QVERIFY(!saveScreenshot(m_view.get(), QStringLiteral("support_conversation")).isEmpty());
}

// The test class is declared in a .cpp file, so its moc output has to be included here as well;
// without it the meta-object that Q_OBJECT declares would be undefined when linking.
ORV_GUI_TEST_MAIN(TestTicketModels)
#include "tst_ticketmodels.moc"
