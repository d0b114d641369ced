#include "gui/collaborationinvitations/invitationmanager.h"

#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"

namespace {
// The drive view's id in the main window's navigation.
constexpr int kDriveViewId = 14;
} // namespace

InvitationManager::InvitationManager(QObject* parent) : QObject(parent)
{
    m_bars.insert(co_invitations::MainWindowType, new CoInvitationsBar(co_invitations::MainWindowType, nullptr));
    m_bars.insert(co_invitations::TrayWindow, new CoInvitationsBar(co_invitations::TrayWindow, nullptr));
}

InvitationManager::~InvitationManager()
{
    for (const QPointer<CoInvitationsBar>& bar : qAsConst(m_bars))
        delete bar.data();
}

void InvitationManager::setPendingCount(int count)
{
    m_pendingCount = qMax(0, count);
    for (const QPointer<CoInvitationsBar>& bar : qAsConst(m_bars))
        if (bar)
            bar->setCount(uint(m_pendingCount));
    // No main window yet (early start-up): the badge waits for the next count.
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->setNavOverlayValue(kDriveViewId, m_pendingCount);
}

CoInvitationsBar* InvitationManager::getCoInvitationsBar(int windowType) const
{
    return m_bars.value(windowType).data();
}
