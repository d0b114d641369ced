#pragma once

#include "gui/views/iorvview.h"

// The support window's "New Ticket" view: the form (151) and the pages of one submission
// (152 progress, 153 failure, 154 confirmation). Leaving the view anywhere but on the failure
// page takes it back to the form.
class ViewSubmitTicket : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewSubmitTicket(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override { return QStringLiteral("ViewSubmitTicket"); }
    void deactivate() override;

protected:
    void createPages() override;
};
