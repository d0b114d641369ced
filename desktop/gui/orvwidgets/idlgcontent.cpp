/*
 * Turns a language change into one call of retranslateUi().
 */
#include "idlgcontent.h"

#include <QEvent>

void IDlgContent::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QFrame::changeEvent(event);
}
