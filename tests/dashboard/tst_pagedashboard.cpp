/*
 * Drives PageDashboard without a server: account changes go through a UserAccount, while
 * connection states, messages and jobs reach the page by calling its slots by name. The tests then
 * read the page's own widgets to see what a user would see. Look and account are installed before
 * each test and data row and cleared after it, and each page is built on the stack within that
 * span.
 */
#include <QFrame>
#include <QLabel>
#include <QtTest>

#include "account/useraccount.h"
#include "dialogdriver.h"
#include "gui/jobsview/jobsview.h"
#include "gui/jobsview/moreinfocontent.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dashboardbutton/buttonstate.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/views/dashboard/pagedashboard.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/jobdata.h"
#include "support/supportmanager.h"

using namespace gui_test;

class TestPageDashboard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void hasBackupChangeAppliesEvenWithoutConnection();
    void newMessages_data();
    void newMessages();
    void jobListNeedsRoom();
    void detailsFollowTheirJob();

private:
    // The slot is looked up by name at run time, so a renamed slot shows up as a failed check and
    // not as a build error. QVERIFY returns from this helper only; the calling test is marked as
    // failed but runs on.
    static void call(QObject* page, const char* slot, int value)
    {
        QVERIFY(QMetaObject::invokeMethod(page, slot, Q_ARG(int, value)));
    }

    GuiTestLook m_look;
    UserAccount* m_account = nullptr;
};

void TestPageDashboard::init()
{
    m_look.installStandardLookWithSkin();
    // The account has to be in place before a test builds its page. It starts anew for each row,
    // so a flag set in one row does not reach the next.
    m_account = m_look.install(new UserAccount(nullptr, nullptr, nullptr));
}

void TestPageDashboard::cleanup()
{
    m_look.clear();
}

void TestPageDashboard::buttons_data()
{
    QTest::addColumn<bool>("hasBackup");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("backupEnabled");
    QTest::addColumn<int>("backupState");
    QTest::addColumn<bool>("restoreEnabled");
    QTest::addColumn<bool>("messageEnabled");
    // Button state 1 goes with no backup and 0 with an existing one, whatever the connection. The
    // states column lists the values sent to the page in order: 43 disables the three buttons, and
    // a following 2 enables them again, restore only if there is a backup.
    QTest::newRow("no backup") << false << QList<int>() << true << 1 << false << true;
    QTest::newRow("backup") << true << QList<int>() << true << 0 << true << true;
    QTest::newRow("no backup, no connection") << false << QList<int>{43} << false << 1 << false << false;
    QTest::newRow("backup, no connection") << true << QList<int>{43} << false << 0 << false << false;
    QTest::newRow("no backup, back online") << false << QList<int>{43, 2} << true << 1 << false << true;
    QTest::newRow("backup, back online") << true << QList<int>{43, 2} << true << 0 << true << true;
}

void TestPageDashboard::buttons()
{
    QFETCH(bool, hasBackup);
    QFETCH(QList<int>, states);
    QFETCH(bool, backupEnabled);
    QFETCH(int, backupState);
    QFETCH(bool, restoreEnabled);
    QFETCH(bool, messageEnabled);
    // Set before the page exists, so the page has to pick up the flag while it is being built.
    m_account->setHasBackup(hasBackup);
    PageDashboard page;
    QCOMPARE(page.pageId(), 41);
    QVERIFY(!page.isNavigable());
    for (int state : states)
        call(&page, "onCurrentStateChanged", state);
    QCOMPARE(page.backupButton()->isEnabled(), backupEnabled);
    QCOMPARE(page.backupButton()->currentState(), page.backupButton()->state(backupState));
    QCOMPARE(page.restoreButton()->isEnabled(), restoreEnabled);
    QCOMPARE(page.newMessageButton()->isEnabled(), messageEnabled);
    // A child of a hidden window is never visible, so without show() the next check would pass for
    // any drive button.
    page.show();
    QVERIFY(!page.driveButton()->isVisible());
}

void TestPageDashboard::hasBackupChangeAppliesEvenWithoutConnection()
{
    PageDashboard page;
    QVERIFY(!page.restoreButton()->isEnabled());
    call(&page, "onCurrentStateChanged", 43);
    // Nothing is called on the page here; the change must reach it from the account. It enables
    // restore although 43 came before, while in the table above 43 comes last and disables it: the
    // later event decides.
    m_account->setHasBackup(true);
    QVERIFY(page.restoreButton()->isEnabled());
    QCOMPARE(page.backupButton()->currentState(), page.backupButton()->state(0));
}

