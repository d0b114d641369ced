#include "gui/settings/settingsfooter.h"

#include <QCoreApplication>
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
const int kHeight = 50;
const int kButtonHeight = 30;
const int kSpacing = 10;
} // namespace

SettingsFooter::SettingsFooter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsFooterClass"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(GuiUtils::scaled(kHeight));
    m_btnRestoreDefaults = new OrvButton(this);
    m_btnRestoreDefaults->setObjectName(QStringLiteral("m_btnRestoreDefault"));
    m_btnRestoreDefaults->setFixedHeight(GuiUtils::scaled(kButtonHeight));
    m_btnRestoreDefaults->setButtonType(2);
    m_lblSavedIcon = new QLabel(this);
    m_lblSavedIcon->setObjectName(QStringLiteral("m_lblSavedIcon"));
    m_lblSavedIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/check_disabled_15_15.svg"), QSize(-1, -1)));
    m_loader = new OrvAnimatedLabel(this);
    m_loader->setObjectName(QStringLiteral("m_lblSavingAnimation"));
    m_loader->load(QStringLiteral(":/common/loader_disabled_15_15.svg"),
                   QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));
    m_lblSaving = new QLabel(this);
    m_lblSaving->setObjectName(QStringLiteral("m_lblSaving"));
    m_lblSaving->setFont(GuiUtils::createFont(12, false, false));
    m_lblSaved = new QLabel(this);
    m_lblSaved->setObjectName(QStringLiteral("m_lblSaved"));
    m_lblSaved->setFont(GuiUtils::createFont(12, false, false));

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("m_hlMainLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(GuiUtils::scaled(kSpacing));
    layout->addWidget(m_btnRestoreDefaults);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_lblSavedIcon);
    layout->addWidget(m_loader);
    layout->addWidget(m_lblSaving);
    layout->addWidget(m_lblSaved);

    // One restartable timer: a reset stops it, so "Changes Saved" never shows up later on a page
    // where nothing was saved since.
    m_savedTimer = new QTimer(this);
    m_savedTimer->setObjectName(QStringLiteral("m_savedTimer"));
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
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        return;
    }
    QWidget::changeEvent(event);
}

void SettingsFooter::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnRestoreDefaults, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_lblSaving, QStringLiteral("settings_footer_label"));
    GuiUtils::setCssClass(m_lblSaved, QStringLiteral("settings_footer_label"));
}

void SettingsFooter::retranslate()
{
    m_btnRestoreDefaults->setText(
        QCoreApplication::translate("SettingsFooterClass", "Restore Displayed Settings to Default"));
    m_lblSaving->setText(QCoreApplication::translate("SettingsFooterClass", "Saving Changes..."));
    m_lblSaved->setText(QCoreApplication::translate("SettingsFooterClass", "Changes Saved"));
}
