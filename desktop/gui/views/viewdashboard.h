#pragma once

#include "gui/views/iorvview.h"

// The main window's dashboard view (its one page is not navigable: no sub-navigation bar).
class ViewDashboard : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewDashboard(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
