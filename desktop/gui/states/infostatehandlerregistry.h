#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStackedLayout>

class IInfoStateHandler;
class IStatesWidget;

// The one place the info states reach the areas that show them. The main window's info bar
// (type 1) and the tray window (type 0) register their stacked state areas, for each of which
// the registry creates and owns a presenter; the dashboard registers its states panel, which it
// keeps owning. Registrations are never removed: areas and panels are held weakly, so one
// deleted before the registry is skipped. GUI thread only.
class InfoStateHandlerRegistry
{
public:
    enum HandlerType { TrayWindow = 0, MainWindow = 1 };

    InfoStateHandlerRegistry() = default;
    // Deletes the presenters, never the areas or the panels.
    virtual ~InfoStateHandlerRegistry();
    InfoStateHandlerRegistry(const InfoStateHandlerRegistry&) = delete;
    InfoStateHandlerRegistry& operator=(const InfoStateHandlerRegistry&) = delete;

    // Types other than 0 and 1 register nothing.
    void addHandler(int type, QStackedLayout* container);
    // A panel already listed is not added again.
    void addStatesWidget(IStatesWidget* widget);

    // The state id to every presenter, then to every panel, each in registration order.
    void setState(uint stateId);
    // The group to show (0 backup and restore, 20 drive) to every presenter; panels are not told.
    void setHandlersContext(int context);

    // (type, area) in registration order; an area deleted since reads null.
    QList<QPair<int, QPointer<QStackedLayout>>> handlers() const;
    // The presenters in registration order.
    QList<IInfoStateHandler*> stateHandlers() const;

    // The group for the presenters of one type only.
    void setContext(int type, int context);
    int context(int type) const { return m_contexts.value(type, 0); }

protected:
    // The presenter for an accepted type; tests put their own in.
    virtual IInfoStateHandler* createHandler(int type, QStackedLayout* container) const;

private:
    struct Handler
    {
        int type = 0;
        QPointer<QStackedLayout> area;
        IInfoStateHandler* handler = nullptr;
    };

    QList<Handler> m_handlers;
    QList<QPointer<IStatesWidget>> m_statesWidgets;
    QHash<int, int> m_contexts;
};
