/*
 * Shows the details of one job: device, file counts, status, errors, times and the account's
 * remaining space. The constructor builds all rows and buttons once; setJobData() then hides the
 * optional rows, fills in those it has data for, and finally refreshes the texts that depend on
 * several fields together. Job type, state and error count are kept in members, so a language
 * change can choose the tooltips and the files label again without new data. Button presses leave
 * as signals, and colours follow the skin manager.
 */
#include "gui/jobsview/moreinfocontent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/models/jobrowtexts.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"

namespace {
// Shared by applyState() and applyColorScheme(), so a status without a colour of its own looks
// like the other values.
const char* const kLabelClass = "orv_lighter_text more_info_content_label";

// Created without a parent, as the text is shown inside a tooltip and not in this widget's layout;
// the MoreInfoContent destructor deletes it.
QLabel* tooltipLabel()
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(11, false, false));
    return label;
}
} // namespace

MoreInfoContent::MoreInfoContent(int jobType, QWidget* parent) : QWidget(parent), m_jobType(jobType)
{
    setObjectName(QStringLiteral("MoreInfoContentClass"));
    // A QWidget subclass does not paint its style sheet background without this attribute, and the
    // bg_white class set in applyColorScheme() would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_mainLayout = new QVBoxLayout;
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(GuiUtils::scaled(25), 0, GuiUtils::scaled(30), 0);
    m_mainLayout->addSpacing(GuiUtils::scaled(15));
    auto* device = new QHBoxLayout;
    device->setSpacing(GuiUtils::scaled(15));
    m_lblPcIcon = new QLabel(this);
    m_lblPcIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/device_18_18.svg")));
    m_lblPcName = new QLabel(this);
    m_lblPcName->setFont(GuiUtils::createFont(13, true, false));
    device->addStretch();
    device->addWidget(m_lblPcIcon);
    device->addWidget(m_lblPcName);
    device->addStretch();
    m_mainLayout->addLayout(device);
    m_mainLayout->addSpacing(GuiUtils::scaled(12));

    // Each addRow() call overwrites this pointer with the row it has just built. Rows appear in
    // the order of the calls.
    QHBoxLayout* row = nullptr;
    m_lblFilesValue = addRow(&row, &m_lblFiles);
    m_lblSkippedFilesValue = addRow(&row, &m_lblSkippedFiles);
    // Removes the placeholder text that addRow() gives every value label.
    m_lblSkippedFilesValue->clear();
    m_lblTaskStatusValue = addRow(&row, &m_lblTaskStatus, &m_wInfoErrorStatusIcon);
    m_lblErrorsValue = addRow(&row, &m_lblErrors, &m_wInfoErrorCountIcon);
    m_lblEstimatedTimeValue = addRow(&row, &m_lblEstimatedTime);
    m_lblTimeValue = addRow(&row, &m_lblTime);
    // Takes up the spare height, so the remaining space row and its bar stay at the bottom.
    m_mainLayout->addStretch();
    m_lblRemainingSpaceValue = addRow(&row, &m_lblRemainingSpace);
    // addRow() makes its values bold; these three are set back to normal weight.
    for (QLabel* value : {m_lblErrorsValue, m_lblEstimatedTimeValue, m_lblTimeValue})
        value->setFont(GuiUtils::createFont(12, false, false));
    m_remainingSpaceBar = new OrvProgressBar(this);
    m_remainingSpaceBar->setFixedHeight(GuiUtils::scaled(4));
    m_mainLayout->addWidget(m_remainingSpaceBar);
    outer->addLayout(m_mainLayout);
    outer->addSpacing(GuiUtils::scaled(10));

    m_separatorFooterLine = new QFrame(this);
    m_separatorFooterLine->setFrameShape(QFrame::HLine);
    m_separatorFooterLine->setFixedHeight(GuiUtils::scaled(1));
    m_separatorFooterLine->hide();
    outer->addWidget(m_separatorFooterLine);

    m_buttonsLayout = new QHBoxLayout;
    m_buttonsLayout->setSpacing(0);
    m_buttonsLayout->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(4), GuiUtils::scaled(20),
                                        GuiUtils::scaled(4));
    m_btnAbort = addButton(QStringLiteral(":/common/abort_15_15.svg"), SIGNAL(abortTask()));
    m_btnEditSchedule = addButton(QStringLiteral(":/moreinfocontent/schedule_blue_15_15.svg"), SIGNAL(editSchedule()));
    m_btnCancelTask = addButton(QStringLiteral(":/common/cancel_15_15.svg"), SIGNAL(cancelTask()));
    // The three buttons added so far stay on the left, and the one added next goes to the right
    // edge.
    m_buttonsLayout->addStretch();
    m_btnTryAgain = addButton(QStringLiteral(":/common/retry_15_15.svg"), SIGNAL(retryTask()));
    outer->addLayout(m_buttonsLayout);
    // Hidden until a job state asks for one; see applyState().
    for (OrvElidedButton* button : {m_btnAbort, m_btnEditSchedule, m_btnCancelTask, m_btnTryAgain})
        button->hide();

    // Member names as object names, for style sheets and look-ups.
    const QList<QPair<QObject*, const char*>> names{
        {m_lblPcName, "m_lblPcName"},
        {m_lblFiles, "m_lblFiles"},
        {m_lblFilesValue, "m_lblFilesValue"},
        {m_lblSkippedFiles, "m_lblSkippedFiles"},
        {m_lblSkippedFilesValue, "m_lblSkippedFilesValue"},
        {m_lblTaskStatus, "m_lblTaskStatus"},
        {m_lblTaskStatusValue, "m_lblTaskStatusValue"},
        {m_wInfoErrorStatusIcon, "m_wInfoErrorStatusIcon"},
        {m_lblErrors, "m_lblErrors"},
        {m_lblErrorsValue, "m_lblErrorsValue"},
        {m_wInfoErrorCountIcon, "m_wInfoErrorCountIcon"},
        {m_lblEstimatedTime, "m_lblEstimatedTime"},
        {m_lblEstimatedTimeValue, "m_lblEstimatedTimeValue"},
        {m_lblTime, "m_lblTime"},
        {m_lblTimeValue, "m_lblTimeValue"},
        {m_lblRemainingSpace, "m_lblRemainingSpace"},
        {m_lblRemainingSpaceValue, "m_lblRemainingSpaceValue"},
        {m_btnEditSchedule, "m_btnEditSchedule"},
    };
    for (const auto& name : names)
        name.first->setObjectName(QLatin1String(name.second));

    // Both labels must exist before the first updateErrorTooltips(), which writes to them without
    // a check.
    m_errorStatusTooltip = tooltipLabel();
    m_errorCountTooltip = tooltipLabel();
    m_wInfoErrorStatusIcon->setTooltipWidget(m_errorStatusTooltip);
    m_wInfoErrorCountIcon->setTooltipWidget(m_errorCountTooltip);
    m_wInfoErrorStatusIcon->hide();
    m_wInfoErrorCountIcon->hide();

    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &MoreInfoContent::applyColorScheme);
    // Loads the texts that later updates choose from. The files label stays without text until
    // setJobData() knows which wording fits.
    retranslate();
    applyColorScheme();
    updateRemainingSpace();
}

