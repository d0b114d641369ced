/*
 * Edits the proxy settings, stores them and passes them on over IPC. Each show fills the fields
 * from the store; Apply validates, stores and then sends them; unchecking the box stores the off
 * state at once and resets the IPC side. ProxyFields holds the entry widgets, while this class
 * handles the box, the Apply button and the footer. The box's toggled signal also fires when code
 * flips it, so loading and restoring can run through the same slot as a click, and the order of
 * steps in those methods depends on that.
 */
#include "gui/settings/pagenetwork.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/proxyfields.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipccommunicator.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GuiUtils::createFont(pixelSize, bold, false));
    return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(GuiUtils::createFont(12, false, false));
    return box;
}

// Looked up on each call and possibly null, so callers test it; without a communicator the
// settings are still stored but not sent.
IpcCommunicator* ipc()
{
    return OrvDeskCore::instance()->getIpcCommunicator();
}
} // namespace

// Captions sit in grid column 1 and controls from column 3 on, with full-width rows spanning 16
// columns. The signals are connected last, so setting the starting values runs no slot and logs
// nothing.
PageNetwork::PageNetwork(QWidget* parent)
    : IPage(parent)
{
    setObjectName(QStringLiteral("PageNetworkClass"));
    m_glMain = new QGridLayout(this);
    m_glMain->setObjectName(QStringLiteral("m_glMain"));
    m_glMain->setHorizontalSpacing(0);
    m_glMain->setVerticalSpacing(GuiUtils::scaled(10));
    m_glMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(32), GuiUtils::scaled(30), 0);
    const Qt::Alignment labelAlign = Qt::AlignRight | Qt::AlignVCenter;

    // The throttle rows: part of the form, never offered.
    m_lblBandwidthTrhrottle = makeLabel(this, "m_lblBandwidthTrhrottle", 11, true);
    m_glMain->addWidget(m_lblBandwidthTrhrottle, 0, 1, labelAlign);
    m_chbLimitBandwidth = makeCheckBox(this, "m_chbLimitBandwidth");
    m_glMain->addWidget(m_chbLimitBandwidth, 0, 3, 1, 12);
    m_glMain->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 0, 1, 16);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0);
    m_lblBandwidthLimit = makeLabel(this, "m_lblBandwidthLimit", 12, false);
    m_glMain->addWidget(m_lblBandwidthLimit, 2, 1, labelAlign);
    // Has no parent yet; addLayout() below makes it part of the page's grid.
    m_hlBandwidth = new QHBoxLayout;
    m_hlBandwidth->setSpacing(GuiUtils::scaled(5));
    m_hslBandwidth = new QSlider(Qt::Horizontal, this);
    m_hslBandwidth->setObjectName(QStringLiteral("m_hslBandwidth"));
    m_hslBandwidth->setFixedSize(GuiUtils::scaled(307), GuiUtils::scaled(20));
    // A slider starts at 0 by default, so with this maximum its value can be shown directly as a
    // percentage.
    m_hslBandwidth->setMaximum(100);
    m_lblBandwidthPercent = makeLabel(this, "m_lblBandwidthPercent", 12, true);
    m_hlBandwidth->addWidget(m_hslBandwidth);
    m_hlBandwidth->addWidget(m_lblBandwidthPercent);
    m_glMain->addLayout(m_hlBandwidth, 2, 3, 1, 12);
    m_glMain->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0, 1, 16);

    m_lblProxyServer = makeLabel(this, "m_lblProxyServer", 11, true);
    m_glMain->addWidget(m_lblProxyServer, 4, 1, labelAlign);
    m_chbProxy = makeCheckBox(this, "m_chbProxy");
    m_glMain->addWidget(m_chbProxy, 4, 3);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(5), QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 0, 1, 16);

    // Must exist before retranslate() and applyColorScheme() are called below, as both go through
    // it without a test.
    m_proxy = std::make_unique<ProxyFields>(this);
    m_glMain->addWidget(m_proxy->lblProxyType, 6, 1, labelAlign);
    m_glMain->addWidget(m_proxy->cbProxyType, 6, 3, Qt::AlignLeft);
    // One item spanning rows 6 to 8 makes the gap between captions and controls for all three
    // proxy rows.
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(30), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 6, 2, 3, 1);
    m_glMain->addWidget(m_proxy->lblServerAndPort, 7, 1, labelAlign);
    m_glMain->addLayout(m_proxy->hlServerAndPort, 7, 3, 1, 12);
    m_glMain->addWidget(m_proxy->lblProxyLogin, 8, 1, labelAlign);
    m_glMain->addLayout(m_proxy->hlProxyLogin, 8, 3, 1, 12);

    m_btnApply = new OrvButton(this);
    m_btnApply->setObjectName(QStringLiteral("m_btnApply"));
    m_btnApply->setButtonType(1);
    m_btnApply->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_15_15.svg"));
    m_btnApply->setFixedHeight(GuiUtils::scaled(30));
    m_glMain->addWidget(m_btnApply, 9, 0, 1, 16, Qt::AlignRight);
    m_glMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 10, 0, 1, 16);
    m_wFooter = new SettingsFooter(this);
    m_wFooter->setObjectName(QStringLiteral("m_wFooter"));
    m_glMain->addWidget(m_wFooter, 11, 0, 1, 16);

    m_lblBandwidthTrhrottle->setText(QStringLiteral("Bandwidth Throttle:"));
    m_chbLimitBandwidth->setText(QStringLiteral("Limit the amount of bandwidth Orvane Backup can use"));
    m_lblBandwidthLimit->setText(QStringLiteral("Bandwidth limit:"));
    m_hslBandwidth->setValue(90);
    // Called by hand because valueChanged is not connected yet; the label would otherwise stay
    // empty until the slider moved.
    setBandwidthPercent(90);
    // The casts give the list a single element type, which a braced list of different widget
    // classes would not have.
    for (QWidget* widget : {static_cast<QWidget*>(m_hslBandwidth), static_cast<QWidget*>(m_lblBandwidthLimit),
                            static_cast<QWidget*>(m_lblBandwidthPercent), static_cast<QWidget*>(m_lblBandwidthTrhrottle),
                            static_cast<QWidget*>(m_chbLimitBandwidth)}) {
        widget->setEnabled(false);
        widget->hide();
    }

    retranslate();
    applyColorScheme();

    connect(m_btnApply, &QPushButton::clicked, this, &PageNetwork::saveProxySettings);
    connect(m_wFooter, &SettingsFooter::restoreDefaultSettings, this, &PageNetwork::resetToDefaultSettings);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageNetwork::applyColorScheme);
    connect(m_chbProxy, &QCheckBox::toggled, this, &PageNetwork::onUseProxyCheckboxToggled);
    connect(m_hslBandwidth, &QSlider::valueChanged, this, &PageNetwork::onSliderMoved);
    connect(m_chbLimitBandwidth, &QCheckBox::toggled, this, &PageNetwork::onLimitBandwidthCheckboxToggled);
}

