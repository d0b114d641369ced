#include "gui/settings/orvbackupschedulewidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"

namespace {

int px(int value)
{
    return GuiUtils::scaled(value);
}

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* makeTooltipLabel()
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(11, false, false));
    label->setFixedWidth(px(159));
    return label;
}

QSpacerItem* hSpacer(int width, int height)
{
    return new QSpacerItem(px(width), px(height), QSizePolicy::Expanding, QSizePolicy::Minimum);
}
} // namespace

OrvBackupScheduleWidget::OrvBackupScheduleWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();

    m_lblIdleTime->setEnabled(false);
    m_cbIdleTime->setEnabled(false);
    const QFont bold = GuiUtils::createFont(12, true, false);
    const QFont regular = GuiUtils::createFont(12, false, false);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_rbRecurringBackup, m_rbAutomaticBackup, m_rbOneTimeBackup,
                                                           m_lblNotRecommended, m_chbEmailNotification})
        widget->setFont(bold);
    for (QAbstractButton* day : m_bgWeekDays->buttons())
        day->setFont(regular);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_rbNotifyAlways, m_rbNotifyOnFailure, m_rbDailySchedule,
                                                           m_lblBackupStartTime, m_teBackupStartTime, m_chbBackupNow,
                                                           m_lblIdleTime, m_edtEmail})
        widget->setFont(regular);
    m_cbIdleTime->setFont(regular);
    m_lblAutomaticBackupTooltip = makeTooltipLabel();
    m_lblNotRecommendedTooltip = makeTooltipLabel();
    m_wInfoAutomaticBackupIcon->setTooltipWidget(m_lblAutomaticBackupTooltip);
    m_wInfoNotRecommendedIcon->setTooltipWidget(m_lblNotRecommendedTooltip);
    m_chbEmailNotification->installEventFilter(this);
    m_chbBackupNow->installEventFilter(this);
    m_cbIdleTime->setComboType(1);
    m_cbIdleTime->setTrackingName(QStringLiteral("Idle time"));
    retranslate();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvBackupScheduleWidget::applyColorScheme);
    connect(m_cbIdleTime, &OrvComboBox::currentIndexChanged, this, &OrvBackupScheduleWidget::onIdleTimeIndexChanged);
    connect(m_bgBackup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &OrvBackupScheduleWidget::onRadioButtonClicked);
    connect(m_bgWeekDays, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &OrvBackupScheduleWidget::onCheckBoxClicked);
    connect(m_bgNotify, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &OrvBackupScheduleWidget::onRadioButtonClicked);
    connect(m_rbRecurringBackup, &QRadioButton::toggled, this, &OrvBackupScheduleWidget::setBackupScheduleEnabled);
    connect(m_rbAutomaticBackup, &QRadioButton::toggled, this, &OrvBackupScheduleWidget::setAutomaticBackupEnabled);
    connect(m_chbEmailNotification, &QCheckBox::toggled, this, &OrvBackupScheduleWidget::setEmailNotificationEnabled);

    applyColorScheme();

    // Only the one-time backup is offered: the other choices stay disabled.
    m_rbRecurringBackup->setEnabled(false);
    m_rbAutomaticBackup->setEnabled(false);
    m_chbEmailNotification->setEnabled(false);
    setBackupScheduleEnabled(false);
    m_lblIdleTime->setEnabled(false);
    m_cbIdleTime->setEnabled(false);
    setEmailNotificationEnabled(false);

    m_rbOneTimeBackup->setChecked(true);

    m_cbIdleTime->addItem(QStringLiteral("30 min"));
    m_cbIdleTime->addItem(QStringLiteral("1 hr"));
}

OrvBackupScheduleWidget::~OrvBackupScheduleWidget()
{
    delete m_lblAutomaticBackupTooltip;
    delete m_lblNotRecommendedTooltip;
}

