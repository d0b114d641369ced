#include "gui/settings/pagewizardsettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/proxyfields.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipccommunicator.h"
#include "records/comboboxitem.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {
QLabel* makeLabel(QWidget* parent, const char* name, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GuiUtils::createFont(bold ? 11 : 12, bold, false));
    return label;
}

IpcCommunicator* ipc()
{
    return OrvDeskCore::instance()->getIpcCommunicator();
}
} // namespace

PageWizardSettings::PageWizardSettings(QWidget* parent)
    : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageWizardSettingsClass"));
    resize(GuiUtils::scaled(650), GuiUtils::scaled(465));

    m_gdMain = new QGridLayout(this);
    m_gdMain->setHorizontalSpacing(0);
    m_gdMain->setVerticalSpacing(GuiUtils::scaled(10));
    m_gdMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(32), GuiUtils::scaled(30), 0);
    const Qt::Alignment labelAlign = Qt::AlignRight | Qt::AlignVCenter;

    m_lblLanguage = makeLabel(this, "m_lblLanguage", true);
    m_gdMain->addWidget(m_lblLanguage, 0, 1, labelAlign);
    m_cbLanguage = new OrvComboBox(this);
    m_cbLanguage->setObjectName(QStringLiteral("m_cbLanguage"));
    m_cbLanguage->setFixedSize(GuiUtils::scaled(150), GuiUtils::scaled(30));
    m_cbLanguage->setComboType(2);
    m_cbLanguage->setTrackingName(QStringLiteral("Language"));
    m_gdMain->addWidget(m_cbLanguage, 0, 3);
    m_gdMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(50), QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 0, 1, 6);

    m_lblProxyServer = makeLabel(this, "m_lblProxyServer", true);
    m_gdMain->addWidget(m_lblProxyServer, 2, 1, labelAlign);
    m_chbProxy = new QCheckBox(this);
    m_chbProxy->setObjectName(QStringLiteral("m_chbProxy"));
    m_chbProxy->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_chbProxy->setFont(GuiUtils::createFont(12, false, false));
    m_gdMain->addWidget(m_chbProxy, 2, 3);
    m_gdMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(5), QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0, 1, 6);

    m_proxy = std::make_unique<ProxyFields>(this);
    m_gdMain->addWidget(m_proxy->lblProxyType, 6, 1, labelAlign);
    m_gdMain->addWidget(m_proxy->cbProxyType, 6, 3, Qt::AlignLeft);

    m_gdMain->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 8, 0);
    m_gdMain->addWidget(m_proxy->lblServerAndPort, 8, 1, labelAlign);
    m_gdMain->addItem(new QSpacerItem(GuiUtils::scaled(30), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 8, 2);
    m_gdMain->addLayout(m_proxy->hlServerAndPort, 8, 3, 1, 2);
    m_gdMain->addItem(new QSpacerItem(GuiUtils::scaled(60), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 8, 5);

    m_gdMain->addWidget(m_proxy->lblProxyLogin, 10, 1, labelAlign);
    m_gdMain->addLayout(m_proxy->hlProxyLogin, 10, 3, 1, 2);

    m_btnSave = new OrvButton(this);
    m_btnSave->setObjectName(QStringLiteral("m_btnSave"));
    m_btnSave->setButtonType(1);
    m_btnSave->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_15_15.svg"));
    m_btnSave->setFixedHeight(GuiUtils::scaled(30));
    m_gdMain->addWidget(m_btnSave, 11, 4, Qt::AlignRight);
    m_gdMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 12, 0, 1, 6);

    m_wFooter = new SettingsFooter(this);
    m_wFooter->setObjectName(QStringLiteral("m_wFooter"));
    m_gdMain->addWidget(m_wFooter, 13, 0, 1, 6);

    applyColorScheme();

    if (LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager()) {
        const QString current = languages->getCurrentLanguage().localeCode;
        const auto& table = languages->languages();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            m_cbLanguage->addItem(it->displayName, QIcon(), QVariant::fromValue(int(it.key())));
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it->localeCode == current)
                m_cbLanguage->setCurrentData(int(it.key()), Qt::UserRole, false);
        }
    }

    retranslate();

    connect(m_btnSave, &QPushButton::clicked, this, &PageWizardSettings::saveProxySettings);
    connect(m_wFooter, &SettingsFooter::restoreDefaultSettings, this, &PageWizardSettings::resetToDefaultSettings);
    connect(m_cbLanguage, &OrvComboBox::currentIndexChanged, this, &PageWizardSettings::onLangIndexChanged);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageWizardSettings::applyColorScheme);
    connect(m_chbProxy, &QCheckBox::toggled, this, &PageWizardSettings::onUseProxyCheckboxToggled);
}

PageWizardSettings::~PageWizardSettings() = default;

