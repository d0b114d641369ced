#pragma once

#include <QPixmap>
#include <QPushButton>

class CoInvitationsWidget;
class QHBoxLayout;
class QLabel;
class TooltipContainer;
class UiScale;

// The slim checkable bar that announces pending invitations: "(n) Pending Invites for
// Collaboration". The main-window kind opens its own invitation list in a pop-up below its
// arrow while checked; the tray kind only turns its front arrow and leaves the list to the tray
// window (its toggled(bool) says when). Hidden until a count other than 0 arrives.
class CoInvitationsBar : public QPushButton
{
    Q_OBJECT
public:
    // co_invitations::WindowType.
    CoInvitationsBar(int windowType, QWidget* parent = nullptr);
    ~CoInvitationsBar() override;

    // 0 hides the bar and leaves its text; any other count shows it with the count text.
    void setCount(uint count);

    int windowType() const { return m_windowType; }
    TooltipContainer* popup() const { return m_popup; }
    CoInvitationsWidget* invitationsWidget() const { return m_invitationsWidget; }
    QLabel* textLabel() const { return m_lblText; }
    QLabel* viewAllLabel() const { return m_lblViewAll; }
    QLabel* frontArrowLabel() const { return m_lblFrontArrow; }
    QLabel* backArrowLabel() const { return m_lblBackArrow; }
    QPixmap expandedArrow() const { return m_expandedArrow; }
    QPixmap collapsedArrow() const { return m_collapsedArrow; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onToggled(bool checked);
    void applyColorScheme();

private:
    void setupUi();
    void showCountText(uint count);

    int m_windowType = 0;
    QPixmap m_expandedArrow;
    QPixmap m_collapsedArrow;
    TooltipContainer* m_popup = nullptr;
    CoInvitationsWidget* m_invitationsWidget = nullptr;
    UiScale* m_scale = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QLabel* m_lblFrontArrow = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
    QLabel* m_lblViewAll = nullptr;
    QLabel* m_lblBackArrow = nullptr;
};
