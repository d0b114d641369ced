/*
 * Feeds job records to a MoreInfoContent panel and checks which labels, icons and buttons it then
 * shows, with which texts. records() runs a table of records over a panel that was filled before,
 * and the other tests cover tooltips, the space figures and the edit signal. Child widgets are
 * found by object name, so renaming one in the panel breaks the lookups here. The look is
 * installed once and shared by all tests, while each test builds its own panel.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "guitestapp.h"
#include "guitestlook.h"
#include "gui/guiutils.h"
#include "gui/jobsview/moreinfocontent.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "screenshots.h"

namespace F = JobDataField;

namespace {
// Finds a label by object name. A missing one ends the whole run through qFatal(), so callers can
// use the result without a null check.
QLabel* label(const QWidget& w, const char* name)
{
    auto* found = w.findChild<QLabel*>(QLatin1String(name));
    if (!found)
        qFatal("no label %s", name);
    return found;
}
} // namespace

class TstMoreInfoContent : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { m_look.installStandardLookWithSkin(); }

    void records_data()
    {
        QTest::addColumn<JobData>("record");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("status");
        // In this column and the next an empty string means that the label must be hidden, not
        // that it shows an empty text.
        QTest::addColumn<QString>("timeLabel");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<bool>("errors");
        QTest::addColumn<bool>("stateIcon");
        QTest::addColumn<bool>("countIcon");
        QTest::addColumn<bool>("editSchedule");

        const QDateTime when(QDate(2026, 3, 1), QTime(10, 15));
        // State 2 turns on the status icon, and a count other than zero turns on the count icon.
        // The files were not handled, hence "to be Updated" in place of "Updated".
        QTest::newRow("failed backup, 3 errors")
            << JobData{{F::JobType, 0}, {F::JobId, qint64(7)}, {F::DeviceName, "laptop"}, {F::NumFiles, "5 (1 KB)"},
                       {F::State, 2}, {F::NumErrors, "3"}, {F::TimeFinished, "Today, 10:15"}}
            << "Files to be Updated:" << "Error" << "Time:" << QString() << false << true << true << true << false;
        // The errors row follows the presence of its key, not its value: "0" still shows the row,
        // but without the icon.
        QTest::newRow("completed backup")
            << JobData{{F::JobType, 0}, {F::State, 0}, {F::NumErrors, "0"}, {F::TimeFinished, "Today, 10:15"}}
            << "Files Updated:" << "Completed" << "Time Finished:" << QString() << false << true << false << false
            << false;
        // Of the states in this table, 6 is the one that offers the Edit Schedule button.
        QTest::newRow("scheduled backup")
            << JobData{{F::JobType, 0}, {F::State, 6}, {F::StartTime, when}} << "Files to be Updated:" << "Scheduled"
            << "Start Time:" << QString() << false << false << false << false << true;
        // The count arrives as display text with a group separator. A plain toInt() on "1,234"
        // fails and gives 0, which would hide the icon.
        QTest::newRow("restore completed")
            << JobData{{F::JobType, 1}, {F::State, 0}, {F::NumSkippedFiles, "2"}, {F::NumErrors, "1,234"},
                       {F::TimeFinished, "x"}}
            << "Files Restored:" << "Completed" << "Time Finished:" << QString() << true << true << false << true
            << false;
        // An estimate of -1 stands for a time not known yet and reads "Estimating..." instead of a
        // duration. A skipped count of "0" keeps its row, as with errors.
        QTest::newRow("restore running, estimating")
            << JobData{{F::JobType, 1}, {F::State, 4}, {F::NumErrors, "0"}, {F::EstimatedTime, qint64(-1)},
                       {F::NumSkippedFiles, "0"}}
            << "Files to be Restored:" << "In Progress..." << QString() << "Estimating..." << true << true << false
            << false << false;
        // Both times share one label, so a record with both keys has to settle on one of them.
        QTest::newRow("finish and start time: start wins")
            << JobData{{F::JobType, 0}, {F::State, 2}, {F::TimeFinished, "a"}, {F::StartTime, "b"}}
            << "Files to be Updated:" << "Error" << "Start Time:" << QString() << false << false << true << false
            << false;
        // Absent keys read as 0, which makes this a completed backup. records() takes an early way
        // out for it and compares just the files label.
        QTest::newRow("no keys: type 0, state 0") << JobData{} << "Files Updated:" << "Completed" << QString()
                                                  << QString() << false << false << false << false << false;
    }

    void records()
    {
        QFETCH(JobData, record);
        MoreInfoContent w(0);
        w.resize(GuiUtils::scaled(320), GuiUtils::scaled(262));
        w.show();
        // A full record first: rows its successor lacks must go.
        w.setJobData(JobData{{F::JobType, 0}, {F::State, 0}, {F::NumSkippedFiles, "9"}, {F::NumErrors, "9"},
                             {F::EstimatedTime, qint64(5)}, {F::TimeFinished, "x"}});
        // The empty record goes to a panel that has had no job yet, so its text can't be left over
        // from the full record above.
        if (record.isEmpty()) {
            MoreInfoContent fresh(0);
            fresh.show();
            fresh.setJobData(record);
            QCOMPARE(label(fresh, "m_lblFiles")->text(), QStringLiteral("Files Updated:"));
            return;
        }
        w.setJobData(record);
        QFETCH(QString, files);
        QFETCH(QString, status);
        QFETCH(QString, timeLabel);
        QFETCH(QString, estimate);
        QFETCH(bool, skipped);
        QFETCH(bool, errors);
        QFETCH(bool, stateIcon);
        QFETCH(bool, countIcon);
        QFETCH(bool, editSchedule);
        QCOMPARE(label(w, "m_lblFiles")->text(), files);
        QCOMPARE(label(w, "m_lblTaskStatusValue")->text(), status);
        // Visibility is checked for every row, the text only where the label should show, so what
        // a hidden label still holds is left open.
        QCOMPARE(label(w, "m_lblTime")->isVisible(), !timeLabel.isEmpty());
        if (!timeLabel.isEmpty())
            QCOMPARE(label(w, "m_lblTime")->text(), timeLabel);
        QCOMPARE(label(w, "m_lblEstimatedTimeValue")->isVisible(), !estimate.isEmpty());
        if (!estimate.isEmpty())
            QCOMPARE(label(w, "m_lblEstimatedTimeValue")->text(), estimate);
        QCOMPARE(label(w, "m_lblSkippedFiles")->isVisible(), skipped);
        QCOMPARE(label(w, "m_lblErrorsValue")->isVisible(), errors);
        QCOMPARE(w.findChild<InfoIcon*>("m_wInfoErrorStatusIcon")->isVisible(), stateIcon);
        QCOMPARE(w.findChild<InfoIcon*>("m_wInfoErrorCountIcon")->isVisible(), countIcon);
        const QList<OrvElidedButton*> buttons = w.findChildren<OrvElidedButton*>();
        QCOMPARE(buttons.size(), 4);
        // Runs over all four buttons, so the other three must be hidden in every row, and Edit
        // Schedule too unless the row asks for it.
        for (OrvElidedButton* button : buttons)
            QCOMPARE(button->isVisible(), editSchedule && button->text() == QStringLiteral("Edit Schedule"));
    }

    void failedBackupTooltips()
    {
        MoreInfoContent w(0);
        w.setFixedSize(GuiUtils::scaled(320), GuiUtils::scaled(262));
        w.show();
        w.setJobData(JobData{{F::JobType, 0}, {F::DeviceName, "laptop"}, {F::NumFiles, "5 (1 KB)"}, {F::State, 2},
                             {F::NumErrors, "3"}, {F::TimeFinished, "Today, 10:15"}});
        // The colour of the status comes from the style class, so the class property is checked
        // and not a palette.
        QCOMPARE(label(w, "m_lblTaskStatusValue")->property("class").toString(),
                 QStringLiteral("orv_lighter_red more_info_content_label"));
        auto* stateTip = qobject_cast<QLabel*>(w.findChild<InfoIcon*>("m_wInfoErrorStatusIcon")->popup()->contentWidget());
        // The cast gives null if the popup holds something other than a label, and the && keeps
        // text() from being called on it then.
        QVERIFY(stateTip && stateTip->text().contains(QStringLiteral("No files were backed up.")));
        auto* countTip = qobject_cast<QLabel*>(w.findChild<InfoIcon*>("m_wInfoErrorCountIcon")->popup()->contentWidget());
        QVERIFY(countTip && countTip->text().contains(QStringLiteral("3 files were not backed up.")));
        // The label pointers from the first record are used again on purpose: a second record must
        // change the texts inside the existing popups, not replace their content. It also covers
        // the other wording, from "3 files were not backed up" to "1 file was not restored".
        w.setJobData(JobData{{F::JobType, 1}, {F::State, 2}, {F::NumErrors, "1"}});
        QVERIFY(countTip->text().contains(QStringLiteral("1 file was not restored.")));
        QVERIFY(stateTip->text().contains(QStringLiteral("No files were restored.")));
        QVERIFY(!gui_test::saveScreenshot(&w, QStringLiteral("job_details")).isEmpty());
    }

    void space_data()
    {
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("used");
        QTest::addColumn<quint64>("left");
        QTest::addColumn<double>("percent");
        QTest::newRow("nothing known") << quint64(0) << quint64(0) << quint64(0) << 0.0;
        // A total of 0 must not be divided by: the result is 0 percent, and 0 bytes are left
        // although 5 are used.
        QTest::newRow("used without total") << quint64(0) << quint64(5) << quint64(0) << 0.0;
        // Unsigned 100 - 150 would wrap round to a huge number, so the rest stops at 0, and 150
        // percent is cut to 100.
        QTest::newRow("used over total") << quint64(100) << quint64(150) << quint64(0) << 100.0;
        // 200 - 50 leaves 150, and 50 of 200 is 25 percent.
        QTest::newRow("normal") << quint64(200) << quint64(50) << quint64(150) << 25.0;
    }
    void space()
    {
        QFETCH(quint64, total);
        QFETCH(quint64, used);
        QFETCH(quint64, left);
        QFETCH(double, percent);
        // Both are static and depend on their arguments alone, so no panel is needed.
        QCOMPARE(MoreInfoContent::remainingSpace(total, used), left);
        QCOMPARE(MoreInfoContent::usedPercent(total, used), percent);
    }

    // Without an account the panel reads 0 bytes left and an empty bar.
    void noSpaceKnown()
    {
        MoreInfoContent w(0);
        w.setJobData(JobData{{F::State, 0}});
        // The expected text comes from the same formatter as the rest of the GUI, so a change of
        // unit or wording there doesn't break this test.
        QCOMPARE(label(w, "m_lblRemainingSpaceValue")->text(), GuiUtils::sizeToString(0));
        QCOMPARE(w.findChild<OrvProgressBar*>()->value(), 0.0);
    }

    void buttonsEmitTheirSignals()
    {
        MoreInfoContent w(0);
        w.show();
        // The button has to be visible to be clicked like a user would, and state 6 is what brings
        // it up.
        w.setJobData(JobData{{F::State, 6}});
        QSignalSpy edit(&w, &MoreInfoContent::editSchedule);
        auto* button = w.findChild<OrvElidedButton*>("m_btnEditSchedule");
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QCOMPARE(edit.count(), 1);
    }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class, so the include below has
// to stay at the end.
ORV_GUI_TEST_MAIN(TstMoreInfoContent)
#include "tst_moreinfocontent.moc"
