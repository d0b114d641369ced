#include "orvnavbtn.h"

#include <QEvent>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvNavBtn::OrvNavBtn(int type, int alignment) : QToolButton(nullptr), m_type(type), m_alignment(alignment)
{
    setCheckable(type == 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvNavBtn::onSkinChanged);
}

void OrvNavBtn::setOverlayValue(int) {}

void OrvNavBtn::setIcons(const QIcon& icon, const QIcon& pressedIcon)
{
    m_icon = icon;
    m_pressedIcon = pressedIcon;
    setIcon(m_icon);
}

void OrvNavBtn::setTitle(const OrvTrString& title)
{
    m_title = title;
    applyTitle();
}

void OrvNavBtn::applyTitle()
{
    setText(m_textPrefix + m_title.translate());
}

void OrvNavBtn::setCssClass(const QByteArray& cssClass)
{
    m_cssClass = cssClass;
    GuiUtils::setCssClass(this, QString::fromUtf8(m_cssClass));
}

void OrvNavBtn::onSkinChanged()
{
    GuiUtils::setCssClass(this, QString::fromUtf8(m_cssClass));
}

void OrvNavBtn::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    if (!m_pressedIcon.isNull())
        setIcon(m_pressedIcon);
}

void OrvNavBtn::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    if (!m_pressedIcon.isNull())
        setIcon(m_icon);
}

void OrvNavBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        applyTitle();
        return;
    }
    QToolButton::changeEvent(event);
}
