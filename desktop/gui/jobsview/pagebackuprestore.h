#pragma once

#include "gui/jobsview/ijobspage.h"

class OrvElidedButton;

// The backup and restore jobs, newest first; in the tray with "My Backups" and "New Backup".
class PageBackupRestore : public IJobsPage
{
    Q_OBJECT
public:
    explicit PageBackupRestore(QWidget* parent = nullptr);
    ~PageBackupRestore() override;

    int pageId() const override { return 51; }
    QString trackingName() const override { return QStringLiteral("JobsPageBackupRestore"); }
    void retranslate() override;
    void setConnectionAvailable(bool available) override;

    OrvElidedButton* myBackupsButton() const { return m_btnMyBackups; }
    OrvElidedButton* newBackupButton() const { return m_btnNewBackup; }

signals:
    void backupJobUpdated(QVariant data);

private slots:
    void onSkinChanged();
    void onBtnRestorePressed();
    void onBtnSelectFilesPressed();

private:
    OrvElidedButton* m_btnMyBackups;
    OrvElidedButton* m_btnNewBackup;
};
