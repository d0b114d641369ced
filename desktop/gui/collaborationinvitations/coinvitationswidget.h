#pragma once

#include <QPersistentModelIndex>
#include <QWidget>

class CoInvitationsDelegate;
class OrvElidedButton;
class QFrame;
class QHBoxLayout;
class QListView;
class QSpacerItem;
class QVBoxLayout;

// The panel of pending invitations: the list over the core's shared invitation model and a
// footer with "Accept All" and "Decline All". Building a panel resets the shared model to the
// placeholder invitations.
class CoInvitationsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CoInvitationsWidget(QWidget* parent = nullptr);

    // co_invitations::WindowType: the tray window keeps the buttons further from the right edge.
    void setWindowType(int windowType);

    QListView* listView() const { return m_lstInvitations; }
    CoInvitationsDelegate* delegate() const { return m_delegate; }
    OrvElidedButton* acceptAllButton() const { return m_btnAcceptAll; }
    OrvElidedButton* declineAllButton() const { return m_btnDeclineAll; }
    QHBoxLayout* footerLayout() const { return m_footerLayout; }

signals:
    void acceptAllClicked();
    void declineAllClicked();

private slots:
    void adjustColorScheme();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void retranslate();

    QVBoxLayout* m_verticalLayout = nullptr;
    QListView* m_lstInvitations = nullptr;
    QFrame* m_footerSeparatorLine = nullptr;
    QHBoxLayout* m_footerLayout = nullptr;
    QSpacerItem* m_buttonsSpacer = nullptr;
    OrvElidedButton* m_btnAcceptAll = nullptr;
    OrvElidedButton* m_btnDeclineAll = nullptr;
    CoInvitationsDelegate* m_delegate = nullptr;
    // The row of the last left press in the list, to end a press released on another row.
    QPersistentModelIndex m_pressIndex;
};