void OrvBackupScheduleWidget::setupUi()
{
    setObjectName(QStringLiteral("OrvBackupScheduleWidgetClass"));
    resize(px(379), px(356));

    // Every radio joins its group as it is made: radios of one parent outside a group would
    // uncheck each other.
    m_bgBackup = named(new QButtonGroup(this), "m_bgBackup");
    m_bgDailySchedule = named(new QButtonGroup(this), "m_bgDailySchedule");
    m_bgWeekDays = named(new QButtonGroup(this), "m_bgWeekDays");
    m_bgWeekDays->setExclusive(false);
    m_bgNotify = named(new QButtonGroup(this), "m_bgNotify");

    m_vlContent = named(new QVBoxLayout(this), "m_vlContent");
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_rbRecurringBackup = named(new QRadioButton(QStringLiteral("Backup Schedule"), this), "m_rbRecurringBackup");
    m_rbRecurringBackup->setIconSize(QSize(px(16), px(16)));
    m_bgBackup->addButton(m_rbRecurringBackup);
    m_rbRecurringBackup->setChecked(true);
    m_vlContent->addWidget(m_rbRecurringBackup);

    m_vlRecurringBackup = named(new QVBoxLayout, "m_vlRecurringBackup");
    m_vlRecurringBackup->setSpacing(0);
    m_vlRecurringBackup->setContentsMargins(px(24), px(5), 0, px(44));

    m_hlDailySchedule = named(new QHBoxLayout, "m_hlDailySchedule");
    m_hlDailySchedule->setSpacing(px(22));
    m_hlDailySchedule->setContentsMargins(0, 0, 0, 0);
    m_rbDailySchedule = named(new QRadioButton(QStringLiteral("Daily Schedule"), this), "m_rbDailySchedule");
    m_rbDailySchedule->setCheckable(true);
    m_rbDailySchedule->setAutoExclusive(false);
    m_bgDailySchedule->addButton(m_rbDailySchedule);
    m_rbDailySchedule->setChecked(true);
    m_hlDailySchedule->addWidget(m_rbDailySchedule);
    m_hlDailySchedule->addItem(hSpacer(40, 20));
    m_lblBackupStartTime = named(new QLabel(QStringLiteral("Backup start time:"), this), "m_lblBackupStartTime");
    m_hlDailySchedule->addWidget(m_lblBackupStartTime);
    m_teBackupStartTime = named(new QTimeEdit(QTime(0, 0), this), "m_teBackupStartTime");
    m_teBackupStartTime->setFixedSize(px(107), px(30));
    m_teBackupStartTime->setFrame(true);
    m_teBackupStartTime->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_teBackupStartTime->setWrapping(false);
    m_teBackupStartTime->setAccelerated(false);
    m_teBackupStartTime->setCalendarPopup(false);
    m_hlDailySchedule->addWidget(m_teBackupStartTime);
    m_vlRecurringBackup->addLayout(m_hlDailySchedule);

    m_hlWeekDays = named(new QHBoxLayout, "m_hlWeekDays");
    m_hlWeekDays->setSpacing(0);
    m_hlWeekDays->setContentsMargins(0, px(14), 0, px(18));
    const struct {
        QCheckBox** box;
        const char* name;
        const char* text;
    } days[] = {{&m_chbMonday, "m_chbMonday", "Mon"},       {&m_chbTuesday, "m_chbTuesday", "Tue"},
                {&m_chbWednesday, "m_chbWednesday", "Wed"}, {&m_chbThursday, "m_chbThursday", "Thu"},
                {&m_chbFriday, "m_chbFriday", "Fri"},       {&m_chbSaturday, "m_chbSaturday", "Sat"},
                {&m_chbSunday, "m_chbSunday", "Sun"}};
    for (const auto& day : days) {
        *day.box = named(new QCheckBox(QLatin1String(day.text), this), day.name);
        (*day.box)->setChecked(true);
        m_bgWeekDays->addButton(*day.box);
        m_hlWeekDays->addWidget(*day.box);
    }
    m_vlRecurringBackup->addLayout(m_hlWeekDays);

    m_chbBackupNow = named(new QCheckBox(QStringLiteral("Run first backup now and continue on schedule"), this),
                           "m_chbBackupNow");
    m_chbBackupNow->setChecked(true);
    m_vlRecurringBackup->addWidget(m_chbBackupNow);
    m_vlContent->addLayout(m_vlRecurringBackup);

    m_wAutomaticBackup = named(new QWidget(this), "m_wAutomaticBackup");
    m_wAutomaticBackup->setFixedHeight(px(62));
    m_hlAutoBackup = named(new QHBoxLayout(m_wAutomaticBackup), "m_hlAutoBackup");
    m_hlAutoBackup->setSpacing(px(4));
    m_hlAutoBackup->setContentsMargins(0, 0, 0, px(33));
    m_rbAutomaticBackup = named(new QRadioButton(QStringLiteral("Automatic backup"), m_wAutomaticBackup),
                                "m_rbAutomaticBackup");
    m_bgBackup->addButton(m_rbAutomaticBackup);
    m_hlAutoBackup->addWidget(m_rbAutomaticBackup);
    m_wInfoAutomaticBackupIcon = named(new InfoIcon(m_wAutomaticBackup), "m_wInfoAutomaticBackupIcon");
    m_hlAutoBackup->addWidget(m_wInfoAutomaticBackupIcon);
    m_hlAutoBackup->addItem(hSpacer(40, 20));
    m_lblIdleTime = named(new QLabel(QStringLiteral("Idle time:"), m_wAutomaticBackup), "m_lblIdleTime");
    m_lblIdleTime->setMargin(px(8));
    m_hlAutoBackup->addWidget(m_lblIdleTime);
    m_cbIdleTime = named(new OrvComboBox(m_wAutomaticBackup), "m_cbIdleTime");
    m_cbIdleTime->setFixedSize(px(107), px(30));
    m_hlAutoBackup->addWidget(m_cbIdleTime);
    m_vlContent->addWidget(m_wAutomaticBackup, 0, Qt::AlignTop);

    m_hlOneTimeBackup = named(new QHBoxLayout, "m_hlOneTimeBackup");
    m_hlOneTimeBackup->setSpacing(px(4));
    m_hlOneTimeBackup->setContentsMargins(0, 0, 0, px(42));
    m_rbOneTimeBackup = named(new QRadioButton(QStringLiteral("One Time Backup"), this), "m_rbOneTimeBackup");
    m_bgBackup->addButton(m_rbOneTimeBackup);
    m_hlOneTimeBackup->addWidget(m_rbOneTimeBackup);
    m_lblNotRecommended = named(new QLabel(this), "m_lblNotRecommended");
    m_hlOneTimeBackup->addWidget(m_lblNotRecommended);
    m_wInfoNotRecommendedIcon = named(new InfoIcon(this), "m_wInfoNotRecommendedIcon");
    m_hlOneTimeBackup->addWidget(m_wInfoNotRecommendedIcon);
    m_hlOneTimeBackup->addItem(hSpacer(40, 0));
    m_vlContent->addLayout(m_hlOneTimeBackup);

    m_hlEmailNotification = named(new QHBoxLayout, "m_hlEmailNotification");
    m_hlEmailNotification->setSpacing(px(19));
    m_hlEmailNotification->setContentsMargins(0, 0, 0, px(19));
    m_chbEmailNotification = named(new QCheckBox(QStringLiteral("Email Notification"), this), "m_chbEmailNotification");
    m_chbEmailNotification->setChecked(true);
    m_hlEmailNotification->addWidget(m_chbEmailNotification);
    m_hlEmailNotification->addItem(hSpacer(40, 20));
    m_rbNotifyAlways = named(new QRadioButton(QStringLiteral("Notify always"), this), "m_rbNotifyAlways");
    m_bgNotify->addButton(m_rbNotifyAlways);
    m_hlEmailNotification->addWidget(m_rbNotifyAlways);
    m_rbNotifyOnFailure = named(new QRadioButton(QStringLiteral("Notify on failure"), this), "m_rbNotifyOnFailure");
    m_bgNotify->addButton(m_rbNotifyOnFailure);
    m_rbNotifyOnFailure->setChecked(true);
    m_hlEmailNotification->addWidget(m_rbNotifyOnFailure);
    m_vlContent->addLayout(m_hlEmailNotification);

    m_edtEmail = named(new QLineEdit(this), "m_edtEmail");
    m_edtEmail->setFixedHeight(px(30));
    m_edtEmail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_vlContent->addWidget(m_edtEmail);

    retranslateUi();
}