// tooltipLabel() gives these labels no parent, so they are deleted by hand. Deleting a null
// pointer does nothing.
MoreInfoContent::~MoreInfoContent()
{
    delete m_errorStatusTooltip.data();
    delete m_errorCountTooltip.data();
}

// Appends a line to m_mainLayout, which must exist by then: bold caption on the left, value on the
// right. The caption, the row and the optional icon go back through the pointers, the value label
// as the result. All widgets are children of this object, which therefore owns them.
QLabel* MoreInfoContent::addRow(QHBoxLayout** row, QLabel** label, InfoIcon** icon)
{
    *row = new QHBoxLayout;
    *label = new QLabel(this);
    (*label)->setFont(GuiUtils::createFont(12, true, false));
    (*row)->addWidget(*label);
    // Added before the stretch, so the icon sits right beside the caption and not beside the
    // value.
    if (icon) {
        *icon = new InfoIcon(this);
        (*row)->addWidget(*icon);
    }
    (*row)->addStretch();
    // The placeholder stays visible until the value is set, so a new row needs its text set or
    // cleared before it is shown.
    auto* value = new QLabel(QStringLiteral("TextLabel"), this);
    value->setFont(GuiUtils::createFont(12, true, false));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*row)->addWidget(value);
    m_mainLayout->addLayout(*row);
    return value;
}

