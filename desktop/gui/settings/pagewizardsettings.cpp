#include "gui/settings/pagewizardsettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipccommunicator.h"
#include "records/comboboxitem.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {
const QString kFieldClass = QStringLiteral("orv_border orv_text");
const QString kFieldErrorClass = QStringLiteral("orv_border orv_text error_box");

QLineEdit* makeLineEdit(QWidget* parent, const char* name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedSize(GuiUtils::scaled(width), GuiUtils::scaled(30));
    edit->setFont(GuiUtils::createFont(12, false, false));
    edit->setTextMargins(GuiUtils::scaled(10), 0, 0, 0);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const char* name, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GuiUtils::createFont(bold ? 11 : 12, bold, false));
    return label;
}

// Only 1 to 65535 in plain decimal: the service cannot reach a proxy on port 0.
bool parsePort(const QString& text, quint16* port)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

// The plain integer validator lets too large numbers of as many digits through as intermediate
// input; a port field takes digits only, up to the top.
class PortValidator : public QIntValidator
{
public:
    PortValidator(int bottom, int top, QObject* parent)
        : QIntValidator(bottom, top, parent)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        for (const QChar c : input) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        }
        if (!input.isEmpty() && input.toUInt() > uint(top()))
            return Invalid;
        return QIntValidator::validate(input, pos);
    }
};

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

    m_lblProxyType = makeLabel(this, "m_lblProxyType", false);
    m_gdMain->addWidget(m_lblProxyType, 6, 1, labelAlign);
    m_cbProxyType = new OrvComboBox(this);
    m_cbProxyType->setObjectName(QStringLiteral("m_cbProxyType"));
    m_cbProxyType->setFixedSize(GuiUtils::scaled(150), GuiUtils::scaled(30));
    m_cbProxyType->setComboType(1);
    m_cbProxyType->setTrackingName(QStringLiteral("Proxy type"));
    m_gdMain->addWidget(m_cbProxyType, 6, 3, Qt::AlignLeft);

    m_gdMain->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 8, 0);
    m_lblServerAndPort = makeLabel(this, "m_lblServerAndPort", false);
    m_gdMain->addWidget(m_lblServerAndPort, 8, 1, labelAlign);
    m_gdMain->addItem(new QSpacerItem(GuiUtils::scaled(30), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 8, 2);
    m_hlServerAndPort = new QHBoxLayout;
    m_hlServerAndPort->setSpacing(GuiUtils::scaled(12));
    m_leServer = makeLineEdit(this, "m_leServer", 240);
    m_lblPort = makeLabel(this, "m_lblPort", false);
    m_lePort = makeLineEdit(this, "m_lePort", 80);
    m_hlServerAndPort->addWidget(m_leServer);
    m_hlServerAndPort->addWidget(m_lblPort);
    m_hlServerAndPort->addWidget(m_lePort);
    m_gdMain->addLayout(m_hlServerAndPort, 8, 3, 1, 2);
    m_gdMain->addItem(new QSpacerItem(GuiUtils::scaled(60), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 8, 5);

    m_lblProxyLogin = makeLabel(this, "m_lblProxyLogin", false);
    m_gdMain->addWidget(m_lblProxyLogin, 10, 1, labelAlign);
    m_hlProxyLogin = new QHBoxLayout;
    m_hlProxyLogin->setSpacing(GuiUtils::scaled(10));
    m_leProxyUserName = makeLineEdit(this, "m_leProxyUserName", 180);
    m_leProxyPassword = makeLineEdit(this, "m_leProxyPassword", 180);
    m_leProxyPassword->setEchoMode(QLineEdit::Password);
    m_hlProxyLogin->addWidget(m_leProxyUserName);
    m_hlProxyLogin->addWidget(m_leProxyPassword);
    m_gdMain->addLayout(m_hlProxyLogin, 10, 3, 1, 2);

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

    // The protocol names stay as they are in every language.
    m_cbProxyType->addItem(QStringLiteral("HTTP"), QIcon(), int(IOrvHttpProxy::HttpProxy));
    m_cbProxyType->addItem(QStringLiteral("SOCKS5"), QIcon(), int(IOrvHttpProxy::Socks5Proxy));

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

    m_portValidator = new PortValidator(0, 65535, this);
    m_lePort->setValidator(m_portValidator);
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
    m_lblProxyType->setText(QCoreApplication::translate("PageWizardSettingsClass", "Proxy Type:"));
    m_lblServerAndPort->setText(QCoreApplication::translate("PageWizardSettingsClass", "Host:"));
    m_lblPort->setText(QCoreApplication::translate("PageWizardSettingsClass", "Port:"));
    m_lblProxyLogin->setText(QCoreApplication::translate("PageWizardSettingsClass", "Proxy Login:"));
    m_btnSave->setText(QCoreApplication::translate("PageWizardSettingsClass", "Save"));
    m_leProxyUserName->setPlaceholderText(tr("Username"));
    m_leProxyPassword->setPlaceholderText(tr("Password"));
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
    m_cbProxyType->setCurrentData(int(proxy.getType()), Qt::UserRole, false);
    m_leServer->setText(proxy.getHostName());
    m_lePort->setText(proxy.getPort() == 0 ? QString() : QString::number(proxy.getPort()));
    m_leProxyUserName->setText(proxy.getUsername());
    m_leProxyPassword->setText(proxy.getPassword());
    // Loading is no user action: nothing is stored or sent for it.
    const bool blocked = m_chbProxy->blockSignals(true);
    m_chbProxy->setChecked(enabled);
    m_chbProxy->blockSignals(blocked);
    setProxyFieldsEnabled(enabled);
}

void PageWizardSettings::setProxyFieldsEnabled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_lblPort), static_cast<QWidget*>(m_lblProxyType),
                            static_cast<QWidget*>(m_lblProxyLogin), static_cast<QWidget*>(m_lblServerAndPort),
                            static_cast<QWidget*>(m_btnSave), static_cast<QWidget*>(m_cbProxyType),
                            static_cast<QWidget*>(m_lePort), static_cast<QWidget*>(m_leServer),
                            static_cast<QWidget*>(m_leProxyPassword), static_cast<QWidget*>(m_leProxyUserName)})
        widget->setEnabled(enabled);
}

