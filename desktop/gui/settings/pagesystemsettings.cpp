#include "gui/settings/pagesystemsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvanimatedlabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tray/orvtray.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "update/updatemanager.h"
#include "version/orvversionmanager.h"

namespace {

const char* const kUiContext = "PageSystemSettingsClass";
const char* const kContext = "PageSystemSettings";

QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GuiUtils::createFont(pixelSize, bold, false));
    return label;
}

OrvButton* makeButton(QWidget* parent, const char* name, int type)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setButtonType(type);
    button->setFont(13, false, false);
    button->setFixedHeight(30);
    return button;
}

OrvComboBox* makeCombo(QWidget* parent, const char* name, int width, const QString& trackingName)
{
    auto* combo = new OrvComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setFixedSize(width, 30);
    combo->setComboType(2);
    combo->setTrackingName(trackingName);
    return combo;
}

} // namespace

PageSystemSettings::PageSystemSettings(QWidget* parent)
    : IGeneralSettingsPage(parent)
{
    setObjectName(QStringLiteral("PageSystemSettingsClass"));
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(15);
    m_vlMain->setContentsMargins(5, 20, 0, 0);

    m_lblSelectLanguage = makeLabel(this, "m_lblSelectLanguage", 11, true);
    m_vlMain->addWidget(m_lblSelectLanguage);
    m_cbLanguage = makeCombo(this, "m_cbLanguage", 151, QStringLiteral("Language"));
    m_vlMain->addWidget(m_cbLanguage);
    // Takes no room: the hidden overlay group would otherwise leave a gap here.
    m_languageSpacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_vlMain->addItem(m_languageSpacer);

    m_lblIconOverlay = makeLabel(this, "m_lblIconOverlay", 11, true);
    m_lblIconOverlay->setText(QStringLiteral("Icon Overlays"));
    m_vlMain->addWidget(m_lblIconOverlay);
    m_hlIconOverlays = new QHBoxLayout;
    m_hlIconOverlays->setObjectName(QStringLiteral("m_hlIconOverlays"));
    m_hlIconOverlays->setSpacing(10);
    m_hlIconOverlays->setContentsMargins(0, 5, 0, 30);
    m_chbEnableIconOverlay = new QCheckBox(this);
    m_chbEnableIconOverlay->setObjectName(QStringLiteral("m_chbEnableIconOverlay"));
    m_chbEnableIconOverlay->setFont(GuiUtils::createFont(12, false, false));
    m_chbEnableIconOverlay->setText(QStringLiteral("Enable for"));
    m_hlIconOverlays->addWidget(m_chbEnableIconOverlay);
    m_cbIconOverlays = makeCombo(this, "m_cbIconOverlays", 184, QStringLiteral("Icon Overlays"));
    m_hlIconOverlays->addWidget(m_cbIconOverlays, 0, Qt::AlignLeft);
    m_vlMain->addLayout(m_hlIconOverlays);

    m_lblTrayIcon = makeLabel(this, "m_lblTrayIcon", 11, true);
    m_vlMain->addWidget(m_lblTrayIcon);
    m_hlIconSettings = new QHBoxLayout;
    m_hlIconSettings->setObjectName(QStringLiteral("m_hlIconSettings"));
    m_hlIconSettings->setContentsMargins(0, 0, 260, 30);
    m_rbColored = new QRadioButton(this);
    m_rbColored->setObjectName(QStringLiteral("m_rbColored"));
    m_rbMono = new QRadioButton(this);
    m_rbMono->setObjectName(QStringLiteral("m_rbMono"));
    m_hlIconSettings->addWidget(m_rbColored);
    m_hlIconSettings->addWidget(m_rbMono);
    m_vlMain->addLayout(m_hlIconSettings);

    m_lblCurrentVersion = makeLabel(this, "m_lblCurrentVersion", 11, true);
    m_vlMain->addWidget(m_lblCurrentVersion);
    m_hlVersion = new QHBoxLayout;
    m_hlVersion->setObjectName(QStringLiteral("m_hlVersion"));
    m_hlVersion->setSpacing(10);
    m_hlVersion->setContentsMargins(0, 0, 0, 40);
    m_lblLoadingIcon = new OrvAnimatedLabel(this);
    m_lblLoadingIcon->setObjectName(QStringLiteral("m_lblLoadingIcon"));
    m_lblLoadingIcon->load(QStringLiteral(":/common/loader_15_15.svg"), QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));
    m_lblLoadingIcon->hide();
    m_hlVersion->addWidget(m_lblLoadingIcon);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_hlVersion->addWidget(m_lblIcon);
    m_lblOrvaneVersion = makeLabel(this, "m_lblOrvaneVersion", 12, false);
    m_lblOrvaneVersion->setText(QStringLiteral("Orvane Backup ") + OrvVersionManager::s_appVersion);
    m_hlVersion->addWidget(m_lblOrvaneVersion);
    m_btnCheckForUpdates = makeButton(this, "m_btnCheckForUpdates", 2);
    m_hlVersion->addWidget(m_btnCheckForUpdates, 0, Qt::AlignLeft);
    m_btnUpdateAvailable = makeButton(this, "m_btnUpdateAvailable", 2);
    m_btnUpdateAvailable->hide();
    m_hlVersion->addWidget(m_btnUpdateAvailable);
    m_wInfoIcon = new InfoIcon(this);
    m_wInfoIcon->setObjectName(QStringLiteral("m_wInfoIcon"));
    m_wInfoIcon->setIconPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/info_15_15_blue.svg"), QSize(-1, -1)));
    m_wInfoIcon->hide();
    m_hlVersion->addWidget(m_wInfoIcon);
    m_hlVersion->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMain->addLayout(m_hlVersion);

    m_lblStopOrvActivities = makeLabel(this, "m_lblStopOrvActivities", 11, true);
    m_lblStopOrvActivities->setText(QStringLiteral("Managing Orvane Backup Operations:"));
    m_vlMain->addWidget(m_lblStopOrvActivities);
    m_hlStopOrvane = new QHBoxLayout;
    m_hlStopOrvane->setObjectName(QStringLiteral("m_hlStopOrvane"));
    m_hlStopOrvane->setSpacing(10);
    m_btnStopOrvane = makeButton(this, "m_btnStopOrvane", 1);
    m_btnStopOrvane->setIcon(OrvButton::IconLeft, QStringLiteral(":/settings/stop_15_15.svg"));
    // Again now that it has an icon: type 1 reads the icon position.
    m_btnStopOrvane->setButtonType(1);
    m_btnStopOrvane->setText(QStringLiteral("Stop Orvane"));
    m_hlStopOrvane->addWidget(m_btnStopOrvane, 0, Qt::AlignLeft);
    m_vlMain->addLayout(m_hlStopOrvane);
    m_vlMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Nothing stores or shows what these two groups stand for.
    m_lblIconOverlay->hide();
    m_chbEnableIconOverlay->hide();
    m_cbIconOverlays->hide();
    m_lblStopOrvActivities->hide();
    m_btnStopOrvane->hide();

    m_updateNote = new QLabel(this);
    m_updateNote->setObjectName(QStringLiteral("m_updateNote"));
    m_updateNote->setWordWrap(true);
    m_updateNote->setFixedWidth(GuiUtils::scaled(160));
    m_updateNote->setFont(GuiUtils::createFont(12, false, false));
    m_updateNote->hide();
    m_wInfoIcon->setTooltipWidget(m_updateNote);
    m_wInfoIcon->setTooltipOrientation(1);

    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(NoteTimeoutMs);
    m_warningPixmap = GuiUtils::svgToPixmap(QStringLiteral(":/common/warning_red_15_15.svg"));
    m_checkPixmap = GuiUtils::svgToPixmap(QStringLiteral(":/common/check_15_15.svg"));
    m_lblIcon->setPixmap(m_checkPixmap);

    m_trayLook = new QButtonGroup(this);
    m_trayLook->addButton(m_rbColored, 1);
    m_trayLook->addButton(m_rbMono, 0);

    if (const LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager()) {
        const auto& table = languages->languages();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            m_cbLanguage->addItem(it->displayName, QIcon(), QVariant::fromValue(it.key()));
    }

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        for (QWidget* sized : {static_cast<QWidget*>(m_cbLanguage), static_cast<QWidget*>(m_cbIconOverlays)})
            scale->scaleSize(sized);
        for (QWidget* button : {m_btnCheckForUpdates, m_btnUpdateAvailable, m_btnStopOrvane})
            scale->scaleHeight(button);
        for (QBoxLayout* layout : {static_cast<QBoxLayout*>(m_vlMain), static_cast<QBoxLayout*>(m_hlVersion),
                                   static_cast<QBoxLayout*>(m_hlIconOverlays),
                                   static_cast<QBoxLayout*>(m_hlIconSettings)}) {
            scale->scaleMargins(layout);
            scale->scaleSpacing(layout);
        }
        scale->scaleSpacing(m_hlStopOrvane);
        scale->scaleSpacer(m_languageSpacer, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    retranslate();
    applyColorScheme();

    if (UpdateManager* updates = OrvDeskCore::instance()->getUpdateManager()) {
        connect(updates, &UpdateManager::versionChecked, this, &PageSystemSettings::onVersionChecked);
        connect(updates, &UpdateManager::updateAvailable, this, &PageSystemSettings::onUpdateAvailable);
    }
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSystemSettings::applyColorScheme);
    connect(m_btnStopOrvane, &OrvButton::clicked, this, &PageSystemSettings::onBtnStopOrvaneClicked);
    connect(m_btnCheckForUpdates, &OrvButton::clicked, this, &PageSystemSettings::onBtnCheckForUpdatesClicked);
    connect(m_btnUpdateAvailable, &OrvButton::clicked, this, &PageSystemSettings::onBtnUpdateAvailableClicked);
    connect(m_cbLanguage, &OrvComboBox::currentIndexChanged, this, &PageSystemSettings::onLangIndexChanged);
    connect(m_cbIconOverlays, &OrvComboBox::currentIndexChanged, this, &PageSystemSettings::onIconOverlaysIndexChanged);
    connect(m_trayLook, &QButtonGroup::idToggled, this,
            &PageSystemSettings::onTrayIconOptionChecked);
    connect(&m_tooltipTimer, &QTimer::timeout, m_wInfoIcon, &InfoIcon::hideTooltip);
    connect(m_chbEnableIconOverlay, &QCheckBox::toggled, m_cbIconOverlays, &OrvComboBox::setEnabled);
    connect(m_wInfoIcon, &InfoIcon::mouseEntered, &m_tooltipTimer, &QTimer::stop);
    connect(m_wInfoIcon, &InfoIcon::mouseLeft, &m_tooltipTimer, &QTimer::stop);
}

