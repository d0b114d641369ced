/*
 * Builds a title strip from one label in a horizontal layout, with its height, font and margins
 * fitted to the interface scale.
 */
#include "pageheader.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

PageHeader::PageHeader(QWidget* parent) : QWidget(parent), m_lblTitle(new QLabel(this)), m_hlMain(new QHBoxLayout(this))
{
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setMinimumHeight(GuiUtils::scaled(53));
    GuiUtils::setCssClass(this, QStringLiteral("header_bg_blue"));
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_white_text"));
    m_lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblTitle->setFont(GuiUtils::createFont(12, false, false));
    m_hlMain->setSpacing(GuiUtils::scaled(6));
    // Raw values: unlike the spacing above, they are handed to the scale object below.
    m_hlMain->setContentsMargins(30, 13, 30, 13);
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale())
        scale->scaleMargins(m_hlMain);
    m_hlMain->addWidget(m_lblTitle);
}
