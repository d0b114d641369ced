#pragma once

#include <QVariant>

#include "gui/views/ipage.h"

class DashboardButton;
class DashboardStatesWidget;
class InfoContainer;
class JobsView;
class MoreInfoContent;
class QFrame;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class TooltipContainer;

// The dashboard: the state panel, the recent jobs with their details pop-up, and the large
// shortcut buttons, switched off while the connection is lost.
class PageDashboard : public IPage
{
    Q_OBJECT
public:
    explicit PageDashboard(QWidget* parent = nullptr);
    ~PageDashboard() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    DashboardButton* backupButton() const { return m_backupButton; }
    DashboardButton* restoreButton() const { return m_restoreButton; }
    DashboardButton* driveButton() const { return m_driveButton; }
    DashboardButton* newMessageButton() const { return m_newMessageButton; }
    QWidget* statesContainer() const { return m_wStatesContainer; }
    DashboardStatesWidget* statesWidget() const { return m_statesWidget; }
    JobsView* jobsView() const { return m_jobsView; }
    MoreInfoContent* moreInfoContent() const { return m_moreInfoContent; }
    QFrame* horizontalLine() const { return m_wHorizontalLine; }
    TooltipContainer* moreInfoTooltip() const { return m_moreInfoTooltip; }
    InfoContainer* moreInfoContainer() const { return m_moreInfoContainer; }
    qint64 moreInfoJobId() const { return m_moreInfoJobId; }
    // The record the details show; refreshed on updates of that job while the pop-up is open.
    int minHeightForJobs() const { return m_minHeightForJobs; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void applyColorScheme();
    void onBackupBtnClicked();
    void onRestoreBtnClicked();
    void onDriveBtnClicked();
    void onNewMessageBtnClicked();
    void updateJobsViewHeight();
    void onCurrentStateChanged(int stateId);
    void onSupportNewMessages(int count);
    void onMoreInfoClicked(QVariant data, QRect rect);
    void onBackupJobUpdated(QVariant data);
    void updateButtonStates();

private:
    void updateNewMessageButton();
    void logClick(const QString& action) const;

    QVBoxLayout* m_vlPage = nullptr;
    QSpacerItem* m_topSpacer = nullptr;
    QWidget* m_wStatesContainer = nullptr;
    DashboardStatesWidget* m_statesWidget = nullptr;
    QFrame* m_wHorizontalLine = nullptr;
    QHBoxLayout* m_buttonsLayout = nullptr;
    DashboardButton* m_backupButton = nullptr;
    DashboardButton* m_driveButton = nullptr;
    DashboardButton* m_restoreButton = nullptr;
    DashboardButton* m_newMessageButton = nullptr;
    JobsView* m_jobsView = nullptr;
    TooltipContainer* m_moreInfoTooltip = nullptr;
    InfoContainer* m_moreInfoContainer = nullptr;
    MoreInfoContent* m_moreInfoContent = nullptr;
    QString m_backupDetailsTitle;
    QString m_restoreDetailsTitle;
    qint64 m_moreInfoJobId = -1;
    int m_minHeightForJobs = 590;
    int m_newMessagesCount = 0;
    QMetaObject::Connection m_jobUpdates;
};
