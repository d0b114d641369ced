#pragma once

#include <QModelIndex>
#include <QRect>
#include <QSet>
#include <QTimer>

#include <functional>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "gui/views/ipage.h"
#include "support/unsentticketmessage.h"

class DlgGeneralError;
class MaxCharTextEdit;
class OrvAnimatedButton;
class OrvButton;
class OrvElidedButton;
class QHBoxLayout;
class QLabel;
class QListView;
class QVBoxLayout;
class TicketDetailsDelegate;
class TicketDetailsModel;
class TooltipContainer;
class TooltipMessage;

// The conversation of one ticket: its messages as bubbles, a reply box (or, for a closed
// ticket, a notice with "New Ticket"), "Back", "Check For New Messages" (one real check per
// 60 s) and "Export" to a CSV file. Unread messages are marked read when the page is shown.
class PageTicketDetails : public IPage
{
    Q_OBJECT
public:
    // Asks for the export's file name; an empty name cancels.
    using FileNameChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;

    static constexpr int CHECK_COOLDOWN_MS = 60000;
    static constexpr int CHECK_SPIN_MS = 500;

    explicit PageTicketDetails(QWidget* parent = nullptr);
    ~PageTicketDetails() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageTicketDetails"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;
    void resetOnLogout() override;
    void initOnLogin() override;

    // The file dialog by default; null restores it.
    static void setFileNameChooser(FileNameChooser chooser);

    TicketDetailsModel* model() const { return m_model; }
    QListView* chatView() const { return m_lvChat; }
    MaxCharTextEdit* replyEdit() const { return m_teReply; }
    OrvButton* replyButton() const { return m_btnReply; }
    OrvAnimatedButton* checkMessagesButton() const { return m_btnCheckMessages; }
    OrvElidedButton* backButton() const { return m_btnBack; }
    OrvElidedButton* exportButton() const { return m_btnExport; }
    OrvButton* newTicketButton() const { return m_btnNewTicket; }
    QWidget* replyContainer() const { return m_wReplyContainer; }
    QWidget* closedContainer() const { return m_wClosedContainer; }
    TooltipContainer* emptyReplyTooltip() const { return m_emptyReplyTooltip; }
    DlgGeneralError* replyLimitDialog() const { return m_replyLimitDialog; }
    DlgGeneralError* exportErrorDialog() const { return m_exportErrorDialog; }
    const QTimer& checkCooldown() const { return m_checkCooldown; }
    QSet<qint32> markReadRequested() const { return m_markReadRequested; }

public slots:
    void onTicketSelected(TicketData* ticket);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void applyColorScheme();
    void onBtnBackPressed();
    void onBtnExportPressed();
    void onBtnReplyClicked();
    void onBtnNewTicketClicked();
    void onTicketTypesUpdated();
    void onTicketsDeleted(QSet<quint32> ticketIds);
    void onMessagesDeleted(QSet<qint32> messageIds);
    void onMarkAsReadDone(uint errorCode, QSet<qint32> messageIds);
    void onTicketTypesRetrieved(TicketTypeDataList ticketTypes);
    void onTicketDataRetrieved(bool success, TicketData ticket);
    void onBtnRetryClicked(QModelIndex index);
    void onBtnCheckMessagesClicked();
    void onUpdateStatusInitiated();
    void onTicketsUpdateFinished(bool updated);
    void onReplyToTicketDone(uint error, UnsentTicketMessage message);
    void onFailedInfoIconEntered(QRect infoIconRect);

private:
    void setTexts();
    void updateClosedState();
    bool isCurrentPage() const;
    quint32 shownTicketId() const;
    // Asks to mark the shown ticket's unread messages as read, those not asked for already.
    void markShownAsRead();
    void showEmptyReplyWarning();
    void showReplyLimitDialog();
    void setCheckSpinning(bool spinning);

    QVBoxLayout* m_vlContent = nullptr;
    QHBoxLayout* m_hlTopButtons = nullptr;
    OrvElidedButton* m_btnBack = nullptr;
    OrvAnimatedButton* m_btnCheckMessages = nullptr;
    OrvElidedButton* m_btnExport = nullptr;
    QListView* m_lvChat = nullptr;
    QWidget* m_wReplyContainer = nullptr;
    QHBoxLayout* m_hlReplyContainer = nullptr;
    MaxCharTextEdit* m_teReply = nullptr;
    OrvButton* m_btnReply = nullptr;
    QWidget* m_wClosedContainer = nullptr;
    QHBoxLayout* m_hlClosedContainer = nullptr;
    QLabel* m_lblTicketClosed = nullptr;
    OrvButton* m_btnNewTicket = nullptr;

    TicketDetailsModel* m_model = nullptr;
    TicketDetailsDelegate* m_delegate = nullptr;
    QTimer m_checkCooldown;
    TooltipMessage* m_emptyReplyMessage = nullptr;
    TooltipContainer* m_emptyReplyTooltip = nullptr;
    QLabel* m_failedInfoLabel = nullptr;
    TooltipContainer* m_failedInfoTooltip = nullptr;
    bool m_reloadTicketOnShow = false;
    bool m_markOnReload = false; // the reading asked for by the last show is still to come
    bool m_reloadTypesOnShow = true;
    QSet<qint32> m_markReadRequested;
    DlgGeneralError* m_replyLimitDialog = nullptr;
    DlgGeneralError* m_exportErrorDialog = nullptr;
};
