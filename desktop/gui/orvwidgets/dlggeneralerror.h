#pragma once

#include "gui/orvwidgets/idlgcontent.h"
#include "gui/orvwidgets/orvdlgcontainer.h"

class OrvButtonWidget;
class QLabel;

class DlgGeneralErrorContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgGeneralErrorContent(QWidget* parent = nullptr);

    void setDescription(const OrvTrString& text);
    void setAcceptButtonText(const OrvTrString& text);
    void setRejectButtonText(const OrvTrString& text);
    void retranslate() override;

    OrvButtonWidget* acceptButton() const { return m_btnAccept; }
    OrvButtonWidget* rejectButton() const { return m_btnReject; }

private:
    QLabel* m_lblDescription = nullptr;
    OrvButtonWidget* m_btnAccept = nullptr;
    OrvButtonWidget* m_btnReject = nullptr;
    OrvTrString m_description, m_acceptText, m_rejectText;
};

// Modal message box: exec() gives 1 for the accept button, 0 for the reject button or a close.
class DlgGeneralError : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgGeneralError(QWidget* parent = nullptr);

    void setDescription(const OrvTrString& text);
    void setAcceptButtonText(const OrvTrString& text);
    void setRejectButtonText(const OrvTrString& text);
    DlgGeneralErrorContent* errorContent() const { return m_content; }

protected:
    QString trackingName() const override { return QStringLiteral("DlgGeneralError"); }

private:
    DlgGeneralErrorContent* m_content = nullptr;
};
