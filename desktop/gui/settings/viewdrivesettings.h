#pragma once

#include "gui/views/iorvview.h"

// The drive settings view; no window places it. It holds one page, which is not navigable, so
// no sub-navigation bar is shown.
class ViewDriveSettings : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewDriveSettings(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
