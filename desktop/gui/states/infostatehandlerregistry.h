#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStackedLayout>

// The one place the info states reach the areas that show them: the main window's info bar
// (type 1) and the tray window (type 0) register their stacked state areas here. The areas are
// not owned and are held weakly, as registrations are never removed.
class InfoStateHandlerRegistry
{
public:
    enum HandlerType { TrayWindow = 0, MainWindow = 1 };

    InfoStateHandlerRegistry() = default;
    InfoStateHandlerRegistry(const InfoStateHandlerRegistry&) = delete;
    InfoStateHandlerRegistry& operator=(const InfoStateHandlerRegistry&) = delete;

    // Types other than 0 and 1 register nothing.
    void addHandler(int type, QStackedLayout* container);

    // (type, area) in registration order; an area deleted since reads null.
    QList<QPair<int, QPointer<QStackedLayout>>> handlers() const { return m_handlers; }

    // Which group of states the areas of a type show (0 backup and restore, 20 drive).
    void setContext(int type, int context) { m_contexts[type] = context; }
    int context(int type) const { return m_contexts.value(type, 0); }

private:
    QHash<int, int> m_contexts;
    QList<QPair<int, QPointer<QStackedLayout>>> m_handlers;
};
