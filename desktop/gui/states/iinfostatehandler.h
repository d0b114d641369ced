#pragma once

#include <QObject>
#include <QPointer>
#include <QStackedLayout>

// Base of the presenters that show the info states in one stacked area (the main window's info
// bar, the tray window). InfoStateHandlerRegistry creates and owns them; the area belongs to its
// window and may go first, so it is held weakly.
class IInfoStateHandler : public QObject
{
    Q_OBJECT
public:
    IInfoStateHandler(QStackedLayout* layout, QObject* parent);

    // Shows the state with this id (an InfoStateId), created on first request.
    virtual void showState(int id) = 0;
    virtual bool isMainWindowHandler() const = 0;
    // Which group of states the area shows (0 backup and restore, 20 drive); ignored by default.
    virtual void setHandlersContext(int group);

public slots:
    virtual void onToggleArrowClicked();

protected:
    QStackedLayout* stackedLayout() const { return m_stackedLayout; }

private:
    QPointer<QStackedLayout> m_stackedLayout;
};
