/*
 * Passes state ids and group contexts on to every registered presenter and panel. addHandler wraps
 * an area in a new presenter and addStatesWidget lists a panel; setState then walks both lists,
 * while the context calls go to the presenters alone.
 */
#include "gui/states/infostatehandlerregistry.h"

#include "gui/states/istateswidget.h"
#include "gui/states/mainwndinfostatehandler.h"
#include "gui/states/traywndinfostatehandler.h"

InfoStateHandlerRegistry::~InfoStateHandlerRegistry()
{
    // createHandler makes the presenters without a QObject parent, so they have to be deleted
    // here.
    for (const Handler& entry : qAsConst(m_handlers))
        delete entry.handler;
    m_handlers.clear();
    m_statesWidgets.clear();
}

void InfoStateHandlerRegistry::addHandler(int type, QStackedLayout* container)
{
    if (type != TrayWindow && type != MainWindow)
        return;
    Handler entry;
    entry.type = type;
    entry.area = container;
    entry.handler = createHandler(type, container);
    m_handlers.append(entry);
}

void InfoStateHandlerRegistry::addStatesWidget(IStatesWidget* widget)
{
    if (!widget)
        return;
    // Entries of deleted panels read null and cannot match, because widget is known to be non-null
    // here.
    for (const QPointer<IStatesWidget>& listed : qAsConst(m_statesWidgets)) {
        if (listed == widget)
            return;
    }
    m_statesWidgets.append(widget);
}

void InfoStateHandlerRegistry::setState(uint stateId)
{
    const int id = int(stateId);
    for (const Handler& entry : qAsConst(m_handlers)) {
        // Null if a createHandler override returned null; such an entry stays listed and is
        // skipped.
        if (entry.handler)
            entry.handler->showState(id);
    }
    for (const QPointer<IStatesWidget>& widget : qAsConst(m_statesWidgets)) {
        if (widget)
            widget->setCurrentState(id);
    }
}

void InfoStateHandlerRegistry::setHandlersContext(int context)
{
    // Stored for context() to report; the calls below reach the presenters registered by now.
    m_contexts[TrayWindow] = context;
    m_contexts[MainWindow] = context;
    for (const Handler& entry : qAsConst(m_handlers)) {
        if (entry.handler)
            entry.handler->setHandlersContext(context);
    }
}

void InfoStateHandlerRegistry::setContext(int type, int context)
{
    // The value is kept for any type, even one that has no presenter.
    m_contexts[type] = context;
    for (const Handler& entry : qAsConst(m_handlers)) {
        if (entry.type == type && entry.handler)
            entry.handler->setHandlersContext(context);
    }
}

QList<QPair<int, QPointer<QStackedLayout>>> InfoStateHandlerRegistry::handlers() const
{
    QList<QPair<int, QPointer<QStackedLayout>>> out;
    for (const Handler& entry : m_handlers)
        out.append(qMakePair(entry.type, entry.area));
    return out;
}

QList<IInfoStateHandler*> InfoStateHandlerRegistry::stateHandlers() const
{
    QList<IInfoStateHandler*> out;
    for (const Handler& entry : m_handlers)
        out.append(entry.handler);
    return out;
}

IInfoStateHandler* InfoStateHandlerRegistry::createHandler(int type, QStackedLayout* container) const
{
    if (type == MainWindow)
        return new MainWndInfoStateHandler(container, nullptr);
    // addHandler has already turned away other types, so what is left here is the tray window.
    return new TrayWndInfoStateHandler(container, nullptr);
}
