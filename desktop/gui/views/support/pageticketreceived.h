/*
 * Declares a page that fills its widgets once in the constructor and keeps pointers to those whose
 * text or style is set again later.
 */
#pragma once

#include "gui/views/ipage.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

// The ticket was created; "View My Tickets" opens the ticket list.
class PageTicketReceived : public IPage
{
    Q_OBJECT
public:
    explicit PageTicketReceived(QWidget* parent = nullptr);
    ~PageTicketReceived() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageTicketReceived"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;

    QPushButton* backToTicketsButton() const { return m_btnBackToTickets; }

private slots:
    void adjustStyle();
    void onBtnBackToTicketsClicked();

private:
    // The widgets are children of the page, which deletes them; these pointers own nothing.
    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QLabel* m_lblSupportAgentIcon = nullptr;
    QLabel* m_lblBackArrow = nullptr;
    QPushButton* m_btnBackToTickets = nullptr;
};