PageSystemSettings::~PageSystemSettings()
{
    m_tooltipTimer.stop();
}

int PageSystemSettings::pageId() const
{
    return PageId::SystemSettings;
}

QString PageSystemSettings::trackingName() const
{
    return QStringLiteral("PageSystemSettings");
}

bool PageSystemSettings::isNavigable() const
{
    return false;
}

QLabel* PageSystemSettings::loadingIcon() const
{
    return m_lblLoadingIcon;
}

void PageSystemSettings::retranslate()
{
    m_lblSelectLanguage->setText(QCoreApplication::translate(kUiContext, "Select Language"));
    m_lblTrayIcon->setText(QCoreApplication::translate(kUiContext, "Tray Icon"));
    m_rbColored->setText(QCoreApplication::translate(kUiContext, "Colored"));
    m_rbMono->setText(QCoreApplication::translate(kUiContext, "Mono"));
    m_lblCurrentVersion->setText(QCoreApplication::translate(kUiContext, "Current Version"));
    m_btnCheckForUpdates->setText(QCoreApplication::translate(kUiContext, "Check for updates..."));
    m_btnUpdateAvailable->setText(QCoreApplication::translate(kUiContext, "Update Available"));
    m_lblLoadingIcon->setText(QString());
    m_lblIcon->setText(QString());
    setTranslatedTexts();
}

