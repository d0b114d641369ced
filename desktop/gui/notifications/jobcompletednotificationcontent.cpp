/*
 * Builds one grid holding the rows of two layouts and shows only those that suit the finished job.
 * The constructor creates every row, styles it and scales it; setData then fills the values, hides
 * everything but the error row and shows the chosen set. Spacer height and top margin switch with
 * the layout, from values scaled in the constructor. Language and skin changes reach the captions
 * and colours through changeEvent and skinChanged.
 */
#include "gui/notifications/jobcompletednotificationcontent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "orvjobs/jobdata.h"

namespace {

int scaled(int value)
{
    return GuiUtils::scaled(value);
}

// A missing time stays invalid rather than reading as the start of 1970.
QDateTime timeOf(const QVariant& value)
{
    return value.isValid() ? recordTimeFromValue(value) : QDateTime();
}
} // namespace

JobCompletedNotificationContent::JobCompletedNotificationContent(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JobCompletedNotificationContentClass"));
    setMinimumWidth(262);
    setMaximumWidth(262);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    resize(262, 183);

    m_grdMainLayout = new QGridLayout(this);
    m_grdMainLayout->setObjectName(QStringLiteral("m_grdMainLayout"));
    m_grdMainLayout->setHorizontalSpacing(0);
    m_grdMainLayout->setContentsMargins(0, 15, 0, 0);

    // addRow hands back the value label and stores the caption through its second argument. The
    // layout must exist by now, because addRow places both labels in it.
    m_lblFilesRestoredCount = addRow(0, &m_lblFilesRestored, "m_lblFilesRestored", "m_lblFilesRestoredCount");
    m_lblFilesUpdatedCount = addRow(1, &m_lblFilesUpdated, "m_lblFilesUpdated", "m_lblFilesUpdatedCount");
    m_lblFilesSkippedCount = addRow(2, &m_lblFilesSkipped, "m_lblFilesSkipped", "m_lblFilesSkippedCount");
    m_lblErrorsCount = addRow(3, &m_lblErrors, "m_lblErrors", "m_lblErrorsCount");
    m_lblTimeFinishedText = addRow(4, &m_lblTimeFinished, "m_lblTimeFinished", "m_lblTimeFinishedText");
    m_lblElapsedTimeValue = addRow(5, &m_lblElapsedTime, "m_lblElapsedTime", "m_lblElapsedTimeValue");
    m_lblScheduleValue = addRow(6, &m_lblSchedule, "m_lblSchedule", "m_lblScheduleValue");
    // Once added, the spacer belongs to the layout; the member is kept only so that setData can
    // resize it.
    m_spacer = new QSpacerItem(0, 12, QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_grdMainLayout->addItem(m_spacer, 7, 0, 1, 2);
    m_lblRemainingSpaceText = addRow(8, &m_lblRemainingSpace, "m_lblRemainingSpace", "m_lblRemainingSpaceText");
    m_remainingSpaceBar = new OrvProgressBar(this);
    m_remainingSpaceBar->setObjectName(QStringLiteral("m_remainingSpaceBar"));
    m_remainingSpaceBar->setFixedHeight(4);
    m_grdMainLayout->addWidget(m_remainingSpaceBar, 9, 0, 1, 2);

    // Set once: the schedule caption is not translated.
    m_lblSchedule->setText(QStringLiteral("Schedule:"));
    // Needs all caption labels to exist, so it follows the last addRow.
    retranslateUi();

    for (QLabel* caption : {m_lblFilesRestored, m_lblFilesUpdated, m_lblFilesSkipped, m_lblErrors,
                            m_lblTimeFinished, m_lblElapsedTime, m_lblSchedule, m_lblRemainingSpace})
        caption->setFont(GuiUtils::createFont(12, true, false));
    for (QLabel* value : {m_lblFilesRestoredCount, m_lblFilesUpdatedCount, m_lblFilesSkippedCount,
                          m_lblErrorsCount, m_lblTimeFinishedText, m_lblElapsedTimeValue, m_lblScheduleValue,
                          m_lblRemainingSpaceText})
        value->setFont(GuiUtils::createFont(12, false, false));
    // Touches every label and the progress bar, so it cannot run before they are all created.
    applyColorScheme();

    // Index 0 serves a restore and 1 a backup. The values are scaled here because setData writes
    // them to the layout directly, after the one-time scaling below has run.
    m_spacerHeights[0] = scaled(30);
    m_spacerHeights[1] = scaled(12);
    m_topMargins[0] = scaled(15);
    m_topMargins[1] = scaled(0);

    // Sizes set so far are unscaled pixels, which is why this step comes after them. Running it
    // twice on the same widgets could scale them twice. Without a UiScale they stay as set.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_grdMainLayout);
        scale->scaleSpacing(m_grdMainLayout);
        scale->scaleWidth(this);
        scale->scaleHeight(m_remainingSpaceBar);
    }
    // Having this widget as the receiver ends the connection when the notice is destroyed.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &JobCompletedNotificationContent::applyColorScheme);
}

