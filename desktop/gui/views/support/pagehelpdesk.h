/*
 * Declares a page widget that keeps pointers to its labels, layouts and three buttons, hands the
 * buttons out through const accessors, and holds the count of new messages that newMessagesCount()
 * returns.
 */
#pragma once

#include "gui/views/ipage.h"

// Forward declarations are enough here because the class holds these types through pointers; a
// file that calls a method on a returned button must include that button's header.
class DashboardButton;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

// The help desk's home page: a quick guide in three steps and buttons to a new ticket, the
// ticket list and, while there are unread answers, the new messages with their count.
class PageHelpDesk : public IPage
{
    Q_OBJECT
public:
    explicit PageHelpDesk(QWidget* parent = nullptr);
    ~PageHelpDesk() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageHelpDesk"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;

    // Null until the button has been assigned, as the member starts at nullptr.
    DashboardButton* newMessagesButton() const { return m_btnNewMessages; }
    DashboardButton* viewTicketsButton() const { return m_btnViewTickets; }
    DashboardButton* submitTicketButton() const { return m_btnSubmitTicket; }
    int newMessagesCount() const { return m_newMessagesCount; }

private slots:
    void onBtnNewMessageClicked();
    void onBtnViewTicketsClicked();
    void onBtnSubmitTicketClicked();
    void setCssClasses();
    void onSupportNewMessages(int count);

private:
    void retranslateDesignerTexts();
    void setOwnTexts();
    void updateNewMessagesButton();

    QGridLayout* m_glMain = nullptr;
    QLabel* m_lblHelpDeskBigIcon = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblQuickGuide = nullptr;
    QFormLayout* m_flGuide = nullptr;
    QLabel* m_lblGuidePointOne = nullptr;
    QLabel* m_lblSubmitATicketText = nullptr;
    QLabel* m_lblGuidePointTwo = nullptr;
    QLabel* m_lblFillOutFormText = nullptr;
    QLabel* m_lblGuidePointThree = nullptr;
    QLabel* m_lblContactText = nullptr;
    QHBoxLayout* m_hlDashboardButtons = nullptr;
    DashboardButton* m_btnSubmitTicket = nullptr;
    DashboardButton* m_btnViewTickets = nullptr;
    DashboardButton* m_btnNewMessages = nullptr;
    // A QSpacerItem is a layout item and not a QObject, so the page does not delete it as a child;
    // the layout it is added to does.
    QSpacerItem* m_spacerBeforeIcon = nullptr;
    QSpacerItem* m_spacerAfterIcon = nullptr;
    int m_newMessagesCount = 0;
};
