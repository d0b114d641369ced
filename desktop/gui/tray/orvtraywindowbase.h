/*
 * Keeps the tray window's widgets and state, and offers the hooks through which a subclass adds
 * and moves the side panel. An owner constructs the window, calls initialize() once and then works
 * with showAt() or toggleAt(). Within initialize() the hooks run in a fixed order, setupPlatform()
 * before the two scaling hooks. Clicks in the window arrive at the private slots, which open and
 * close the panel through the virtual expand and collapse methods.
 */
#pragma once

#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "ipc/ipcmessagetypes.h"

class CoInvitationsWidget;
class InfoContainer;
class JobsView;
class MoreInfoContent;
class OrvTrayArrow;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QStackedLayout;
class TooltipContainer;
class TooltipMenu;

// The window that drops down from the status-bar icon: a header with the current status and a
// gear menu, the job lists below, and a side panel on the left for a job's details or the
// pending invitations. What depends on the platform (the side panel) lives in a subclass.
class OrvTrayWindowBase : public QWidget
{
    Q_OBJECT
public:
    explicit OrvTrayWindowBase(QWidget* parent = nullptr);
    ~OrvTrayWindowBase() override;

    // Kept apart from the constructor because it calls virtual methods, and a call from the base
    // constructor would not reach a subclass's overrides. The widget pointers are null until it
    // has run.
    void initialize();
    void showAt(const QRect& iconRect, bool showArrowHint);
    void toggleAt(const QRect& iconRect);
    void setConnectionAvailable(bool available);

    // Tells what the next toggle will do, which can differ from isVisible() after a hide with the
    // cursor on the icon.
    bool isShownByTray() const { return m_shown; }
    int edge() const { return m_edge; }
    // The value is -1 before any details are opened and again once the base collapse has run.
    qint64 shownJobId() const { return m_shownJobId; }
    bool isConnectionAvailable() const { return m_connectionAvailable; }
    OrvTrayArrow* trayArrow() const { return m_trayArrow; }
    InfoContainer* infoContainer() const { return m_infoContainer; }
    QWidget* header() const { return m_wHeader; }
    QPushButton* gearButton() const { return m_btnGear; }
    TooltipContainer* gearPopup() const { return m_gearPopup; }
    TooltipMenu* gearMenu() const { return m_gearMenu; }
    MoreInfoContent* moreInfoContent() const { return m_moreInfoContent; }
    JobsView* jobsView() const { return m_jobsView; }
    CoInvitationsWidget* coInvitationsWidget() const { return m_coInvitationsWidget; }
    QWidget* statesContainer() const { return m_statesContainer; }

protected:
    virtual void setupPlatform() {}
    // Both are called at the end of scaleSizes(), in this order, when the header, job list and
    // menu offsets already have their scaled values.
    virtual void afterScaling() {}
    virtual void afterScalingLate() {}
    // The base versions only start and stop the job updates, so an override has to call them to
    // keep the open details current.
    virtual void expandInfoContainer();
    virtual void collapseInfoContainer();

    void showArrowHint();
    void scaleSizes();
    void retranslate();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_popupMargin = 10;
    int m_gearMenuOffset = 0;
    int m_gearMenuArrowPos = 0;
    int m_edge = 0;
    bool m_shown = false;
    bool m_connectionAvailable = true;
    qint64 m_shownJobId = -1;
    QRect m_iconRect;
    QWidget* m_content = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QWidget* m_wHeader = nullptr;
    QHBoxLayout* m_hlHeader = nullptr;
    QPushButton* m_btnGear = nullptr;
    TooltipContainer* m_gearPopup = nullptr;
    TooltipMenu* m_gearMenu = nullptr;
    InfoContainer* m_infoContainer = nullptr;
    CoInvitationsWidget* m_coInvitationsWidget = nullptr;
    MoreInfoContent* m_moreInfoContent = nullptr;
    QWidget* m_statesContainer = nullptr;
    QStackedLayout* m_statesLayout = nullptr;
    JobsView* m_jobsView = nullptr;
    OrvTrayArrow* m_trayArrow = nullptr;
    QString m_collaborationTitle;
    QString m_backupDetailsTitle;
    QString m_restoreDetailsTitle;

private slots:
    void onBtnGearClicked();
    void applyColorScheme();
    void onNavBtnClicked(int id);
    void onCoInvBarClicked(bool checked);
    void onMoreInfoClicked(QVariant data, QRect rect);
    void onDriveHoverBtnClicked(QVariant data, QRect rect);
    void closeInfoContainer();
    void onGearMenuBtnClicked(int id);
    void onBackupJobUpdated(QVariant data);

private:
    void uncheckInvitationsBar();

    QMetaObject::Connection m_jobUpdates;
};
