#pragma once

#include <QRect>
#include <QVariant>

#include "gui/views/iorvview.h"

// The compact job list of the dashboard (window type 1) and the tray window (type 0): a
// "Backup & Restore" tab over the backup and restore jobs. Its size hint asks for the rows it
// shows, or 200 without jobs, plus the tab bar.
class JobsView : public IOrvView
{
    Q_OBJECT
public:
    enum WindowType { TrayWindow = 0, MainWindowType = 1 };

    JobsView(int windowType, const QString& trackingName, QWidget* parent = nullptr);

    int viewId() const override { return m_windowType; }
    QString trackingName() const override { return m_trackingName; }
    QSize sizeHint() const override;
    int navBarHeight() const { return m_navBarHeight; }

signals:
    void navBtnClicked(int id);
    void moreInfoClicked(QVariant data, QRect rect);
    void driveTabHoverBtnClicked(QVariant data, QRect rect);
    void coInvBarClicked(bool checked);
    void backupJobUpdated(QVariant data);

protected:
    void createPages() override;
    void createNavBar() override;

protected slots:
    void onNavBtnClicked(int id, int type);

private slots:
    void setNavBarStyle();

private:
    int m_windowType;
    QString m_trackingName;
    int m_navBarHeight = 0;
    int m_defaultListHeight = 0;
};