// Creates a caption in column 0 and a right-aligned value in column 1. Both are direct children of
// this widget, which setData relies on when it hides rows.
QLabel* JobCompletedNotificationContent::addRow(int row, QLabel** caption, const char* captionName,
                                                const char* valueName)
{
    *caption = new QLabel(this);
    (*caption)->setObjectName(QLatin1String(captionName));
    auto* value = new QLabel(this);
    value->setObjectName(QLatin1String(valueName));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grdMainLayout->addWidget(*caption, row, 0);
    m_grdMainLayout->addWidget(value, row, 1, Qt::AlignRight);
    return value;
}

// The context must stay the same as in the translation files, or the captions fall back to the
// English source text.
void JobCompletedNotificationContent::retranslateUi()
{
    m_lblFilesRestored->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Files Restored:"));
    m_lblFilesUpdated->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Files Updated:"));
    m_lblFilesSkipped->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Files Skipped:"));
    m_lblErrors->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Errors:"));
    m_lblTimeFinished->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Time Finished:"));
    m_lblElapsedTime->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Elapsed Time:"));
    m_lblRemainingSpace->setText(QCoreApplication::translate("JobCompletedNotificationContentClass", "Remaining Space:"));
}

// Can be called again with another kind of job: each call starts by hiding the rows and ends by
// showing the set that applies.
void JobCompletedNotificationContent::setData(const QMap<int, QVariant>& jobData)
{
    // Only direct children are hidden, so widgets inside the progress bar keep their own state.
    // The error row is left out because both layouts use it.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != m_lblErrors && w != m_lblErrorsCount)
            w->hide();
    }
    const int jobType = jobData.value(JobDataField::JobType).toInt();
    const QDateTime finished = timeOf(jobData.value(JobDataField::TimeFinished));
    const int numFiles = jobData.value(JobDataField::NumFiles).toInt();
    const quint64 totalSize = jobData.value(JobDataField::TotalSize).toULongLong();

    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // Without a language manager the size falls back to the plain byte number.
    const QString sizeText = language ? language->sizeToString(totalSize, false) : QString::number(totalSize);
    // Both texts go into one arg() call, so a percent sign in the first is not taken for a place
    // marker. A negative file count shows as 0; without the clamp the unsigned conversion would
    // make it enormous.
    const QString countText = QStringLiteral("%1 (%2)").arg(GuiUtils::toEnglishString(quint64(qMax(numFiles, 0))), sizeText);
    m_lblErrorsCount->setText(
        GuiUtils::toEnglishString(quint64(qMax(jobData.value(JobDataField::NumErrors).toInt(), 0))));

    // Type 0 is a backup, and any other number counts as a restore. A missing type reads as 0 and
    // so gives the backup layout.
    m_isRestore = jobType != 0;
    QList<QWidget*> shown;
    if (m_isRestore) {
        m_lblFilesRestoredCount->setText(countText);
        m_lblFilesSkippedCount->setText(
            GuiUtils::toEnglishString(quint64(qMax(jobData.value(JobDataField::NumSkippedFiles).toInt(), 0))));
        m_lblTimeFinishedText->setText(language ? language->dateTimeToRelativeString(finished) : QString());
        shown = {m_lblFilesRestored, m_lblFilesRestoredCount, m_lblFilesSkipped, m_lblFilesSkippedCount,
                 m_lblTimeFinished, m_lblTimeFinishedText};
    } else {
        m_lblScheduleValue->setText(QStringLiteral("N/A"));
        const QDateTime started = timeOf(jobData.value(JobDataField::StartTime));
        // Seconds from start to finish: 10:00:00 to 10:01:30 gives 90. If either time is missing,
        // or the finish lies before the start, the result is 0.
        const qint64 seconds = started.isValid() && finished.isValid() ? qMax<qint64>(started.secsTo(finished), 0) : 0;
        m_lblElapsedTimeValue->setText(language ? language->durationToString(seconds) : QString());
        m_lblFilesUpdatedCount->setText(countText);
        UserAccount* account = OrvDeskCore::instance()->getUserAccount();
        const quint64 total = account ? account->getTotalSpace() : 0;
        const quint64 used = account ? account->getUsedSpace() : 0;
        const quint64 free = account ? account->getFreeSpace() : 0;
        m_lblRemainingSpaceText->setText(language ? language->sizeToString(free, false) : QString());
        // An account without space reads as an empty bar rather than a division by zero.
        const double percent = total == 0 ? 0.0 : qMin(100.0, double(used) * 100.0 / double(total));
        // With 30 used of 40 in total the bar gets 75. Usage above the total is capped at 100. The
        // bar therefore shows used space, while the text beside its caption shows free space.
        m_remainingSpaceBar->setValue(percent, false);
        shown = {m_lblFilesUpdated, m_lblFilesUpdatedCount, m_lblElapsedTime, m_lblElapsedTimeValue,
                 m_lblSchedule, m_lblScheduleValue, m_lblRemainingSpace, m_lblRemainingSpaceText,
                 m_remainingSpaceBar};
    }
    // Hidden widgets take no room in the grid, so the rows of the other layout collapse and these
    // close up.
    for (QWidget* w : qAsConst(shown))
        w->show();

    const int index = m_isRestore ? 0 : 1;
    // The layout does not notice a size change in a spacer it already holds, so the invalidate()
    // below is needed for the new height to take effect.
    m_spacer->changeSize(0, m_spacerHeights[index], QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_grdMainLayout->setContentsMargins(0, m_topMargins[index], 0, 0);
    m_grdMainLayout->invalidate();
}

