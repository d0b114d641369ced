#include "gui/dialogs/restorelocation/preservefilestructwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"

PreserveFileStructWidget::PreserveFileStructWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PreserveFileStructWidgetClass"));
    m_hlMain = new QHBoxLayout(this);
    m_hlMain->setObjectName(QStringLiteral("m_hlMain"));
    m_hlMain->setSpacing(GuiUtils::scaled(9));
    m_hlMain->setContentsMargins(0, 0, 0, 0);
    m_chbPreserve = new QCheckBox(this);
    m_chbPreserve->setObjectName(QStringLiteral("m_chbPreserve"));
    m_chbPreserve->setFont(GuiUtils::createFont(12, false, false));
    m_hlMain->addWidget(m_chbPreserve);
    m_wInfoIcon = new InfoIcon(this);
    m_wInfoIcon->setObjectName(QStringLiteral("m_wInfoIcon"));
    m_hlMain->addWidget(m_wInfoIcon);

    m_lblTooltip = new QLabel(m_wInfoIcon);
    m_lblTooltip->setObjectName(QStringLiteral("m_lblTooltip"));
    m_lblTooltip->setWordWrap(true);
    m_lblTooltip->setFont(GuiUtils::createFont(11, false, false));
    retranslateUi();
    onSkinChanged();
    m_wInfoIcon->setTooltipWidget(m_lblTooltip);

    connect(m_chbPreserve, &QCheckBox::clicked, this, &PreserveFileStructWidget::onChbPreserveClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PreserveFileStructWidget::onSkinChanged);
}

bool PreserveFileStructWidget::isChecked() const
{
    return m_chbPreserve->isChecked();
}

void PreserveFileStructWidget::setChecked(bool checked)
{
    m_chbPreserve->setChecked(checked);
}

void PreserveFileStructWidget::onSkinChanged()
{
    GuiUtils::setCssClass(m_chbPreserve, QStringLiteral("orv_checkbox orv_checked_blue"));
}

void PreserveFileStructWidget::onChbPreserveClicked(bool checked)
{
    GuiUtils::logUsageEvent(m_trackingCategory, QStringLiteral("Preserve file structure checkbox clicked: ") +
                                                    (checked ? QStringLiteral("checked") : QStringLiteral("unchecked")));
    emit toggled(checked);
}

void PreserveFileStructWidget::retranslateUi()
{
    m_chbPreserve->setText(QCoreApplication::translate("PreserveFileStructWidgetClass", "Preserve File Structure"));
    m_lblTooltip->setText(GuiUtils::withLineHeight(
        tr("If you uncheck this option,<br/>your files will be restored in a<br/><b>single directory</b>"), 125));
}

void PreserveFileStructWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else
        QWidget::changeEvent(event);
}