void OrvBackupScheduleWidget::retranslateUi()
{
    // The form's texts are fixed; only the idle-time button loses its text.
    m_cbIdleTime->setText(QString());
}

void OrvBackupScheduleWidget::retranslate()
{
    m_lblNotRecommended->setText(
        QStringLiteral("(%1)").arg(QCoreApplication::translate("OrvBackupScheduleWidget", "Not recommended")));
    m_lblAutomaticBackupTooltip->setText(GuiUtils::withLineHeight(
        QCoreApplication::translate("OrvBackupScheduleWidget",
                                    "To avoid interrupting your workflow, Orvane automatic backup can be configured to "
                                    "only run after your PC has been in an idle state for a specified amount of time."),
        125));
    m_lblNotRecommendedTooltip->setText(GuiUtils::withLineHeight(
        QCoreApplication::translate("OrvBackupScheduleWidget",
                                    "Not backing up items regularly creates a risk of items being lost, which is why "
                                    "regularly scheduled or automatic backups are recommended."),
        125));
}

void OrvBackupScheduleWidget::setAutomaticBackupVisible(bool visible)
{
    if (m_wAutomaticBackup->isVisibleTo(this) == visible)
        return;
    m_wAutomaticBackup->setVisible(visible);
    // A layout taken out keeps its parent, and insertLayout refuses a layout with one.
    if (!visible) {
        m_vlContent->removeWidget(m_rbRecurringBackup);
        m_hlDailySchedule->insertWidget(0, m_rbRecurringBackup);
        m_vlRecurringBackup->removeItem(m_hlDailySchedule);
        m_hlDailySchedule->setParent(nullptr);
        m_vlContent->insertLayout(0, m_hlDailySchedule);
    } else {
        m_hlDailySchedule->removeWidget(m_rbRecurringBackup);
        m_vlContent->insertWidget(0, m_rbRecurringBackup);
        m_vlContent->removeItem(m_hlDailySchedule);
        m_hlDailySchedule->setParent(nullptr);
        m_vlRecurringBackup->insertLayout(0, m_hlDailySchedule);
    }
    m_rbDailySchedule->setVisible(visible);
}

