#pragma once

#include "gui/views/iorvview.h"

// The settings window's "General" view: the sub-pages of the general settings. It holds one page, which is not navigable, so
// no sub-navigation bar is shown.
class ViewGeneralSettings : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewGeneralSettings(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
