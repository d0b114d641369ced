/*
 * Ties state widgets to skin and language changes by calling their own style and text methods.
 */
#include "gui/states/iorvstate.h"

#include <QEvent>

#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

IOrvState::IOrvState(QWidget* parent) : QFrame(parent)
{
    // Without a skin manager at construction, this widget never follows skin changes.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &IOrvState::onSkinChanged);
}

void IOrvState::setFilesNum(quint64 count)
{
    Q_UNUSED(count)
}

void IOrvState::onSkinChanged()
{
    setCssStyles();
    update();
}

void IOrvState::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // QFrame does not see language changes.
        return;
    }
    QFrame::changeEvent(event);
}
