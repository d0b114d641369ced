#include "gui/states/mainwndinfostatehandler.h"

MainWndInfoStateHandler::MainWndInfoStateHandler(QStackedLayout* layout, QObject* parent)
    : IInfoStateHandler(layout, parent)
{
}

void MainWndInfoStateHandler::showState(int id)
{
    m_requestedState = id;
}
