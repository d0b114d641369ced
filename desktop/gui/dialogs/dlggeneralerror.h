#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class QLabel;
class QPushButton;

// Modal general message box: title, description and up to two buttons. exec() gives 1 for
// the accept button, 0 for the reject button or a close.
class DlgGeneralError : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgGeneralError(QWidget* parent = nullptr);

    void setDescription(const OrvTrString& description);
    void setAcceptButtonText(const OrvTrString& text);
    void setRejectButtonText(const OrvTrString& text);

    QString description() const;
    QPushButton* acceptButton() const { return m_acceptButton; }
    QPushButton* rejectButton() const { return m_rejectButton; }

protected:
    QString trackingName() const override { return QStringLiteral("DlgGeneralError"); }

private:
    QLabel* m_description = nullptr;
    QPushButton* m_acceptButton = nullptr;
    QPushButton* m_rejectButton = nullptr;
};
