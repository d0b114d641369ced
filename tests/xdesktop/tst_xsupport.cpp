// The support window's drop-down lists on an X desktop: the problem type of a new ticket and the
// filter of the ticket list open on a click, and a click on the second entry shows it and takes
// effect (the ticket is sent with that type; the list keeps only the tickets of the type chosen).

#include <QtTest>

#include "desktopstack.h"
#include "xcombobox.h"
#include "xdesktoptest.h"

namespace {
constexpr int kWait = DesktopStack::kWaitMs;
const QString kTypeCombo = QStringLiteral("PageSubmitTicket/OrvComboBox");
const QString kFilterCombo = QStringLiteral("PageMyTickets/OrvComboBox");
const QString kTickets = QStringLiteral("PageMyTickets/QListView");
} // namespace

class TestXSupport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void problemTypeListPicksTheSecondType();
    void ticketsFilterListKeepsTheTicketsOfTheType();

private:
    bool showSupportView(const QString& button);
    // The ticket list once it shows that many rows.
    bool waitForTickets(int rows);

    DesktopStack m_stack{QStringLiteral("xsupport")};
    XComboBox m_combo{m_stack};
    QString m_sentType;
};

void TestXSupport::initTestCase()
{
    QVERIFY2(m_stack.start(), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("MainWindow/OrvNavBtn=Support")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.waitForWindow(QStringLiteral("SupportWindow")).isValid(), qPrintable(m_stack.error()));
}

void TestXSupport::init()
{
    if (m_stack.earlierStepFailed())
        QSKIP("an earlier step failed");
}

void TestXSupport::cleanup()
{
    m_stack.afterStep();
}

void TestXSupport::cleanupTestCase()
{
    m_stack.stop();
}

bool TestXSupport::showSupportView(const QString& button)
{
    // "My Tickets" is a button with a counter over it: any button of the bar with the text.
    return m_stack.clickToCheck(QStringLiteral("SupportWindow/m_wNavBar/*=") + button);
}

bool TestXSupport::waitForTickets(int rows)
{
    return m_stack.waitForWidget(kTickets, kWait, [rows](const XWidget& w) { return w.rows.size() == rows; })
        .isValid();
}

void TestXSupport::problemTypeListPicksTheSecondType()
{
    QVERIFY2(showSupportView(QStringLiteral("New Ticket")), qPrintable(m_stack.error()));
    // The types come from the back end.
    QVERIFY2(m_stack.waitForWidget(kTypeCombo, kWait, [](const XWidget& w) { return !w.text.isEmpty(); }).isValid(),
             qPrintable(m_stack.error()));
    const XWidget list = m_combo.open(kTypeCombo);
    QVERIFY2(list.isValid(), qPrintable(m_stack.error()));
    QVERIFY2(list.rows.size() >= 2, qPrintable(QString::number(list.rows.size())));
    m_sentType = list.rows.at(1).text;
    QVERIFY(!m_stack.screenshot(QStringLiteral("01_problem_types_open")).isEmpty());
    QVERIFY2(m_combo.pick(kTypeCombo, 1, m_sentType), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageSubmitTicket/MaxCharTextEdit")), qPrintable(m_stack.error()));
    QVERIFY(m_stack.screen().type(QStringLiteral("The restore list would not open on my desktop.")));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageSubmitTicket/OrvButton")), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("02_ticket_sent")).isEmpty());
    QVERIFY2(showSupportView(QStringLiteral("My Tickets")), qPrintable(m_stack.error()));
    QVERIFY2(waitForTickets(1), qPrintable(m_stack.error()));
}

void TestXSupport::ticketsFilterListKeepsTheTicketsOfTheType()
{
    // "All" first, then every type.
    XWidget list = m_combo.open(kFilterCombo);
    QVERIFY2(list.isValid(), qPrintable(m_stack.error()));
    QVERIFY2(list.rows.size() >= 3, qPrintable(QString::number(list.rows.size())));
    const QString all = list.rows.at(0).text;
    const QString first = list.rows.at(1).text;
    const int sent = list.rowWithText(m_sentType);
    QVERIFY(sent > 1);
    QVERIFY(!m_stack.screenshot(QStringLiteral("03_ticket_filter_open")).isEmpty());
    // The second entry, a type the ticket does not have: the list empties.
    QVERIFY2(m_combo.pick(kFilterCombo, 1, first), qPrintable(m_stack.error()));
    QVERIFY2(waitForTickets(0), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("04_other_type_chosen")).isEmpty());
    QVERIFY2(m_combo.open(kFilterCombo).isValid(), qPrintable(m_stack.error()));
    QVERIFY2(m_combo.pick(kFilterCombo, sent, m_sentType), qPrintable(m_stack.error()));
    QVERIFY2(waitForTickets(1), qPrintable(m_stack.error()));
    QVERIFY2(m_combo.open(kFilterCombo).isValid(), qPrintable(m_stack.error()));
    QVERIFY2(m_combo.pick(kFilterCombo, 0, all), qPrintable(m_stack.error()));
    QVERIFY2(waitForTickets(1), qPrintable(m_stack.error()));
}

ORV_XDESKTOP_TEST_MAIN(TestXSupport)
#include "tst_xsupport.moc"
