/*
 * Builds a small fixed-width panel with a title above a list of password criteria. The constructor
 * creates both labels first, because the scaling, texts and style class that follow are applied to
 * them or to their layout. After that two events drive it: a language change reloads the texts,
 * and the skin manager's signal reapplies the title's style class.
 */
#include "tooltippassstrength.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

TooltipPassStrength::TooltipPassStrength(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TooltipPassStrengthClass"));
    setFixedWidth(135);
    // Maximum lets the panel shrink below its size hint but not grow past it, so it ends where its
    // text ends.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(13);
    m_vlMain->setContentsMargins(6, 5, 6, 10);
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_lblTitle->setFont(GuiUtils::createFont(12, true, false));
    m_lblList = new QLabel(this);
    m_lblList->setObjectName(QStringLiteral("m_lblList"));
    m_lblList->setWordWrap(true);
    m_lblList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_lblList->setFont(GuiUtils::createFont(11, false, false));
    m_vlMain->addWidget(m_lblTitle);
    m_vlMain->addWidget(m_lblList);
    // The sizes above are unscaled; without a UiScale they stay as they are.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleWidth(this);
        scale->scaleSpacing(m_vlMain);
        scale->scaleMargins(m_vlMain);
    }
    retranslateUi();
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &TooltipPassStrength::applyColorScheme);
}

void TooltipPassStrength::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
}

void TooltipPassStrength::retranslateUi()
{
    // Both texts are looked up under this context name, which is not the class name that tr()
    // would use, so the translations must be filed under it.
    m_lblTitle->setText(QCoreApplication::translate("TooltipPassStrengthClass", "A Very Strong Password Contains:"));
    m_lblList->setText(QCoreApplication::translate("TooltipPassStrengthClass",
                                                   "<p>• At least 1 digit<p>\n<p>• Lowercase letters<p>\n"
                                                   "<p>• UPPERCASE letters<p>\n• At least 8 characters"));
}

void TooltipPassStrength::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
