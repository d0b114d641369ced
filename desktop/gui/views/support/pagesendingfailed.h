#pragma once

#include "gui/views/ipage.h"

class OrvButton;
class QLabel;
class QVBoxLayout;

// A ticket could not be created: "Try Again" sends the form once more, "Cancel" goes back to it
// with its content; the support phone numbers below.
class PageSendingFailed : public IPage
{
    Q_OBJECT
public:
    explicit PageSendingFailed(QWidget* parent = nullptr);
    ~PageSendingFailed() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageSendingFailed"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;

    OrvButton* retryButton() const { return m_btnRetry; }
    OrvButton* cancelButton() const { return m_btnCancel; }

protected:
    // The numbers may have come with the back end's settings reply since the page was made.
    void showEvent(QShowEvent* event) override;

private slots:
    void adjustStyle();
    void onBtnRetryClicked();
    void onBtnCancelClicked();

private:
    void setNumbers();

    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QLabel* m_lblErrorIcon = nullptr;
    OrvButton* m_btnRetry = nullptr;
    OrvButton* m_btnCancel = nullptr;
    QLabel* m_lblIreland = nullptr;
    QLabel* m_lblUSA = nullptr;
    QLabel* m_lblTollFree = nullptr;
    QList<QLabel*> m_numbers;
    QList<QWidget*> m_separators;
};