// Defined here because the unique_ptr needs the complete ProxyFields type to delete it, and the
// header only declares that class.
PageNetwork::~PageNetwork() = default;

int PageNetwork::pageId() const
{
    return PageId::Network;
}

QString PageNetwork::trackingName() const
{
    return QStringLiteral("PageNetwork");
}

bool PageNetwork::isNavigable() const
{
    return false;
}

// The captions are looked up in the "PageNetworkClass" context, but tr() uses the class's own,
// "PageNetwork". Moving a text from one form to the other would need its translation moved too.
void PageNetwork::retranslate()
{
    m_lblProxyServer->setText(QCoreApplication::translate("PageNetworkClass", "Proxy Server:"));
    m_chbProxy->setText(QCoreApplication::translate("PageNetworkClass", "Enable proxy"));
    m_proxy->lblProxyType->setText(QCoreApplication::translate("PageNetworkClass", "Proxy Type:"));
    m_proxy->lblServerAndPort->setText(QCoreApplication::translate("PageNetworkClass", "Host:"));
    m_proxy->lblPort->setText(QCoreApplication::translate("PageNetworkClass", "Port:"));
    m_proxy->lblProxyLogin->setText(QCoreApplication::translate("PageNetworkClass", "Proxy Login:"));
    m_btnApply->setText(QCoreApplication::translate("PageNetworkClass", "Apply"));
    m_proxy->leProxyUserName->setPlaceholderText(tr("Username"));
    m_proxy->leProxyPassword->setPlaceholderText(tr("Password"));
}

// The footer is reset after loading because loading may flip the box, and the slot then leaves the
// footer at "changes saved". In the other order that message would greet the user on opening the
// page.
void PageNetwork::showEvent(QShowEvent* event)
{
    loadProxySettings();
    m_wFooter->reset();
    IPage::showEvent(event);
}

void PageNetwork::loadProxySettings()
{
    // The flag first: a proxy whose password cannot be read is then dropped with the flag, and
    // only the next showing has the box off.
    const bool enabled = SettingsManager::isProxyEnabled();
    m_proxy->fill(SettingsManager::getProxySettings());
    // If this turns the box off, the slot runs and calls loadProxySettings() once more. The box is
    // then already off, no further signal comes and the nesting ends there.
    m_chbProxy->setChecked(enabled);
    // Needed although the slot does the same: setChecked() emits nothing when the state stays as
    // it is. On a first show with the flag off, the unchecked box sends no signal and only this
    // line disables the fields.
    setProxyControlsEnabled(enabled);
}

