#pragma once

#include "gui/jobsview/ijobspage.h"

class OrvElidedButton;

// The drive-sync rows with "Open Drive Folder" and "View Files Online". No view creates it yet.
class PageDriveSync : public IJobsPage
{
    Q_OBJECT
public:
    explicit PageDriveSync(QWidget* parent = nullptr);

    int pageId() const override { return 52; }
    QString trackingName() const override { return QStringLiteral("JobsPageDrive"); }
    void retranslate() override;
    // The tray's invitation bar at the top; its toggling comes out as coInvBarClicked().
    void attachCoInvitationsBar() override;

signals:
    void coInvBarClicked(bool checked);

private slots:
    void onSkinChanged();
    void onBtnOpenFolderPressed() {}
    void onBtnViewOnlinePressed() {}

private:
    OrvElidedButton* m_btnOpenFolder;
    OrvElidedButton* m_btnViewOnline;
};
