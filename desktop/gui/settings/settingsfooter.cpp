#include "gui/settings/settingsfooter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedlabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"

namespace {
const int kSavedDelayMs = 1000;
}

SettingsFooter::SettingsFooter(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(GuiUtils::scaled(50));
    m_btnRestoreDefaults = new OrvButton(this);
    m_btnRestoreDefaults->setButtonType(1);
    m_lblSaving = new QLabel(this);
    m_lblSaving->setFont(GuiUtils::createFont(12, false, false));
    m_loader = new OrvAnimatedLabel(this);
    m_loader->load(QStringLiteral(":/splashscreen/splash_loader_15_15.svg"),
                   QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));
    m_lblSaved = new QLabel(this);
    m_lblSaved->setFont(GuiUtils::createFont(12, false, false));
    m_lblSavedIcon = new QLabel(this);
    m_lblSavedIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/check_15_15.svg"),
                                                    QSize(GuiUtils::scaled(15), GuiUtils::scaled(15))));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(GuiUtils::scaled(20), 0, GuiUtils::scaled(30), 0);
    layout->setSpacing(GuiUtils::scaled(8));
    layout->addWidget(m_btnRestoreDefaults);
    layout->addStretch(1);
    layout->addWidget(m_loader);
    layout->addWidget(m_lblSaving);
    layout->addWidget(m_lblSavedIcon);
    layout->addWidget(m_lblSaved);

    m_savedTimer = new QTimer(this);
    m_savedTimer->setSingleShot(true);
    m_savedTimer->setInterval(kSavedDelayMs);
    connect(m_savedTimer, &QTimer::timeout, this, &SettingsFooter::showSaved);
    connect(m_btnRestoreDefaults, &QPushButton::clicked, this, &SettingsFooter::restoreDefaultSettings);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &SettingsFooter::applyColorScheme);
    applyColorScheme();
    retranslate();
    reset();
}

bool SettingsFooter::isSavingShown() const
{
    return !m_lblSaving->isHidden() && !m_loader->isHidden();
}

bool SettingsFooter::isSavedShown() const
{
    return !m_lblSaved->isHidden() && !m_lblSavedIcon->isHidden();
}

void SettingsFooter::reset()
{
    m_savedTimer->stop();
    m_lblSaving->hide();
    m_loader->hide();
    m_lblSaved->hide();
    m_lblSavedIcon->hide();
}

void SettingsFooter::saving()
{
    m_savedTimer->stop();
    m_lblSaved->hide();
    m_lblSavedIcon->hide();
    m_lblSaving->show();
    m_loader->show();
}

void SettingsFooter::changesSaved()
{
    m_savedTimer->start();
}

void SettingsFooter::showSaved()
{
    m_lblSaving->hide();
    m_loader->hide();
    m_lblSaved->show();
    m_lblSavedIcon->show();
}

void SettingsFooter::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SettingsFooter::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnRestoreDefaults, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_lblSaving, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblSaved, QStringLiteral("orv_text"));
}

void SettingsFooter::retranslate()
{
    m_btnRestoreDefaults->setText(tr("Restore Defaults"));
    m_lblSaving->setText(tr("Saving Changes..."));
    m_lblSaved->setText(tr("Changes Saved"));
}
