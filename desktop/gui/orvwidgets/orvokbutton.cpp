/*
 * Sets up an accented button of fixed height with the translated OK as its caption. A language
 * change sets the caption again, and a skin change sets the style class again.
 */
#include "orvokbutton.h"

#include <QEvent>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

OrvOkButton::OrvOkButton(QWidget* parent) : OrvButtonWidget(parent)
{
    setIconPosition(NoIcon);
    setText(tr("OK"));
    setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setFont(GuiUtils::createFont(12, false, false));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    // Without a UiScale the plain pixel values stand: 15 for the side margins, 80 for the minimum
    // width and 30 for the height.
    auto scaled = [scale](int value) { return scale ? scale->scale(value) : value; };
    setLayoutMargins(QMargins(scaled(15), 0, scaled(15), 0));
    setMinimumWidth(scaled(80));
    setFixedHeight(scaled(30));
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvOkButton::applyColorScheme);
}

void OrvOkButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setText(tr("OK"));
        return;
    }
    OrvButtonWidget::changeEvent(event);
}

void OrvOkButton::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("accented_btn"));
}
