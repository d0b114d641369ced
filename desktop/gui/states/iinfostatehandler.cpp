#include "gui/states/iinfostatehandler.h"

IInfoStateHandler::IInfoStateHandler(QStackedLayout* layout, QObject* parent)
    : QObject(parent)
    , m_stackedLayout(layout)
{
}

void IInfoStateHandler::setHandlersContext(int group)
{
    Q_UNUSED(group)
}

void IInfoStateHandler::onToggleArrowClicked()
{
}
