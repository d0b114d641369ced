#include "gui/settings/pageupdatesandevents.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "update/updatemanager.h"

namespace {

QCheckBox* makeCheckBox(QWidget* parent, const char* name, bool checked)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    box->setFont(GuiUtils::createFont(12, false, false));
    return box;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

} // namespace

PageUpdatesAndEvents::PageUpdatesAndEvents(QWidget* parent)
    : IGeneralSettingsPage(parent)
{
    setObjectName(QStringLiteral("PageUpdatesAndEventsClass"));
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(10);
    m_vlMain->setContentsMargins(0, 25, 0, 0);

    m_chbEnableAutomaticUpdates = makeCheckBox(this, "m_chbEnableAutomaticUpdates", true);
    m_vlMain->addWidget(m_chbEnableAutomaticUpdates);
    m_spacer = new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlMain->addItem(m_spacer);
    m_chbStartOrvOnSystemStartup = makeCheckBox(this, "m_chbStartOrvOnSystemStartup", true);
    m_vlMain->addWidget(m_chbStartOrvOnSystemStartup);
    m_hlMinimizeOnStartup = new QHBoxLayout;
    m_hlMinimizeOnStartup->setObjectName(QStringLiteral("m_hlMinimizeOnStartup"));
    m_hlMinimizeOnStartup->setSpacing(0);
    m_hlMinimizeOnStartup->setContentsMargins(30, 0, 0, 15);
    m_chbMinimizeOnStartup = makeCheckBox(this, "m_chbMinimizeOnStartup", false);
    m_hlMinimizeOnStartup->addWidget(m_chbMinimizeOnStartup);
    m_vlMain->addLayout(m_hlMinimizeOnStartup);
    m_chbHideSpashScreen = makeCheckBox(this, "m_chbHideSpashScreen", false);
    m_vlMain->addWidget(m_chbHideSpashScreen);
    m_vlMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSpacer(m_spacer, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleMargins(m_vlMain);
        scale->scaleMargins(m_hlMinimizeOnStartup);
        scale->scaleSpacing(m_vlMain);
    }
    retranslate();
    setCssClasses();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageUpdatesAndEvents::setCssClasses);
}

PageUpdatesAndEvents::~PageUpdatesAndEvents() = default;

int PageUpdatesAndEvents::pageId() const
{
    return PageId::UpdatesAndEvents;
}

QString PageUpdatesAndEvents::trackingName() const
{
    return QStringLiteral("PageUpdatesAndEvents");
}

bool PageUpdatesAndEvents::isNavigable() const
{
    return false;
}

void PageUpdatesAndEvents::retranslate()
{
    m_chbEnableAutomaticUpdates->setText(
        QCoreApplication::translate("PageUpdatesAndEventsClass", "Automatically Check for Updates"));
    m_chbStartOrvOnSystemStartup->setText(
        QCoreApplication::translate("PageUpdatesAndEventsClass", "Start Orvane on System Startup"));
    m_chbMinimizeOnStartup->setText(
        QCoreApplication::translate("PageUpdatesAndEventsClass", "Minimize Orvane on System Startup"));
    m_chbHideSpashScreen->setText(QCoreApplication::translate("PageUpdatesAndEventsClass", "Hide Splash Screen"));
}

void PageUpdatesAndEvents::activate()
{
    deactivate();
    // The entry's existence was read once, at construction; since then only this page changed it.
    if (!m_launchAgent.isEnabled()) {
        m_chbStartOrvOnSystemStartup->setChecked(false);
        m_chbMinimizeOnStartup->setEnabled(false);
    }
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    m_chbMinimizeOnStartup->setChecked(settings && settings->value(SettingsGroup::General, SettingsKey::StartMinimized).toBool());
    m_chbHideSpashScreen->setChecked(SettingsManager::getHideSplashScreen());
    const QVariant autoUpdates =
        settings ? settings->value(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates) : QVariant();
    if (autoUpdates.isValid())
        m_chbEnableAutomaticUpdates->setChecked(autoUpdates.toBool());

    m_connections << connect(m_chbStartOrvOnSystemStartup, &QCheckBox::toggled, this,
                             &PageUpdatesAndEvents::onStartWithOsToggled);
    m_connections << connect(m_chbMinimizeOnStartup, &QCheckBox::toggled, this,
                             &PageUpdatesAndEvents::onStartMinimizedToggled);
    m_connections << connect(m_chbHideSpashScreen, &QCheckBox::toggled, this,
                             &PageUpdatesAndEvents::onHideSplashScreenToggled);
    m_connections << connect(m_chbEnableAutomaticUpdates, &QCheckBox::toggled, this,
                             &PageUpdatesAndEvents::onEnableAutoUpdatesToggled);
}

