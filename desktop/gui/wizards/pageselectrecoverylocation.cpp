/*
 * Builds a page on which the user chooses between restoring files to where they came from and
 * restoring them under a chosen folder. Two radio buttons in one group drive it: each change
 * reaches onRadioBtnToggled(), which enables the widgets of the chosen option and greys out those
 * of the other. Beginning the recovery turns the choice into a path, hands it to the
 * disaster-recovery wizard and only then moves on; the other button goes back without passing a
 * path. The constructor sets the starting choice, texts and styles before it connects the signals.
 */
#include "gui/wizards/pageselectrecoverylocation.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "gui/wizards/wizardtitle.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {
// Context of the texts here except the title, which goes through tr() and so is looked up under
// the class name PageSelectRecoveryLocation.
const char* const UI_CONTEXT = "PageSelectRecoveryLocationClass";

QLabel* makeInfoLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(12, false, false));
    return label;
}

QRadioButton* makeRadio(QWidget* parent, const char* name)
{
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    radio->setFont(GuiUtils::createFont(12, true, false));
    return radio;
}

// The layout has no parent yet; it gets an owner when the caller passes it to setLayout() or
// addLayout().
QVBoxLayout* makeColumn(const char* name, int spacing, const QMargins& margins)
{
    auto* layout = new QVBoxLayout();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

OrvButton* makeButton(QWidget* parent, const char* name, const QString& icon)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(30);
    button->setButtonType(1);
    button->setIcon(OrvButton::IconLeft, icon);
    return button;
}
} // namespace

PageSelectRecoveryLocation::PageSelectRecoveryLocation(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageSelectRecoveryLocationClass"));

    m_vlContent = makeColumn("m_vlContent", 0, QMargins());
    setLayout(m_vlContent);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_vlContent->addWidget(m_wTitle);

    m_vlOptions = makeColumn("m_vlOptions", 20, QMargins(40, 50, 80, 0));
    m_rbOriginalLocation = makeRadio(this, "m_rbOriginalLocation");
    // Starting state: the original location is checked, and the description and folder field of
    // the other option are disabled below to match. This is done by hand because
    // onRadioBtnToggled() is not connected yet.
    m_rbOriginalLocation->setChecked(true);
    m_vlOptions->addWidget(m_rbOriginalLocation);
    // The left margin of 30 indents the description under its radio button. The bottom margin of
    // 30 adds to the column spacing of 20, so the second option starts 50 below the description
    // before scaling.
    m_vlOriginalLocationInfo = makeColumn("m_vlOriginalLocationInfo", 0, QMargins(30, 0, 0, 30));
    m_lblOriginalLocationInfo = makeInfoLabel(this, "m_lblOriginalLocationInfo");
    m_vlOriginalLocationInfo->addWidget(m_lblOriginalLocationInfo);
    m_vlOptions->addLayout(m_vlOriginalLocationInfo);
    m_rbDefineLocation = makeRadio(this, "m_rbDefineLocation");
    m_vlOptions->addWidget(m_rbDefineLocation);
    m_vlDefineLocationInfo = makeColumn("m_vlDefineLocationInfo", 15, QMargins(30, 0, 0, 0));
    m_lblDefineLocationInfo = makeInfoLabel(this, "m_lblDefineLocationInfo");
    m_lblDefineLocationInfo->setEnabled(false);
    m_vlDefineLocationInfo->addWidget(m_lblDefineLocationInfo);
    m_wBrowseFolder = new OrvBrowseFolder(this);
    m_wBrowseFolder->setObjectName(QStringLiteral("m_wBrowseFolder"));
    m_wBrowseFolder->setEnabled(false);
    m_vlDefineLocationInfo->addWidget(m_wBrowseFolder);
    m_vlOptions->addLayout(m_vlDefineLocationInfo);
    m_vlContent->addLayout(m_vlOptions);
    m_vlContent->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(10);
    m_hlButtons->setContentsMargins(0, 0, 0, 15);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnRestoreSelectively = makeButton(this, "m_btnRestoreSelectively", QStringLiteral(":/common/arrow_left_15_15.svg"));
    m_hlButtons->addWidget(m_btnRestoreSelectively);
    m_btnBeginRecovery =
        makeButton(this, "m_btnBeginRecovery", QStringLiteral(":/common/disaster_recovery_15_15.svg"));
    m_hlButtons->addWidget(m_btnBeginRecovery);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlButtons);

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSpacing(m_vlOptions);
        scale->scaleMargins(m_vlOptions);
        scale->scaleMargins(m_vlOriginalLocationInfo);
        scale->scaleSpacing(m_vlDefineLocationInfo);
        scale->scaleMargins(m_vlDefineLocationInfo);
        scale->scaleSpacing(m_hlButtons);
        scale->scaleMargins(m_hlButtons);
        scale->scaleHeight(m_btnRestoreSelectively);
        scale->scaleHeight(m_btnBeginRecovery);
    }

    // A button group is exclusive by default, so checking one radio button unchecks the other. The
    // ids given here are what onRadioBtnToggled() receives.
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->addButton(m_rbOriginalLocation, OriginalLocation);
    m_buttonGroup->addButton(m_rbDefineLocation, DefineLocation);

    // The default restore path is filled in while the field is still disabled, so it is there as
    // soon as the user picks the second option. Without a settings manager the field is left as it
    // was made.
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
        m_wBrowseFolder->setPath(settings->value(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath).toString());
    m_wBrowseFolder->setTrackingName(trackingName());

    retranslate();
    applyColorScheme();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSelectRecoveryLocation::applyColorScheme);
    connect(m_btnRestoreSelectively, &OrvButton::clicked, this, &PageSelectRecoveryLocation::onBtnRestoreSelectivelyClicked);
    connect(m_btnBeginRecovery, &OrvButton::clicked, this, &PageSelectRecoveryLocation::onBtnBeginRecoveryClicked);
    // Connected last, so the starting setChecked() above logs no usage event.
    connect(m_buttonGroup, &QButtonGroup::idToggled, this,
            &PageSelectRecoveryLocation::onRadioBtnToggled);
}

