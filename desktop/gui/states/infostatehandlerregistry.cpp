#include "infostatehandlerregistry.h"

void InfoStateHandlerRegistry::addHandler(int type, QStackedLayout* container)
{
    if (type != TrayWindow && type != MainWindow)
        return;
    m_handlers.append(qMakePair(type, QPointer<QStackedLayout>(container)));
}