// Appends to m_buttonsLayout, so the order of the calls is the order on screen. The signal
// parameter takes the string made by the SIGNAL macro, which lets one helper wire each button to a
// different signal of this class.
OrvElidedButton* MoreInfoContent::addButton(const QString& icon, const char* signal)
{
    auto* button = new OrvElidedButton(this);
    button->setFixedHeight(GuiUtils::scaled(30));
    button->setLayoutMargins(0, 0, 0, 0);
    button->setIcon(icon);
    // Connects signal to signal, and fires on press, not on release. String-based connections are
    // checked at run time only: a misspelt signal name still compiles and leaves the button
    // without effect.
    connect(button, SIGNAL(pressed()), this, signal);
    m_buttonsLayout->addWidget(button);
    return button;
}

// The free-space rule stays with UserAccount and is not repeated here.
quint64 MoreInfoContent::remainingSpace(quint64 total, quint64 used)
{
    return UserAccount::freeSpace(total, used);
}

// With 50 used of 200 the result is 25; with 300 used of 200 the computed 150 is cut to 100. A
// total of 0 gives 0 and avoids the division. Converting to double before multiplying keeps large
// byte counts from overflowing.
double MoreInfoContent::usedPercent(quint64 total, quint64 used)
{
    if (total == 0)
        return 0.0;
    return qMin(100.0, double(used) * 100.0 / double(total));
}

// An info icon in the same row is not touched; callers show and hide it separately.
void MoreInfoContent::setRowVisible(QLabel* label, QLabel* value, bool visible)
{
    label->setVisible(visible);
    value->setVisible(visible);
}

// Optional rows and both info icons are hidden first, so nothing of an earlier job remains in them
// when the new data lacks the field. Device name, file count, state and type have no such reset:
// without an entry they keep their last value.
void MoreInfoContent::setJobData(const JobData& data)
{
    setRowVisible(m_lblSkippedFiles, m_lblSkippedFilesValue, false);
    setRowVisible(m_lblErrors, m_lblErrorsValue, false);
    setRowVisible(m_lblEstimatedTime, m_lblEstimatedTimeValue, false);
    setRowVisible(m_lblTime, m_lblTimeValue, false);
    m_wInfoErrorStatusIcon->hide();
    m_wInfoErrorCountIcon->hide();
    // Stands for no count given; updateErrorTooltips() reacts only from 1 upwards.
    m_errorCount = -1;

    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const QVariant& value = it.value();
        switch (it.key()) {
        case JobDataField::DeviceName:
            m_lblPcName->setText(value.toString());
            break;
        case JobDataField::NumFiles:
            m_lblFilesValue->setText(value.toString());
            break;
        case JobDataField::NumSkippedFiles:
            m_lblSkippedFilesValue->setText(value.toString());
            setRowVisible(m_lblSkippedFiles, m_lblSkippedFilesValue, true);
            break;
        case JobDataField::State:
            m_jobState = value.toInt();
            applyState();
            break;
        case JobDataField::NumErrors:
            m_lblErrorsValue->setText(value.toString());
            setRowVisible(m_lblErrors, m_lblErrorsValue, true);
            // The label shows the text as it came, while the number is parsed from it: "1,234"
            // gives 1234. Text that is no number gives 0, which leaves the error icon hidden.
            m_errorCount = GuiUtils::toEnglishInt(value.toString());
            break;
        case JobDataField::EstimatedTime: {
            const qint64 seconds = value.toLongLong();
            // -1 means that no estimate exists yet; other values are formatted as a duration in
            // seconds.
            m_lblEstimatedTimeValue->setText(seconds == -1 ? m_estimatingText : JobRowTexts::duration(seconds));
            setRowVisible(m_lblEstimatedTime, m_lblEstimatedTimeValue, true);
            break;
        }
        case JobDataField::TimeFinished:
            // Uses the state held at this moment, so a State entry in the same data counts here
            // only if the loop has met it already.
            m_lblTime->setText(m_jobState == JobState::Failed ? m_timeFailedText : m_timeFinishedText);
            m_lblTimeValue->setText(value.toString());
            setRowVisible(m_lblTime, m_lblTimeValue, true);
            break;
        // Shares its row with TimeFinished; if the data holds both, the one met last is shown.
        case JobDataField::StartTime:
            m_lblTime->setText(m_startTimeText);
            m_lblTimeValue->setText(value.toString());
            setRowVisible(m_lblTime, m_lblTimeValue, true);
            break;
        case JobDataField::JobType:
            m_jobType = value.toInt();
            break;
        default:
            break;
        }
    }
    // These run after the loop because they combine type, state and error count, whose entries
    // arrive one at a time.
    updateErrorTooltips();
    updateFilesLabel();
    updateRemainingSpace();
}