int PageSelectRecoveryLocation::pageId() const
{
    return PageId::SelectRecoveryLocation;
}

QString PageSelectRecoveryLocation::trackingName() const
{
    return QStringLiteral("PageSelectRecoveryLocation");
}

void PageSelectRecoveryLocation::retranslate()
{
    m_rbOriginalLocation->setText(QCoreApplication::translate(UI_CONTEXT, "Restore Files to Their Original Location"));
    m_lblOriginalLocationInfo->setText(
        QCoreApplication::translate(UI_CONTEXT, "Your Files Will be Restored to Their Original Location."));
    m_rbDefineLocation->setText(QCoreApplication::translate(UI_CONTEXT, "Select a Restore Location"));
    m_lblDefineLocationInfo->setText(
        QCoreApplication::translate(UI_CONTEXT, "Files Will be Restored to the Location Specified Below:"));
    m_btnRestoreSelectively->setText(QCoreApplication::translate(UI_CONTEXT, "Cancel"));
    m_btnBeginRecovery->setText(QCoreApplication::translate(UI_CONTEXT, "Begin Disaster Recovery"));
    m_wTitle->setTitle(tr("Select Recovery Location"));
}

void PageSelectRecoveryLocation::setOriginalLocationEnabled(bool enabled)
{
    // Disabling a radio button does not uncheck it, so the choice is moved explicitly. A real
    // change runs onRadioBtnToggled(), which updates the dependent widgets and logs it like a
    // click. Enabling selects the original location even if the user had picked a folder.
    m_rbOriginalLocation->setEnabled(enabled);
    if (enabled) {
        m_rbOriginalLocation->setChecked(true);
    } else {
        // Checking the other radio of the exclusive group unchecks this one.
        m_rbDefineLocation->setChecked(true);
    }
}

// Covers only the description and the folder field. The radio button stays usable, or the user
// could not get back to this option.
void PageSelectRecoveryLocation::setDefineLocationEnabled(bool enabled)
{
    m_lblDefineLocationInfo->setEnabled(enabled);
    m_wBrowseFolder->setEnabled(enabled);
}

void PageSelectRecoveryLocation::applyColorScheme()
{
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_rbOriginalLocation, QStringLiteral("orv_radio_btn orv_blue_text"));
    GuiUtils::setCssClass(m_rbDefineLocation, QStringLiteral("orv_radio_btn orv_blue_text"));
    GuiUtils::setCssClass(m_lblOriginalLocationInfo, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblDefineLocationInfo, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnRestoreSelectively, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnBeginRecovery, QStringLiteral("accented_red_btn"));
}

void PageSelectRecoveryLocation::onBtnRestoreSelectivelyClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Restore selectively button clicked"));
    emit navigateToPrevPage();
}

void PageSelectRecoveryLocation::onBtnBeginRecoveryClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Begin recovery button clicked"));
    QString location;
    if (m_rbDefineLocation->isChecked()) {
        location = m_wBrowseFolder->path();
        // A chosen folder is passed on with a trailing separator: on Windows "D:\Back" becomes
        // "D:\Back\", while "D:\" stays as it is. The empty check keeps an empty path from turning
        // into a lone separator, which would name the root.
        if (!location.isEmpty() && !location.endsWith(QDir::separator()))
            location += QDir::separator();
    }
    // Must come before the signal: directly connected slots run inside the emit and would
    // otherwise find the earlier location.
    if (WizardDisasterRecovery* wizard = OrvDeskCore::instance()->getWizardDisasterRecovery())
        wizard->setRecoveryLocation(location);
    emit navigateToNextPage();
}

// A switch calls this twice, once for the button going off and once for the one coming on. Picking
// the folder option gives (OriginalLocation, false), which greys the first description, and
// (DefineLocation, true), which enables the folder field. The two calls touch separate widgets, so
// their order does not matter.
void PageSelectRecoveryLocation::onRadioBtnToggled(int btnId, bool toggled)
{
    QString label;
    if (btnId == DefineLocation) {
        setDefineLocationEnabled(toggled);
        label = QStringLiteral("Define location");
    } else if (btnId == OriginalLocation) {
        m_lblOriginalLocationInfo->setEnabled(toggled);
        label = QStringLiteral("Original location");
    }
    // Only the button coming on is logged, so one switch makes one event; an id that matches
    // neither option leaves the label empty and logs nothing.
    if (toggled && !label.isEmpty())
        GuiUtils::logUsageEvent(trackingName(), label + QStringLiteral(" radio toggled on"));
}