void PageWizardSettings::clearFieldErrors()
{
    GuiUtils::setCssClass(m_leServer, kFieldClass);
    GuiUtils::setCssClass(m_lePort, kFieldClass);
}

void PageWizardSettings::onUseProxyCheckboxToggled(bool enabled)
{
    m_wFooter->reset();
    setProxyFieldsEnabled(enabled);
    if (!enabled) {
        m_wFooter->saving();
        clearFieldErrors();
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
    for (QLabel* label : {m_lblPort, m_lblProxyType, m_lblProxyLogin, m_lblProxyServer, m_lblServerAndPort})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    for (QLineEdit* edit : {m_leServer, m_lePort, m_leProxyUserName, m_leProxyPassword})
        GuiUtils::setCssClass(edit, kFieldClass);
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
    clearFieldErrors();
    const QString host = m_leServer->text();
    quint16 port = 0;
    const bool portValid = parsePort(m_lePort->text(), &port);
    if (m_chbProxy->isChecked()) {
        if (host.isEmpty()) {
            GuiUtils::setCssClass(m_leServer, kFieldErrorClass);
            return;
        }
        if (!portValid) {
            GuiUtils::setCssClass(m_lePort, kFieldErrorClass);
            return;
        }
    }
    m_wFooter->saving();
    IOrvHttpProxy proxy;
    proxy.setType(static_cast<quint8>(m_cbProxyType->currentData(Qt::UserRole).toUInt()));
    proxy.setHostName(host);
    proxy.setPort(port);
    proxy.setUsername(m_leProxyUserName->text());
    proxy.setPassword(m_leProxyPassword->text());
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
    m_cbProxyType->setCurrentData(int(IOrvHttpProxy::HttpProxy), Qt::UserRole, false);
    m_leServer->clear();
    m_lePort->clear();
    m_leProxyUserName->clear();
    m_leProxyPassword->clear();
    m_wFooter->changesSaved();
    logEvent(QStringLiteral("Restore default settings button clicked."));
}

void PageWizardSettings::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
