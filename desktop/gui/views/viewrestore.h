/*
 * Declares a view that hands its id, tracking name and pages to IOrvView through overrides.
 */
#pragma once

#include "gui/views/iorvview.h"

// The main window's "My Backups" view.
class ViewRestore : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewRestore(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
