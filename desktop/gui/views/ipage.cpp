/*
 * Starts pages hidden and expanding, and turns Qt's language-change event into a call of
 * retranslate().
 */
#include "gui/views/ipage.h"

#include <QEvent>

IPage::IPage(QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    hide();
}

void IPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else
        QFrame::changeEvent(event);
}
