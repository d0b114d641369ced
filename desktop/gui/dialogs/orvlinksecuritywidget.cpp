#include "gui/dialogs/orvlinksecuritywidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/lineedits/orvpasswordedit.h"
#include "gui/orvwidgets/orvdateedit.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "settings/settingsmanager.h"

namespace {

QRadioButton* radioButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QLatin1String(text));
    return button;
}

} // namespace

OrvLinkSecurityWidget::OrvLinkSecurityWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();

    m_bgExpiration = new QButtonGroup(this);
    m_bgExpiration->setExclusive(true);
    m_bgExpiration->addButton(m_rbNone, OptionNone);
    m_bgExpiration->addButton(m_rbExpiration, OptionExpiration);
    m_bgVisibility = new QButtonGroup(this);
    m_bgVisibility->setExclusive(true);
    m_bgVisibility->addButton(m_rbEveryone, OptionEveryone);
    m_bgVisibility->addButton(m_rbPassword, OptionPassword);
    m_rbNone->setChecked(true);
    m_rbEveryone->setChecked(true);

    const QFont captionFont = GuiUtils::createFont(12, true, false);
    m_lblLinkExpiration->setFont(captionFont);
    m_lblWhoCanSee->setFont(captionFont);
    const QFont optionFont = GuiUtils::createFont(12, false, false);
    for (QRadioButton* button : {m_rbNone, m_rbExpiration, m_rbEveryone, m_rbPassword})
        button->setFont(optionFont);
    retranslateUi();

    applyColorScheme();

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleSize(m_deExpiration);
        scale->scaleSize(m_edtPassword);
        scale->scaleMargins(m_hlExpiration);
        scale->scaleMargins(m_vlContent);
        scale->scaleSpacing(m_vlContent);
        scale->scaleSpacing(m_hlExpiration);
        scale->scaleSpacing(m_hlPassword);
        scale->scaleSpacer(m_vsExpirationGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacer(m_vsWhoCanSeeGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvLinkSecurityWidget::applyColorScheme);
    for (QButtonGroup* group : {m_bgExpiration, m_bgVisibility})
        connect(group, &QButtonGroup::idToggled, this,
                &OrvLinkSecurityWidget::onSecurityOptionToggled);
    connect(m_rbExpiration, &QRadioButton::toggled, m_deExpiration, &QWidget::setEnabled);
    connect(m_rbPassword, &QRadioButton::toggled, m_edtPassword, &QWidget::setEnabled);

    m_edtPassword->setText(SettingsManager::getDefaultLinkPassword());
}

void OrvLinkSecurityWidget::setupUi()
{
    setObjectName(QStringLiteral("OrvLinkSecurityWidgetClass"));
    setFixedSize(330, 330);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(10);
    m_vlContent->setContentsMargins(24, 31, 38, 67);

    m_lblLinkExpiration = new QLabel(QStringLiteral("Link expiration:"), this);
    m_lblLinkExpiration->setObjectName(QStringLiteral("m_lblLinkExpiration"));
    m_vlContent->addWidget(m_lblLinkExpiration);
    m_vsExpirationGap = new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(m_vsExpirationGap);
    m_rbNone = radioButton(this, "m_rbNone", "None");
    m_vlContent->addWidget(m_rbNone);

    m_hlExpiration = new QHBoxLayout();
    m_hlExpiration->setObjectName(QStringLiteral("m_hlExpiration"));
    m_hlExpiration->setContentsMargins(0, 0, 0, 21);
    m_rbExpiration = radioButton(this, "m_rbExpiration", "Set expiration date");
    m_hlExpiration->addWidget(m_rbExpiration);
    m_deExpiration = new OrvDateEdit(this);
    m_deExpiration->setObjectName(QStringLiteral("m_deExpiration"));
    m_deExpiration->setFixedSize(128, 30);
    m_deExpiration->setEnabled(false);
    m_hlExpiration->addWidget(m_deExpiration);
    m_vlContent->addLayout(m_hlExpiration);

    m_lblWhoCanSee = new QLabel(QStringLiteral("Who can see this link?"), this);
    m_lblWhoCanSee->setObjectName(QStringLiteral("m_lblWhoCanSee"));
    m_vlContent->addWidget(m_lblWhoCanSee);
    m_vsWhoCanSeeGap = new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(m_vsWhoCanSeeGap);
    m_rbEveryone = radioButton(this, "m_rbEveryone", "Everyone with the link");
    m_vlContent->addWidget(m_rbEveryone);

    m_hlPassword = new QHBoxLayout();
    m_hlPassword->setObjectName(QStringLiteral("m_hlPassword"));
    m_rbPassword = radioButton(this, "m_rbPassword", "Set password");
    m_hlPassword->addWidget(m_rbPassword);
    m_edtPassword = new OrvPasswordEdit(this);
    m_edtPassword->setObjectName(QStringLiteral("m_edtPassword"));
    m_edtPassword->setFixedSize(128, 30);
    m_edtPassword->setEnabled(false);
    m_hlPassword->addWidget(m_edtPassword);
    m_vlContent->addLayout(m_hlPassword);
}

void OrvLinkSecurityWidget::retranslateUi()
{
    m_edtPassword->setPlaceholderText(tr("Password"));
}

void OrvLinkSecurityWidget::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblLinkExpiration, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblWhoCanSee, QStringLiteral("orv_text"));
    for (QRadioButton* button : {m_rbNone, m_rbExpiration, m_rbEveryone, m_rbPassword})
        GuiUtils::setCssClass(button, QStringLiteral("orv_text orv_radio_btn"));
}

void OrvLinkSecurityWidget::onSecurityOptionToggled(int button, bool toggled)
{
    // Only the option that became checked; the one that lost its check says nothing.
    static const char* const names[] = {"None", "Expiration date", "Everyone", "Password"};
    if (!toggled || button < OptionNone || button > OptionPassword)
        return;
    GuiUtils::logUsageEvent(QLatin1String(TRACKING_CATEGORY),
                            QLatin1String(names[button]) + QStringLiteral(" radio btn selected"));
}
