#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class CoInvitationsBar;

// Keeps the number of pending invitations and one invitation bar per window type (tray and
// main window), which pages borrow for their layouts; the manager owns and deletes both. A bar
// that went with a borrowing page is forgotten, not deleted twice. The count goes to every bar
// and to the badge of the drive view's navigation button.
class InvitationManager : public QObject
{
    Q_OBJECT
public:
    explicit InvitationManager(QObject* parent = nullptr);
    ~InvitationManager() override;

    // A negative count is taken as 0.
    void setPendingCount(int count);
    int pendingCount() const { return m_pendingCount; }
    // co_invitations::WindowType; null for a type without a bar.
    CoInvitationsBar* getCoInvitationsBar(int windowType) const;

private:
    int m_pendingCount = 0;
    QHash<int, QPointer<CoInvitationsBar>> m_bars;
};