// Starts from no visible buttons and adds what the state allows: only Scheduled shows one, for
// editing the schedule. A state without an entry in m_statusTexts gets an empty text, and one that
// the switch does not list gets an empty style class.
void MoreInfoContent::applyState()
{
    for (OrvElidedButton* button : {m_btnAbort, m_btnTryAgain, m_btnCancelTask, m_btnEditSchedule})
        button->hide();
    m_lblTaskStatusValue->setText(m_statusTexts.value(m_jobState));
    QString cssClass;
    switch (m_jobState) {
    case JobState::Completed:
    case JobState::Queued:
        cssClass = QLatin1String(kLabelClass);
        break;
    case JobState::Paused:
        cssClass = QStringLiteral("orv_paused_orange more_info_content_label");
        break;
    case JobState::Failed:
        cssClass = QStringLiteral("orv_lighter_red more_info_content_label");
        // setJobData() has hidden this icon before its loop, so it is visible only if the new data
        // reports a failure.
        m_wInfoErrorStatusIcon->show();
        break;
    case JobState::InProgress:
    case JobState::Indexing:
        cssClass = QStringLiteral("orv_blue_text more_info_content_label");
        break;
    case JobState::Scheduled:
        cssClass = QLatin1String(kLabelClass);
        m_btnEditSchedule->show();
        break;
    default:
        break;
    }
    GuiUtils::setCssClass(m_lblTaskStatusValue, cssClass);
}

// Any type other than Backup gets the restore wording. With a count below 1 the count tooltip and
// its icon are left as they are, which is why setJobData() hides the icon beforehand.
void MoreInfoContent::updateErrorTooltips()
{
    const bool backup = m_jobType == JobType::Backup;
    m_errorStatusTooltip->setText(GuiUtils::withLineHeight(backup ? m_backupStateTip : m_restoreStateTip, 125));
    if (m_errorCount >= 1) {
        const QString text = backup ? m_backupErrorsTip : m_restoreErrorsTip;
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        // The cast to unsigned cannot wrap, as the count is at least 1 here. Without a language
        // manager the text is shown with its plural markup unresolved.
        const QString resolved = language ? language->parsePluralStr(text, uint(m_errorCount)) : text;
        m_errorCountTooltip->setText(GuiUtils::withLineHeight(resolved, 125));
        m_wInfoErrorCountIcon->show();
    }
}

// A completed backup reads "Files Updated:", while a backup in any other state, even a failed one,
// reads "Files to be Updated:". Types other than Backup use the restore pair in the same way.
void MoreInfoContent::updateFilesLabel()
{
    const bool backup = m_jobType == JobType::Backup;
    if (m_jobState == JobState::Completed)
        m_lblFiles->setText(backup ? m_filesUpdatedText : m_filesRestoredText);
    else
        m_lblFiles->setText(backup ? m_filesToUpdateText : m_filesToRestoreText);
}

void MoreInfoContent::updateRemainingSpace()
{
    // No account yet reads as nothing known: 0 bytes left, an empty bar.
    const UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    const quint64 total = account ? account->getTotalSpace() : 0;
    const quint64 used = account ? account->getUsedSpace() : 0;
    m_lblRemainingSpaceValue->setText(JobRowTexts::size(remainingSpace(total, used)));
    m_remainingSpaceBar->setValue(usedPercent(total, used), false);
}

