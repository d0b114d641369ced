#pragma once

#include "gui/views/iorvview.h"

// The drive view with the drive pages; no window places it. It opens on the empty-drive page and resets to the drive page, its first.
class ViewDrive : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewDrive(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
