#include "wizardtitle.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvwordwraplabel.h"
#include "gui/skin/uiscale.h"
#include "gui/tooltips/infoicon.h"

WizardTitle::WizardTitle(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WizardTitleClass"));
    m_vlMainLayout = new QVBoxLayout(this);
    m_vlMainLayout->setObjectName(QStringLiteral("m_vlMainLayout"));
    m_vlMainLayout->setSpacing(0);
    m_vlMainLayout->setContentsMargins(40, 11, 20, 0);

    m_hlBtns = new QHBoxLayout();
    m_hlBtns->setObjectName(QStringLiteral("m_hlBtns"));
    m_hlBtns->setSpacing(10);
    m_hlBtns->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMainLayout->addLayout(m_hlBtns);

    m_topGap = new QSpacerItem(20, 36, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlMainLayout->addItem(m_topGap);

    m_hlTitle = new QHBoxLayout();
    m_hlTitle->setObjectName(QStringLiteral("m_hlTitle"));
    m_hlTitle->setSpacing(10);
    m_lblTitle = new OrvWordWrapLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setFont(GuiUtils::createFont(30, false, false));
    m_hlTitle->addWidget(m_lblTitle);
    m_wInfoIcon = new InfoIcon(this);
    m_wInfoIcon->setObjectName(QStringLiteral("m_wInfoIcon"));
    m_wInfoIcon->setIconPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/wizards/help_15_15_title.svg"), QSize(-1, -1)));
    m_wInfoIcon->hide();
    m_hlTitle->addWidget(m_wInfoIcon);
    m_hlTitle->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMainLayout->addLayout(m_hlTitle);

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_vlMainLayout);
        scale->scaleSpacing(m_hlBtns);
        scale->scaleSpacing(m_hlTitle);
        scale->scaleSpacer(m_topGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void WizardTitle::setTitle(const QString& text)
{
    m_lblTitle->setText(text);
}

QString WizardTitle::title() const
{
    return m_lblTitle->text();
}

void WizardTitle::setTitleCssClass(const QVariant& cssClass)
{
    GuiUtils::setCssClass(m_lblTitle, cssClass);
}

void WizardTitle::setSpacing(int spacing)
{
    m_vlMainLayout->setSpacing(spacing);
}

int WizardTitle::spacing() const
{
    return m_vlMainLayout->spacing();
}

void WizardTitle::setTitleFont(const QFont& font)
{
    m_lblTitle->setFont(font);
}

void WizardTitle::setTopSpacing(int height)
{
    m_topGap->changeSize(0, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_vlMainLayout->invalidate();
}

void WizardTitle::addButton(QWidget* button)
{
    m_hlBtns->addWidget(button);
}

void WizardTitle::setInfoWidget(QWidget* widget)
{
    m_wInfoIcon->setTooltipWidget(widget);
    m_wInfoIcon->show();
}