// Called by the constructor and again at each skin change, since the bar colours are fetched as
// values and would otherwise keep those of the old skin.
void MoreInfoContent::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_white"));
    GuiUtils::setCssClass(m_lblPcName, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_separatorFooterLine, QStringLiteral("orv_border"));
    m_btnAbort->setTextCssClass(QStringLiteral("orv_lighter_red"));
    for (OrvElidedButton* button : {m_btnEditSchedule, m_btnCancelTask, m_btnTryAgain})
        button->setTextCssClass(QStringLiteral("orv_blue_text"));
    // The status value is left out on purpose of this list: its class depends on the job state and
    // is set in applyState().
    for (QLabel* label : {m_lblFiles, m_lblSkippedFiles, m_lblTaskStatus, m_lblErrors, m_lblEstimatedTime, m_lblTime,
                          m_lblFilesValue, m_lblSkippedFilesValue, m_lblErrorsValue, m_lblEstimatedTimeValue,
                          m_lblTimeValue})
        GuiUtils::setCssClass(label, QLatin1String(kLabelClass));
    GuiUtils::setCssClass(m_lblRemainingSpace,
                          QStringLiteral("orv_lighter_text more_info_content_label more_info_remaining_space"));
    GuiUtils::setCssClass(m_lblRemainingSpaceValue,
                          QStringLiteral("orv_blue_text more_info_content_label more_info_remaining_space"));
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // Without a skin manager both colours are invalid QColor objects.
    m_barColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    m_barTrackColor = skin ? skin->getColor(QStringLiteral("[unaccented_button_stroke]")) : QColor();
    m_remainingSpaceBar->setColors(m_barColor, m_barTrackColor);
    update();
}

void MoreInfoContent::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Must come first, because the two calls after it pick from the texts loaded here.
        retranslate();
        updateErrorTooltips();
        updateFilesLabel();
    }
    QWidget::changeEvent(event);
}

// Holds the wordings that are chosen at run time by type, state or count, so a switch between them
// needs no new translation look-up. Captions that never vary are set directly in retranslate().
void MoreInfoContent::retranslateTexts()
{
    m_filesToUpdateText = tr("Files to be Updated:");
    m_filesToRestoreText = tr("Files to be Restored:");
    m_filesUpdatedText = tr("Files Updated:");
    m_filesRestoredText = tr("Files Restored:");
    m_timeFinishedText = tr("Time Finished:");
    m_timeFailedText = tr("Time:");
    m_startTimeText = tr("Start Time:");
    m_estimatingText = tr("Estimating...");
    m_backupStateTip = tr("No files were backed up. Please <b>Try Again</b>. If the problem persists please contact "
                          "the support desk, by opening the application and clicking on the support tab.");
    // The %L1 and the groups in braces are input for parsePluralStr(), so translations have to
    // keep that markup intact.
    m_backupErrorsTip = tr("%L1 {/%L1/files|file/} {/%L1/were not|was not/} backed up. Please <b>Try Again</b>. If "
                           "the problem persists please contact the support desk, by opening the application and "
                           "clicking on the support tab.");
    m_restoreStateTip = tr("No files were restored. Please <b>Try Again</b>. If the problem persists please contact "
                           "the support desk, by opening the application and clicking on the support tab.");
    m_restoreErrorsTip = tr("%L1 {/%L1/files|file/} {/%L1/were not|was not/} restored. Please <b>Try Again</b>. If "
                            "the problem persists please contact the support desk, by opening the application and "
                            "clicking on the support tab.");
    // Looked up by applyState(); a new job state needs an entry here as well as a case there.
    m_statusTexts = {{JobState::Completed, tr("Completed")},   {JobState::Paused, tr("Paused")},
                     {JobState::Failed, tr("Error")},          {JobState::InProgress, tr("In Progress...")},
                     {JobState::Queued, tr("Pending")},        {JobState::Scheduled, tr("Scheduled")},
                     {JobState::Indexing, tr("Indexing Files...")}};
}

void MoreInfoContent::retranslate()
{
    retranslateTexts();
    m_lblSkippedFiles->setText(QStringLiteral("Skipped files:"));
    // These captions are looked up in the context "MoreInfoContentClass", the button texts below
    // in the one tr() uses for this class. Moving a text from one to the other would lose its
    // existing translations.
    m_lblTaskStatus->setText(QCoreApplication::translate("MoreInfoContentClass", "Task Status:"));
    m_lblErrors->setText(QCoreApplication::translate("MoreInfoContentClass", "Errors:"));
    m_lblEstimatedTime->setText(QCoreApplication::translate("MoreInfoContentClass", "Estimated Time:"));
    m_lblRemainingSpace->setText(QCoreApplication::translate("MoreInfoContentClass", "Remaining Space:"));
    m_btnAbort->setText(tr("Cancel"));
    m_btnEditSchedule->setText(tr("Edit Schedule"));
    m_btnCancelTask->setText(tr("Cancel Task"));
    m_btnTryAgain->setText(tr("Try Again"));
}
