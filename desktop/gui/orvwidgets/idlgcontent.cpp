#include "idlgcontent.h"

#include <QEvent>

void IDlgContent::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
