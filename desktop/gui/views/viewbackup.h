/*
 * Declares a view that gives IOrvView its id, tracking name and pages through overrides.
 */
#pragma once

#include "gui/views/iorvview.h"

// The main window's "New Backup" view.
class ViewBackup : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewBackup(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
