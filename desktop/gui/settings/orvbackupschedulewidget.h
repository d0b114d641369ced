#pragma once

#include <QWidget>

class InfoIcon;
class OrvComboBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class QVBoxLayout;

// The backup schedule form: daily schedule, automatic backup after idle time, one-time backup
// and e-mail notification. Only "One Time Backup" can be chosen; the other rows are shown but
// start disabled. The form keeps no value anybody reads and stores nothing: its only outputs
// are usage events under the owner's tracking name.
class OrvBackupScheduleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvBackupScheduleWidget(QWidget* parent = nullptr);
    ~OrvBackupScheduleWidget() override;

    // Hiding the automatic-backup row moves "Backup Schedule" onto the start-time row; showing
    // it again restores the form's arrangement. A call with the current visibility does nothing.
    void setAutomaticBackupVisible(bool visible);
    // The category of the usage events; empty until set.
    void setTrackingName(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();
    void onIdleTimeIndexChanged(int index);
    void onRadioButtonClicked(QAbstractButton* radio);
    void onCheckBoxClicked(QAbstractButton* checkbox);
    void setBackupScheduleEnabled(bool enabled);
    void setAutomaticBackupEnabled(bool enabled);
    void setEmailNotificationEnabled(bool enabled);

private:
    void setupUi();
    void retranslateUi();
    void retranslate();
    void logEvent(const QString& action, const QString& label = QString()) const;

    QString m_trackingName;
    // Tooltip contents of the two info icons, without a parent: deleted here.
    QLabel* m_lblAutomaticBackupTooltip = nullptr;
    QLabel* m_lblNotRecommendedTooltip = nullptr;

    QVBoxLayout* m_vlContent = nullptr;
    QRadioButton* m_rbRecurringBackup = nullptr;
    QVBoxLayout* m_vlRecurringBackup = nullptr;
    QHBoxLayout* m_hlDailySchedule = nullptr;
    QRadioButton* m_rbDailySchedule = nullptr;
    QLabel* m_lblBackupStartTime = nullptr;
    QTimeEdit* m_teBackupStartTime = nullptr;
    QHBoxLayout* m_hlWeekDays = nullptr;
    QCheckBox* m_chbMonday = nullptr;
    QCheckBox* m_chbTuesday = nullptr;
    QCheckBox* m_chbWednesday = nullptr;
    QCheckBox* m_chbThursday = nullptr;
    QCheckBox* m_chbFriday = nullptr;
    QCheckBox* m_chbSaturday = nullptr;
    QCheckBox* m_chbSunday = nullptr;
    QCheckBox* m_chbBackupNow = nullptr;
    QWidget* m_wAutomaticBackup = nullptr;
    QHBoxLayout* m_hlAutoBackup = nullptr;
    QRadioButton* m_rbAutomaticBackup = nullptr;
    InfoIcon* m_wInfoAutomaticBackupIcon = nullptr;
    QLabel* m_lblIdleTime = nullptr;
    OrvComboBox* m_cbIdleTime = nullptr;
    QHBoxLayout* m_hlOneTimeBackup = nullptr;
    QRadioButton* m_rbOneTimeBackup = nullptr;
    QLabel* m_lblNotRecommended = nullptr;
    InfoIcon* m_wInfoNotRecommendedIcon = nullptr;
    QHBoxLayout* m_hlEmailNotification = nullptr;
    QCheckBox* m_chbEmailNotification = nullptr;
    QRadioButton* m_rbNotifyAlways = nullptr;
    QRadioButton* m_rbNotifyOnFailure = nullptr;
    QLineEdit* m_edtEmail = nullptr;

    QButtonGroup* m_bgBackup = nullptr;
    QButtonGroup* m_bgDailySchedule = nullptr;
    QButtonGroup* m_bgWeekDays = nullptr;
    QButtonGroup* m_bgNotify = nullptr;
};