// Leaves the box itself out, so the proxy can still be switched back on.
void PageNetwork::setProxyControlsEnabled(bool enabled)
{
    m_proxy->setEnabled(enabled);
    m_btnApply->setEnabled(enabled);
}

// Validation runs only while the box is checked, and a failure returns before the footer, the
// store or the service is touched. The same proxy value is stored and then sent, so both get
// identical data.
void PageNetwork::saveProxySettings()
{
    m_proxy->clearErrors();
    const bool checked = m_chbProxy->isChecked();
    if (checked && !m_proxy->validate())
        return;
    m_wFooter->saving();
    const IOrvHttpProxy proxy = m_proxy->proxy();
    SettingsManager::setProxyEnabled(checked);
    SettingsManager::setProxySettings(proxy);
    m_wFooter->changesSaved();
    if (IpcCommunicator* communicator = ipc())
        communicator->proxySettings(proxy);
}

// Checking the box only opens the fields; nothing is stored or sent until Apply. Unchecking takes
// effect at once.
void PageNetwork::onUseProxyCheckboxToggled(bool enabled)
{
    m_wFooter->reset();
    setProxyControlsEnabled(enabled);
    if (!enabled) {
        m_wFooter->saving();
        m_proxy->clearErrors();
        // Has to precede loadProxySettings(), which reads this flag again: with the old value
        // still stored, it would check the box once more.
        SettingsManager::setProxyEnabled(false);
        m_wFooter->changesSaved();
        // Replaces edits that were never applied with the stored values.
        loadProxySettings();
        if (IpcCommunicator* communicator = ipc())
            communicator->resetProxySettings();
    }
    // Reached for flips made by code as well, since toggled() does not tell them from a click.
    logEvent(QStringLiteral("Use Proxy Checkbox ") + (enabled ? QStringLiteral("checked") : QStringLiteral("unchecked")));
}

void PageNetwork::resetToDefaultSettings()
{
    m_wFooter->saving();
    restoreDefaults();
    m_wFooter->changesSaved();
    logEvent(QStringLiteral("Restore default settings button clicked."));
}

// The box's state is remembered before it is cleared, because the slot run by a change writes to
// the store. From a checked box the sequence is remove, reset, uncheck with its own store and
// reset, then remove again; from an unchecked one only the first remove and reset happen.
void PageNetwork::restoreDefaults()
{
    SettingsManager::removeProxySettings();
    if (IpcCommunicator* communicator = ipc())
        communicator->resetProxySettings();
    const bool wasChecked = m_chbProxy->isChecked();
    m_chbProxy->setChecked(false);
    // Unchecking stored the flag as off again: defaults keep no proxy key at all.
    if (wasChecked)
        SettingsManager::removeProxySettings();
    // Comes last because the slot may have refilled the fields through loadProxySettings().
    m_proxy->clear();
}

// The box is not in the list, so it stays usable for switching the limit back on.
void PageNetwork::onLimitBandwidthCheckboxToggled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_hslBandwidth), static_cast<QWidget*>(m_lblBandwidthLimit),
                            static_cast<QWidget*>(m_lblBandwidthPercent)})
        widget->setEnabled(enabled);
    logEvent(QStringLiteral("Limit Bandwidth Checkbox ") + (enabled ? QStringLiteral("checked") : QStringLiteral("unchecked")));
}

void PageNetwork::onSliderMoved(int value)
{
    setBandwidthPercent(value);
    logEvent(QStringLiteral("Slider value changed to ") + QString::number(value));
}

// Shared by the constructor and the slider slot, so both show the same form: 90 becomes "90%".
void PageNetwork::setBandwidthPercent(int percent)
{
    m_lblBandwidthPercent->setText(QString::number(percent) + QLatin1Char('%'));
}

void PageNetwork::applyColorScheme()
{
    for (QCheckBox* box : {m_chbProxy, m_chbLimitBandwidth})
        GuiUtils::setCssClass(box, QStringLiteral("orv_checkbox orv_text"));
    GuiUtils::setCssClass(m_hslBandwidth, QStringLiteral("orv_slider"));
    for (QLabel* label : {m_lblProxyServer, m_lblBandwidthTrhrottle, m_lblBandwidthLimit})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblBandwidthPercent, QStringLiteral("orv_blue_text"));
    m_proxy->applyColorScheme();
    GuiUtils::setCssClass(m_btnApply, QStringLiteral("unaccented_btn"));
}

void PageNetwork::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