void TestPageDashboard::newMessages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("1 New Message");
    QTest::newRow("2") << 2 << QStringLiteral("2 New Messages");
    // From 1,000 on the digits are grouped, and every count but 1 takes the plural.
    QTest::newRow("1234") << 1234 << QStringLiteral("1,234 New Messages");
}

void TestPageDashboard::newMessages()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    PageDashboard page;
    page.show();
    QVERIFY(!page.newMessageButton()->isVisible());
    call(&page, "onSupportNewMessages", count);
    QCOMPARE(page.newMessageButton()->isVisible(), count != 0);
    if (count != 0)
        QCOMPARE(page.newMessageButton()->state(4)->text(), text);
}

void TestPageDashboard::jobListNeedsRoom()
{
    PageDashboard page;
    // One pixel below the limit hides the list and the line above it, and exactly the limit shows
    // them, so the bound is inclusive.
    page.resize(900, page.minHeightForJobs() - 1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!page.jobsView()->isVisible());
    QVERIFY(!page.horizontalLine()->isVisible());
    page.resize(900, page.minHeightForJobs());
    // Polls while events are processed, since the list need not react within the resize() call
    // itself.
    QTRY_VERIFY(page.jobsView()->isVisible());
    QVERIFY(page.horizontalLine()->isVisible());
    page.resize(900, page.minHeightForJobs() - 10);
    QTRY_VERIFY(!page.jobsView()->isVisible());
}

void TestPageDashboard::detailsFollowTheirJob()
{
    PageDashboard page;
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    JobData job;
    job.insert(JobDataField::JobId, qint64(11));
    job.insert(JobDataField::JobType, 1);
    // The anchor is in screen coordinates, hence mapToGlobal().
    const QRect anchor(page.mapToGlobal(QPoint(300, 20)), QSize(80, 20));
    QVERIFY(QMetaObject::invokeMethod(&page, "onMoreInfoClicked", Q_ARG(QVariant, QVariant::fromValue(job)),
                                      Q_ARG(QRect, anchor)));
    QVERIFY(page.moreInfoTooltip()->isVisible());
    QCOMPARE(page.moreInfoJobId(), qint64(11));
    QCOMPARE(page.moreInfoContainer()->headerLabel()->text(), QStringLiteral("Restore Details"));

    // Sends an update for a given job id that carries a file count and nothing else.
    auto update = [&page](qint64 id, const QString& files) {
        JobData data;
        data.insert(JobDataField::JobId, id);
        data.insert(JobDataField::NumFiles, files);
        QVERIFY(QMetaObject::invokeMethod(&page, "onBackupJobUpdated", Q_ARG(QVariant, QVariant::fromValue(data))));
    };
    auto shownFiles = [&page] {
        return gui_test::namedChild<QLabel>(*page.moreInfoContent(), "m_lblFilesValue")->text();
    };
    update(11, QStringLiteral("40"));
    QCOMPARE(shownFiles(), QStringLiteral("40"));
    // The details show job 11, so an update for job 12 must leave the 40 in place.
    update(12, QStringLiteral("20"));
    QCOMPARE(shownFiles(), QStringLiteral("40"));
    // Hiding the tooltip resets the followed id to -1. The next update for job 11 then finds no
    // match, and the label keeps its old text.
    page.moreInfoTooltip()->hide();
    QCOMPARE(page.moreInfoJobId(), qint64(-1));
    update(11, QStringLiteral("1"));
    QCOMPARE(shownFiles(), QStringLiteral("40"));
    // Without type and id: a backup of id 0.
    QVERIFY(QMetaObject::invokeMethod(&page, "onMoreInfoClicked", Q_ARG(QVariant, QVariant::fromValue(JobData())),
                                      Q_ARG(QRect, anchor)));
    // Zero counts as a job id here, distinct from the -1 that means no job is shown.
    QCOMPARE(page.moreInfoJobId(), qint64(0));
    QCOMPARE(page.moreInfoContainer()->headerLabel()->text(), QStringLiteral("Backup Details"));
}

ORV_GUI_TEST_MAIN(TestPageDashboard)
#include "tst_pagedashboard.moc"
