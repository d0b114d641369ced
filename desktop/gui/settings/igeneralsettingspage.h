#pragma once

#include "gui/views/ipage.h"

// A sub-page of the general settings: it owns no footer but drives its container's one through
// these signals, and puts back its own defaults when the footer's button is clicked while it is
// the visible sub-page.
class IGeneralSettingsPage : public IPage
{
    Q_OBJECT
public:
    explicit IGeneralSettingsPage(QWidget* parent = nullptr) : IPage(parent) {}

    // Controls and stored keys back to their defaults, footerSaving() and footerChangesSaved()
    // around what is stored.
    virtual void restoreDefaultSettings() = 0;

signals:
    void footerSaving();
    void footerChangesSaved();
    void footerReset();
};
