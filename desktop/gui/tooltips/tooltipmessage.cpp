/*
 * Builds a fixed-width block with an icon and a message above a wrapped description, and styles it
 * from the stored type. Both setType() and the skin manager's skinChanged end in adjustStyle(),
 * which reads m_type, so a skin switch restyles the block without the caller repeating the type.
 * The text setters write straight into the labels and the getters read them back, so there is no
 * second copy of the texts to keep in step.
 */
#include "tooltipmessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

TooltipMessage::TooltipMessage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TooltipMessageClass"));
    setFixedWidth(145);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(10);
    m_vlMain->setContentsMargins(0, 0, 0, 10);
    m_hlTitle = new QHBoxLayout;
    m_hlTitle->setObjectName(QStringLiteral("m_hlTitle"));
    m_hlTitle->setSpacing(4);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setFixedSize(15, 15);
    m_lblMessage = new QLabel(this);
    m_lblMessage->setObjectName(QStringLiteral("m_lblMessage"));
    m_lblMessage->setFont(GuiUtils::createFont(11, false, false));
    // A message longer than the block is cut, not wrapped, and leaves the description its width.
    m_lblMessage->setMinimumWidth(1);
    m_hlTitle->addWidget(m_lblIcon);
    m_hlTitle->addWidget(m_lblMessage);
    m_vlMain->addLayout(m_hlTitle);
    m_lblDesc = new QLabel(this);
    m_lblDesc->setObjectName(QStringLiteral("m_lblDesc"));
    m_lblDesc->setWordWrap(true);
    m_lblDesc->setFont(GuiUtils::createFont(11, false, false));
    m_vlMain->addWidget(m_lblDesc);

    // The sizes above are plain, unscaled numbers that are handed over for scaling once, here.
    // Without a UiScale the block stays 145 wide with a 15 by 15 icon.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleWidth(this);
        scale->scaleSize(m_lblIcon);
        scale->scaleMargins(m_vlMain);
        scale->scaleSpacing(m_vlMain);
        scale->scaleSpacing(m_hlTitle);
    }
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &TooltipMessage::adjustStyle);
    // The block only forwards the link; a listener decides what to do with it.
    connect(m_lblDesc, &QLabel::linkActivated, this, &TooltipMessage::linkActivated);
}

void TooltipMessage::setType(int type)
{
    // There is no early return for an unchanged type: m_type starts at 0 and the constructor does
    // no styling, so setType(0) on a new block is what gives it its classes.
    m_type = type;
    adjustStyle();
}

void TooltipMessage::adjustStyle()
{
    QString cssClass;
    QString icon;
    switch (m_type) {
    case 0:
        cssClass = QStringLiteral("orv_text");
        break;
    case 1:
        cssClass = QStringLiteral("orv_lighter_red");
        icon = QStringLiteral(":/tooltips/warning_red_15_15_1.svg");
        break;
    case 2:
        cssClass = QStringLiteral("orv_lighter_green");
        icon = QStringLiteral(":/tooltips/check_green_15_15.svg");
        break;
    default:
        break;
    }
    GuiUtils::setCssClass(m_lblMessage, cssClass);
    GuiUtils::setCssClass(m_lblDesc, QStringLiteral("orv_text"));
    // Types without an icon keep the current one.
    if (!icon.isEmpty())
        m_lblIcon->setPixmap(GuiUtils::svgToPixmap(icon, QSize(-1, -1)));
}

void TooltipMessage::setErrorText(const QString& text)
{
    m_lblMessage->setText(text);
    // The layout around the block is told to ask for its size again, as new text can need another
    // height.
    updateGeometry();
}

void TooltipMessage::setErrorDesc(const QString& text)
{
    m_lblDesc->setText(text);
    updateGeometry();
}

QString TooltipMessage::getErrorText() const
{
    return m_lblMessage->text();
}

QString TooltipMessage::getErrorDesc() const
{
    return m_lblDesc->text();
}
