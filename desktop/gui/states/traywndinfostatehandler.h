#pragma once

#include "gui/states/iinfostatehandler.h"

// The tray window's presenter: it shows only the group of states of the tray page selected
// (0 backup and restore, 20 drive), with a notice over it until the next state of either group;
// states of the other group are remembered for when the page changes.
class TrayWndInfoStateHandler : public IInfoStateHandler
{
    Q_OBJECT
public:
    TrayWndInfoStateHandler(QStackedLayout* layout, QObject* parent);

    void showState(int id) override;
    bool isMainWindowHandler() const override { return false; }
    // A new page shows its group at once, without a fade; a shown notice stays.
    void setHandlersContext(int group) override;

    // -1 until the tray window chose its page.
    int contextGroup() const { return m_contextGroup; }

private:
    int m_contextGroup = -1;
};
