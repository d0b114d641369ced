/*
 * Checks the contents shown inside notifications, chiefly the figures and the row layout of a
 * completed job. A test fills a JobData map, passes it to setData and then finds the labels by
 * object name to compare text and visibility. Expected sizes and times come from the same
 * LanguageManager the application uses, and pixel values go through UiScale, so the checks hold at
 * other scales. init installs the look, the settings and then the account, which takes the
 * settings; the contents under test are locals and are destroyed before cleanup clears the look.
 */
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QtTest>

#include "account/useraccount.h"
#include "gui/language/languagemanager.h"
#include "gui/notifications/jobcompletednotificationcontent.h"
#include "gui/notifications/newmessagenotificationcontent.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/uiscale.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/jobdata.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {
// A label that isn't found gives a marker text, so the comparison fails with a readable value
// instead of dereferencing null.
QString text(const QWidget* content, const char* name)
{
    auto* label = content->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

bool shown(const QWidget* content, const char* name)
{
    auto* w = content->findChild<QWidget*>(QLatin1String(name));
    // isHidden reports whether the widget itself is hidden. isVisible would be false for every
    // row, because these contents are not put on screen.
    return w && !w->isHidden();
}

// Rows that belong to one layout only: when one list is shown the other is hidden. The errors row
// is in neither list because both layouts keep it.
const char* const RESTORE_ROWS[] = {"m_lblFilesRestoredCount", "m_lblFilesSkippedCount", "m_lblTimeFinishedText"};
const char* const BACKUP_ROWS[] = {"m_lblFilesUpdatedCount", "m_lblElapsedTimeValue", "m_lblScheduleValue",
                                   "m_lblRemainingSpaceText", "m_remainingSpaceBar"};
} // namespace

class TestContents : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restoreFigures();
    void layoutByType_data();
    void layoutByType();
    void missingKeysAndNoSpace();
    void languageChangeKeepsValues();

private:
    GuiTestLook m_look;
    // Replaced by each init; missingKeysAndNoSpace uses it to send a space update.
    UserAccount* m_account = nullptr;
};

void TestContents::init()
{
    m_look.installStandardLookWithSkin();
    // The settings must exist first, since the account takes them in its constructor.
    SettingsManager* settings = m_look.install(new SettingsManager);
    m_account = m_look.install(new UserAccount(nullptr, settings, nullptr));
}

void TestContents::cleanup()
{
    m_look.clear();
}

void TestContents::restoreFigures()
{
    JobData job;
    job.insert(JobDataField::JobType, JobType::Restore);
    job.insert(JobDataField::NumFiles, 1234);
    // The cast makes the product 64 bits wide: 3 * 1024 * 1024 = 3145728 bytes.
    job.insert(JobDataField::TotalSize, quint64(3) * 1024 * 1024);
    job.insert(JobDataField::NumSkippedFiles, 3);
    job.insert(JobDataField::NumErrors, 0);
    const QDateTime finished = QDateTime::currentDateTime();
    job.insert(JobDataField::TimeFinished, finished);
    JobCompletedNotificationContent content;
    content.setData(job);
    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // The count is grouped by thousands, 1234 becoming "1,234", and the size follows in
    // parentheses.
    QCOMPARE(text(&content, "m_lblFilesRestoredCount"),
             QStringLiteral("1,234 (%1)").arg(language->sizeToString(quint64(3) * 1024 * 1024, false)));
    QCOMPARE(text(&content, "m_lblFilesSkippedCount"), QStringLiteral("3"));
    QCOMPARE(text(&content, "m_lblErrorsCount"), QStringLiteral("0"));
    QCOMPARE(text(&content, "m_lblTimeFinishedText"), language->dateTimeToRelativeString(finished));
    QCOMPARE(text(&content, "m_lblFilesRestored"), QStringLiteral("Files Restored:"));
    QCOMPARE(text(&content, "m_lblTimeFinished"), QStringLiteral("Time Finished:"));
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    QCOMPARE(content.spacer()->sizeHint().height(), scale->scale(30));
    QCOMPARE(content.gridLayout()->contentsMargins().top(), scale->scale(15));
    QCOMPARE(content.width(), scale->scale(262));
}

void TestContents::layoutByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("restore");
    // Type 0 is the one row that expects the backup layout. Type 5 stands for a type with no
    // layout of its own and gets the restore layout, like type 1.
    QTest::newRow("backup") << 0 << false;
    QTest::newRow("restore") << 1 << true;
    QTest::newRow("another type") << 5 << true;
}

