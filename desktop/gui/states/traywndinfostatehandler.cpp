#include "gui/states/traywndinfostatehandler.h"

TrayWndInfoStateHandler::TrayWndInfoStateHandler(QStackedLayout* layout, QObject* parent)
    : IInfoStateHandler(layout, parent)
{
}

void TrayWndInfoStateHandler::showState(int id)
{
    m_requestedState = id;
}

void TrayWndInfoStateHandler::setHandlersContext(int group)
{
    m_contextGroup = group;
}