void PageSystemSettings::setTranslatedTexts()
{
    const QSignalBlocker blocker(m_cbIconOverlays);
    m_cbIconOverlays->clear();
    m_cbIconOverlays->addItem(QCoreApplication::translate(kContext, "Backed Up / Drive Files"));
    m_cbIconOverlays->addItem(QCoreApplication::translate(kContext, "Backed Up Files Only"));
    m_cbIconOverlays->addItem(QCoreApplication::translate(kContext, "Drive Files Only"));
    m_updateNote->setText(QCoreApplication::translate(kContext, "Orvane Backup cannot be updated while there is an "
                                                                "active backup or restore job. Please try to update later."));
}

void PageSystemSettings::restoreDefaultSettings()
{
    if (LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager())
        languages->setAppLanguage(LangIds::English);
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
        settings->remove(SettingsGroup::General, SettingsKey::TrayIconTheme);
    if (OrvTray* tray = OrvDeskCore::instance()->getTray())
        tray->loadIconSettings();
    refresh();
}

void PageSystemSettings::showEvent(QShowEvent* event)
{
    IGeneralSettingsPage::showEvent(event);
    emit footerReset();
    refresh();
}

void PageSystemSettings::hideEvent(QHideEvent* event)
{
    IGeneralSettingsPage::hideEvent(event);
    m_tooltipTimer.stop();
}