void PageUpdatesAndEvents::deactivate()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void PageUpdatesAndEvents::restoreDefaultSettings()
{
    m_chbStartOrvOnSystemStartup->setChecked(true);
    m_chbMinimizeOnStartup->setChecked(false);
    m_chbHideSpashScreen->setChecked(false);
    m_chbEnableAutomaticUpdates->setChecked(true);
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager()) {
        settings->remove(SettingsGroup::General, SettingsKey::StartMinimized);
        settings->remove(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates);
    }
    SettingsManager::removeHideSplashScreen();
}

void PageUpdatesAndEvents::showEvent(QShowEvent* event)
{
    IGeneralSettingsPage::showEvent(event);
    emit footerReset();
}

void PageUpdatesAndEvents::setCssClasses()
{
    const QString cssClass = QStringLiteral("orv_text orv_checkbox orv_checked_blue");
    for (QCheckBox* box : {m_chbEnableAutomaticUpdates, m_chbStartOrvOnSystemStartup, m_chbMinimizeOnStartup,
                           m_chbHideSpashScreen})
        GuiUtils::setCssClass(box, cssClass);
}

bool PageUpdatesAndEvents::applyAutorun(QCheckBox* toggled, bool on)
{
    if (m_launchAgent.setEnabled(m_chbStartOrvOnSystemStartup->isChecked(), m_chbMinimizeOnStartup->isChecked()))
        return true;
    qWarning() << "Start at login: the autostart entry could not be"
               << (m_chbStartOrvOnSystemStartup->isChecked() ? "written" : "removed")
               << platform_linux::LaunchAgentAutorun::plistPath();
    {
        const QSignalBlocker blocker(toggled);
        toggled->setChecked(!on);
    }
    emit footerReset();
    return false;
}

void PageUpdatesAndEvents::onStartWithOsToggled(bool on)
{
    emit footerSaving();
    if (!on)
        m_chbMinimizeOnStartup->setChecked(false);
    m_chbMinimizeOnStartup->setEnabled(on);
    const bool applied = applyAutorun(m_chbStartOrvOnSystemStartup, on);
    m_chbMinimizeOnStartup->setEnabled(m_chbStartOrvOnSystemStartup->isChecked());
    if (!applied)
        return;
    logEvent(QStringLiteral("Autorun is ") + onOff(on));
    emit footerChangesSaved();
}

void PageUpdatesAndEvents::onStartMinimizedToggled(bool on)
{
    emit footerSaving();
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    if (settings)
        settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, on);
    if (!applyAutorun(m_chbMinimizeOnStartup, on)) {
        if (settings)
            settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, !on);
        return;
    }
    logEvent(QStringLiteral("Start minimized option is ") + onOff(on));
    emit footerChangesSaved();
}

void PageUpdatesAndEvents::onHideSplashScreenToggled(bool on)
{
    emit footerSaving();
    SettingsManager::setHideSplashScreen(on);
    logEvent(QStringLiteral("Hide splash screen option is ") + onOff(on));
    emit footerChangesSaved();
}

void PageUpdatesAndEvents::onEnableAutoUpdatesToggled(bool on)
{
    emit footerSaving();
    if (UpdateManager* updates = OrvDeskCore::instance()->getUpdateManager())
        updates->setAutomaticUpdatesEnabled(on);
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
        settings->setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, on);
    logEvent(QStringLiteral("Enable automatic updates option is ") + onOff(on));
    emit footerChangesSaved();
}

void PageUpdatesAndEvents::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