void TestContents::layoutByType()
{
    QFETCH(int, type);
    QFETCH(bool, restore);
    JobCompletedNotificationContent content;
    // Every row is there until the data comes.
    for (const char* name : BACKUP_ROWS)
        QVERIFY(shown(&content, name));
    // The size and the schedule are left out on purpose: the checks below expect a missing
    // schedule to read "N/A", and the count to be followed by some size text.
    content.setData({{JobDataField::JobType, type}, {JobDataField::NumFiles, 7}, {JobDataField::NumErrors, 1200}});
    QCOMPARE(content.isRestore(), restore);
    for (const char* name : RESTORE_ROWS)
        QCOMPARE(shown(&content, name), restore);
    for (const char* name : BACKUP_ROWS)
        QCOMPARE(shown(&content, name), !restore);
    QVERIFY(shown(&content, "m_lblErrors"));
    QCOMPARE(text(&content, "m_lblErrorsCount"), QStringLiteral("1,200"));
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    // Fewer rows are left in the restore layout, and its spacer and top margin are larger: 30 and
    // 15 against 12 and 0.
    QCOMPARE(content.spacer()->sizeHint().height(), scale->scale(restore ? 30 : 12));
    QCOMPARE(content.gridLayout()->contentsMargins().top(), scale->scale(restore ? 15 : 0));
    if (!restore) {
        QCOMPARE(text(&content, "m_lblScheduleValue"), QStringLiteral("N/A"));
        QCOMPARE(text(&content, "m_lblSchedule"), QStringLiteral("Schedule:"));
        QVERIFY(text(&content, "m_lblFilesUpdatedCount").startsWith(QStringLiteral("7 (")));
    }
}

void TestContents::missingKeysAndNoSpace()
{
    JobCompletedNotificationContent content;
    OrvProgressBar* bar = content.remainingSpaceBar();
    // Starting from 40 shows that the bar is really set back to zero later and isn't just at its
    // initial value.
    bar->setValue(40.0, false);
    // The backup layout over an account without space: no division, an empty bar.
    QVERIFY(QMetaObject::invokeMethod(m_account, "onUserSpaceUpdate", Q_ARG(uint, 0u),
                                      Q_ARG(QString, QStringLiteral("{\"total\":0,\"used\":0}"))));
    // Confirms that the zero total has reached the account before setData works out the remaining
    // space.
    QCOMPARE(m_account->getTotalSpace(), quint64(0));
    // An empty map has no job type, which counts as type 0 and so selects the backup layout;
    // missing counts read as 0.
    content.setData({});
    QVERIFY(!content.isRestore());
    QCOMPARE(bar->value(), 0.0);
    QCOMPARE(text(&content, "m_lblErrorsCount"), QStringLiteral("0"));
    QVERIFY(text(&content, "m_lblFilesUpdatedCount").startsWith(QStringLiteral("0 (")));
}

void TestContents::languageChangeKeepsValues()
{
    JobCompletedNotificationContent content;
    content.setData({{JobDataField::JobType, 1}, {JobDataField::NumFiles, 1234}, {JobDataField::NumSkippedFiles, 3}});
    NewMessageNotificationContent message;
    QVERIFY(!message.iconLabel()->pixmap(Qt::ReturnByValue).isNull());
    // Kept as a whole, size text included, so that the comparison after the language change covers
    // all of the label.
    const QString count = text(&content, "m_lblFilesRestoredCount");
    TestTranslator translator;
    translator.add("JobCompletedNotificationContentClass", "Files Restored:", QStringLiteral("Restaurés :"));
    translator.add("NewMessageNotificationContentClass", "Our customer support team has responded to your ticket.",
                   QStringLiteral("Le support a répondu."));
    translator.install();
    // The caption follows the translator while the figures written by setData stay. Code that
    // resets the labels on a language change must not touch those values.
    QCOMPARE(text(&content, "m_lblFilesRestored"), QStringLiteral("Restaurés :"));
    QCOMPARE(text(&content, "m_lblFilesRestoredCount"), count);
    QCOMPARE(text(&content, "m_lblFilesSkippedCount"), QStringLiteral("3"));
    QCOMPARE(message.textLabel()->text(), QStringLiteral("Le support a répondu."));
    QVERIFY(!message.iconLabel()->pixmap(Qt::ReturnByValue).isNull());
    // The content is still alive, so removing the translator must bring its English caption back.
    translator.install(false);
    QCOMPARE(text(&content, "m_lblFilesRestored"), QStringLiteral("Files Restored:"));
}

ORV_GUI_TEST_MAIN(TestContents)
#include "tst_contents.moc"
