#pragma once

#include "gui/views/iorvview.h"

// The settings window's "Backup" view. It holds one page, which is not navigable, so
// no sub-navigation bar is shown.
class ViewBackupSettings : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewBackupSettings(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