int PageWizardSettings::pageId() const
{
    return PageId::WizardSettings;
}

QString PageWizardSettings::trackingName() const
{
    return QStringLiteral("PageWizardSettings");
}

bool PageWizardSettings::isNavigable() const
{
    return false;
}

void PageWizardSettings::retranslate()
{
    m_lblLanguage->setText(QCoreApplication::translate("PageWizardSettingsClass", "Select Language:"));
    m_lblProxyServer->setText(QCoreApplication::translate("PageWizardSettingsClass", "Proxy server:"));
    m_chbProxy->setText(QCoreApplication::translate("PageWizardSettingsClass", "Enable proxy"));
    m_proxy->lblProxyType->setText(QCoreApplication::translate("PageWizardSettingsClass", "Proxy Type:"));
    m_proxy->lblServerAndPort->setText(QCoreApplication::translate("PageWizardSettingsClass", "Host:"));
    m_proxy->lblPort->setText(QCoreApplication::translate("PageWizardSettingsClass", "Port:"));
    m_proxy->lblProxyLogin->setText(QCoreApplication::translate("PageWizardSettingsClass", "Proxy Login:"));
    m_btnSave->setText(QCoreApplication::translate("PageWizardSettingsClass", "Save"));
    m_proxy->leProxyUserName->setPlaceholderText(tr("Username"));
    m_proxy->leProxyPassword->setPlaceholderText(tr("Password"));
}

void PageWizardSettings::showEvent(QShowEvent* event)
{
    loadProxySettings();
    m_wFooter->reset();
    IPage::showEvent(event);
}

void PageWizardSettings::loadProxySettings()
{
    // The proxy first: one whose password cannot be read is dropped from the store together with
    // its enabled flag, and the box then shows it as off.
    const IOrvHttpProxy proxy = SettingsManager::getProxySettings();
    const bool enabled = SettingsManager::isProxyEnabled();
    m_proxy->fill(proxy);
    // Loading is no user action: nothing is stored or sent for it.
    const bool blocked = m_chbProxy->blockSignals(true);
    m_chbProxy->setChecked(enabled);
    m_chbProxy->blockSignals(blocked);
    setProxyFieldsEnabled(enabled);
}

void PageWizardSettings::setProxyFieldsEnabled(bool enabled)
{
    m_proxy->setEnabled(enabled);
    m_btnSave->setEnabled(enabled);
}

void PageWizardSettings::onUseProxyCheckboxToggled(bool enabled)
{
    m_wFooter->reset();
    setProxyFieldsEnabled(enabled);
    if (!enabled) {
        m_wFooter->saving();
        m_proxy->clearErrors();
        m_wFooter->changesSaved();
        SettingsManager::setProxyEnabled(false);
        loadProxySettings();
        if (IpcCommunicator* communicator = ipc())
            communicator->resetProxySettings();
    }
    logEvent(QStringLiteral("Use Proxy Checkbox ") + (enabled ? QStringLiteral("checked") : QStringLiteral("unchecked")));
}

void PageWizardSettings::applyColorScheme()
{
    GuiUtils::setCssClass(m_chbProxy, QStringLiteral("orv_checkbox orv_text"));
    GuiUtils::setCssClass(m_lblProxyServer, QStringLiteral("orv_text"));
    m_proxy->applyColorScheme();
    GuiUtils::setCssClass(m_btnSave, QStringLiteral("unaccented_btn"));
}

void PageWizardSettings::onLangIndexChanged(int idx)
{
    LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager();
    if (!languages)
        return;
    const QVariant id = m_cbLanguage->itemData(idx, Qt::UserRole);
    if (!id.isValid())
        return;
    languages->setAppLanguage(static_cast<LangIds>(id.toInt()));
    logEvent(QStringLiteral("User changed language to ") + languages->getCurrentLanguage().localeCode);
}

void PageWizardSettings::saveProxySettings()
{
    m_proxy->clearErrors();
    if (m_chbProxy->isChecked() && !m_proxy->validate())
        return;
    m_wFooter->saving();
    const IOrvHttpProxy proxy = m_proxy->proxy();
    SettingsManager::setProxyEnabled(true);
    SettingsManager::setProxySettings(proxy);
    if (IpcCommunicator* communicator = ipc())
        communicator->proxySettings(proxy);
    m_wFooter->changesSaved();
    logEvent(QStringLiteral("Save button clicked."));
}

void PageWizardSettings::resetToDefaultSettings()
{
    m_wFooter->saving();
    SettingsManager::removeProxySettings();
    if (IpcCommunicator* communicator = ipc())
        communicator->resetProxySettings();
    m_chbProxy->setChecked(false);
    m_proxy->clear();
    m_wFooter->changesSaved();
    logEvent(QStringLiteral("Restore default settings button clicked."));
}

void PageWizardSettings::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