void PageSystemSettings::refresh()
{
    if (const LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager()) {
        const QString current = languages->getCurrentLanguage().localeCode;
        const auto& table = languages->languages();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it->localeCode == current)
                m_cbLanguage->setCurrentData(QVariant::fromValue(it.key()), Qt::UserRole, true);
        }
    }
    if (const OrvTray* tray = OrvDeskCore::instance()->getTray()) {
        if (tray->iconTheme() == 0)
            m_rbMono->setChecked(true);
        else if (tray->iconTheme() == 1)
            m_rbColored->setChecked(true);
    }
}

void PageSystemSettings::applyColorScheme()
{
    for (QLabel* heading : {m_lblSelectLanguage, m_lblIconOverlay, m_lblTrayIcon, m_lblCurrentVersion,
                            m_lblStopOrvActivities})
        GuiUtils::setCssClass(heading, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblOrvaneVersion, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_chbEnableIconOverlay, QStringLiteral("orv_checkbox orv_checked_blue"));
    GuiUtils::setCssClass(m_btnCheckForUpdates, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnUpdateAvailable, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnStopOrvane, QStringLiteral("accented_red_btn"));
    GuiUtils::setCssClass(m_rbColored, QStringLiteral("orv_radio_btn orv_text"));
    GuiUtils::setCssClass(m_rbMono, QStringLiteral("orv_radio_btn orv_text"));
}

void PageSystemSettings::onBtnCheckForUpdatesClicked()
{
    m_lblIcon->hide();
    m_lblLoadingIcon->show();
    m_btnCheckForUpdates->setEnabled(false);
    if (UpdateManager* updates = OrvDeskCore::instance()->getUpdateManager())
        updates->checkForUpdates();
    logEvent(QStringLiteral("Check For Updates Button Clicked"));
}

void PageSystemSettings::onBtnStopOrvaneClicked()
{
    logEvent(QStringLiteral("Stop Orvane Button Clicked"));
}

void PageSystemSettings::onTrayIconOptionChecked(int id, bool checked)
{
    if (!checked)
        return;
    if (OrvTray* tray = OrvDeskCore::instance()->getTray())
        tray->setIconTheme(id, true);
    QString action;
    if (id == 1)
        action = QStringLiteral("Colored icon setting radio button checked");
    else if (id == 0)
        action = QStringLiteral("Mono icon setting radio button checked");
    logEvent(action);
}

void PageSystemSettings::onLangIndexChanged(int idx)
{
    LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager();
    if (!languages)
        return;
    const QVariant data = m_cbLanguage->itemData(idx, Qt::UserRole);
    const LangIds id = data.canConvert<LangIds>() ? data.value<LangIds>() : static_cast<LangIds>(0);
    languages->setAppLanguage(id);
    logEvent(QStringLiteral("User changed language to ") + languages->getCurrentLanguage().localeCode);
}

void PageSystemSettings::onIconOverlaysIndexChanged(int idx)
{
    logEvent(QStringLiteral("Icon overlys index changed to ") + QString::number(idx));
}

void PageSystemSettings::onVersionChecked(bool hasUpdate)
{
    m_btnUpdateAvailable->setVisible(hasUpdate);
    m_lblIcon->setPixmap(hasUpdate ? m_warningPixmap : m_checkPixmap);
    m_btnCheckForUpdates->setVisible(!hasUpdate);
    if (!hasUpdate)
        m_btnCheckForUpdates->setEnabled(true);
    m_lblLoadingIcon->hide();
    m_lblIcon->show();
}

void PageSystemSettings::onUpdateAvailable(bool available)
{
    m_btnUpdateAvailable->setEnabled(available);
    m_wInfoIcon->setVisible(!available);
    if (available) {
        m_tooltipTimer.stop();
        return;
    }
    m_wInfoIcon->showTooltip();
    m_tooltipTimer.start();
}

void PageSystemSettings::onBtnUpdateAvailableClicked()
{
    if (UpdateManager* updates = OrvDeskCore::instance()->getUpdateManager())
        updates->showUpdateDialog(this);
    logEvent(QStringLiteral("Update Available Button Clicked"));
}

void PageSystemSettings::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