// Runs from the constructor and again on every skin change, so it must stay repeatable.
void JobCompletedNotificationContent::applyColorScheme()
{
    for (QLabel* caption : {m_lblFilesRestored, m_lblFilesUpdated, m_lblFilesSkipped, m_lblErrors,
                            m_lblTimeFinished, m_lblElapsedTime, m_lblSchedule, m_lblRemainingSpace})
        GuiUtils::setCssClass(caption, QStringLiteral("orv_yellow_text"));
    for (QLabel* value : {m_lblFilesRestoredCount, m_lblFilesSkippedCount, m_lblErrorsCount, m_lblTimeFinishedText,
                          m_lblElapsedTimeValue, m_lblScheduleValue, m_lblRemainingSpaceText})
        GuiUtils::setCssClass(value, QStringLiteral("orv_white_text"));
    // The one value coloured like a caption, which is why it is missing from the list above.
    GuiUtils::setCssClass(m_lblFilesUpdatedCount, QStringLiteral("orv_yellow_text"));
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // Without a skin manager the bar is given invalid colours.
    m_remainingSpaceBar->setColors(skin ? skin->getColor(QStringLiteral("[unaccented_button_stroke]")) : QColor(),
                                   skin ? skin->getColor(QStringLiteral("[notif_progress_bar]")) : QColor());
}

void JobCompletedNotificationContent::changeEvent(QEvent* event)
{
    // Only the captions are rewritten; the event still goes on to QWidget.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
