#pragma once

#include "databasemodule/tickettypedata.h"
#include "gui/views/ipage.h"

class DlgGeneralError;
class MaxCharTextEdit;
class OrvButton;
class OrvComboBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class TooltipContainer;
class TooltipMessage;

// The new-ticket form: a problem type and a description. A submission goes to the support
// manager; until its outcome the view shows the progress page (152), then the confirmation
// (154) or the failure (153), whose "Try Again" sends the form again through submitTicket().
class PageSubmitTicket : public IPage
{
    Q_OBJECT
public:
    explicit PageSubmitTicket(QWidget* parent = nullptr);
    ~PageSubmitTicket() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageSubmitTicket"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;
    void resetOnLogout() override;
    void initOnLogin() override;

    // Sends the form as it stands, without checking the text again.
    void submitTicket();
    // False, with the error look and the pop-up, for an empty text.
    bool verifyInput(const QString& text);
    void showErrorTooltip(QWidget* widget);

    bool isSubmitting() const { return m_submitting; }
    OrvComboBox* ticketTypeCombo() const { return m_cbTicketType; }
    MaxCharTextEdit* detailsEdit() const { return m_teDetails; }
    OrvButton* submitButton() const { return m_btnSubmit; }
    TooltipContainer* errorTooltip() const { return m_tooltip; }
    DlgGeneralError* waitDialog() const { return m_waitDialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void setCssStyles();
    void onSubmitTicketBtnClicked();
    void initiateTicketTypesRetrieval();
    void onCreateTicketDone(uint errorCode);
    void onTicketTypesRetrieved(TicketTypeDataList ticketTypes);

private:
    void setTexts();
    void disconnectFromSupport();

    QVBoxLayout* m_vlMain = nullptr;
    QLabel* m_lblTellUs = nullptr;
    QGridLayout* m_glForm = nullptr;
    QLabel* m_lblProblem = nullptr;
    OrvComboBox* m_cbTicketType = nullptr;
    QLabel* m_lblIcon = nullptr;
    MaxCharTextEdit* m_teDetails = nullptr;
    OrvButton* m_btnSubmit = nullptr;
    TooltipMessage* m_tooltipMessage = nullptr;
    TooltipContainer* m_tooltip = nullptr;
    int m_arrowOffset = 20;
    bool m_submitting = false;
    DlgGeneralError* m_waitDialog = nullptr;
};
