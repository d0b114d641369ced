#pragma once

#include "gui/views/iorvview.h"

// The settings window's "About" view: product, version, notices and links. It holds one page, which is not navigable, so
// no sub-navigation bar is shown.
class ViewAbout : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewAbout(QWidget* parent = nullptr) : IOrvView(parent) {}

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
