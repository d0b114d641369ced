#pragma once

#include "gui/views/iorvview.h"

// The support window's "Support" view: the help-desk home page only.
class ViewHelpDesk : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewHelpDesk(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override { return QStringLiteral("ViewHelpDesk"); }

protected:
    void createPages() override;
};