void OrvBackupScheduleWidget::setTrackingName(const QString& name)
{
    m_trackingName = name;
}

bool OrvBackupScheduleWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_chbBackupNow)
            logEvent(QStringLiteral("Backup now") + QStringLiteral(" checkbox clicked."));
        else if (watched == m_chbEmailNotification)
            logEvent(QStringLiteral("Email notification") + QStringLiteral(" checkbox clicked."));
    }
    return QWidget::eventFilter(watched, event);
}

void OrvBackupScheduleWidget::showEvent(QShowEvent* event)
{
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    m_edtEmail->setText(account ? account->getUserEmail() : QString());
    QWidget::showEvent(event);
}

void OrvBackupScheduleWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        retranslate();
        return;
    }
    QWidget::changeEvent(event);
}

void OrvBackupScheduleWidget::applyColorScheme()
{
    for (QWidget* radio : std::initializer_list<QWidget*>{m_rbRecurringBackup, m_rbAutomaticBackup, m_rbOneTimeBackup})
        GuiUtils::setCssClass(radio, QStringLiteral("orv_blue_text orv_radio_btn"));
    for (QWidget* radio : std::initializer_list<QWidget*>{m_rbNotifyAlways, m_rbNotifyOnFailure, m_rbDailySchedule})
        GuiUtils::setCssClass(radio, QStringLiteral("orv_text orv_radio_btn"));
    for (QAbstractButton* day : m_bgWeekDays->buttons())
        GuiUtils::setCssClass(day, QStringLiteral("orv_text orv_checkbox"));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_chbEmailNotification, m_chbBackupNow, m_lblBackupStartTime,
                                                           m_lblIdleTime})
        GuiUtils::setCssClass(widget, QStringLiteral("orv_text orv_checkbox"));
    GuiUtils::setCssClass(m_lblNotRecommended, QStringLiteral("orv_lighter_text orv_checkbox"));
    for (QWidget* field : std::initializer_list<QWidget*>{m_teBackupStartTime, m_edtEmail})
        GuiUtils::setCssClass(field, QStringLiteral("orv_text orv_border text_widget orv_backup_schedule_widget"));
}

void OrvBackupScheduleWidget::onIdleTimeIndexChanged(int)
{
    logEvent(QStringLiteral("Idle time combobox"), QStringLiteral("Index changed: ") + m_cbIdleTime->currentText());
}

void OrvBackupScheduleWidget::onRadioButtonClicked(QAbstractButton* radio)
{
    logEvent(radio->text() + QStringLiteral(" radio button clicked"));
}

void OrvBackupScheduleWidget::onCheckBoxClicked(QAbstractButton* checkbox)
{
    logEvent(checkbox->text() + QStringLiteral(" checkbox clicked"));
}

void OrvBackupScheduleWidget::setBackupScheduleEnabled(bool enabled)
{
    for (QAbstractButton* day : m_bgWeekDays->buttons())
        day->setEnabled(enabled);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_rbDailySchedule, m_lblBackupStartTime, m_teBackupStartTime,
                                                           m_chbBackupNow})
        widget->setEnabled(enabled);
}

void OrvBackupScheduleWidget::setAutomaticBackupEnabled(bool enabled)
{
    m_lblIdleTime->setEnabled(enabled);
    m_cbIdleTime->setEnabled(enabled);
}

void OrvBackupScheduleWidget::setEmailNotificationEnabled(bool enabled)
{
    for (QAbstractButton* radio : m_bgNotify->buttons())
        radio->setEnabled(enabled);
    m_edtEmail->setEnabled(enabled);
}

void OrvBackupScheduleWidget::logEvent(const QString& action, const QString& label) const
{
    GuiUtils::logUsageEvent(m_trackingName, action, label);
}
