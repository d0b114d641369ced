/*
 * Builds the warning page in the constructor, from a red area holding title, picture and two texts
 * and from a row of two buttons beneath it. The constructor makes everything in unscaled pixels
 * and then passes it once through the UI scale, if there is one. Texts come from retranslate and
 * colours from applyColorScheme; the constructor runs both after the widgets exist, and a skin
 * change runs the colours again. The page decides nothing itself: each button logs a usage event
 * and emits a navigation signal of the page.
 */
#include "gui/wizards/pagewarning.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/wizardtitle.h"
#include "startup/pageid.h"

namespace {
// Translation context of the two button texts. The other texts go through tr(), whose context is
// the class name, so a text moved from one call to the other loses its translation.
const char* const UI_CONTEXT = "PageWarningClass";
// Unscaled size, used both for the label and for the picture drawn in it. The constructor scales
// the two separately, and they have to stay equal.
const QSize PICTURE_SIZE(315, 60);

// Wrapped white-on-red text block; it stays empty until retranslate fills it.
QLabel* makeText(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(13, true, false));
    return label;
}

// The height of 30 is unscaled, so a button made here also needs a scaleHeight call in the
// constructor's scaling block.
OrvButton* makeButton(QWidget* parent, const char* name, int type)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(30);
    button->setButtonType(type);
    return button;
}
} // namespace

PageWarning::PageWarning(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageWarningClass"));

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_wRedContainer = new QWidget(this);
    m_wRedContainer->setObjectName(QStringLiteral("m_wRedContainer"));
    // Lets the style sheet paint this widget's background, which is where the red class from
    // applyColorScheme shows.
    m_wRedContainer->setAttribute(Qt::WA_StyledBackground);
    m_vlRedContainer = new QVBoxLayout(m_wRedContainer);
    m_vlRedContainer->setObjectName(QStringLiteral("m_vlRedContainer"));
    m_vlRedContainer->setSpacing(0);
    m_vlRedContainer->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(m_wRedContainer);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_vlRedContainer->addWidget(m_wTitle);

    // Created without a parent because addLayout below hands it to the red container's layout,
    // which then owns it.
    m_vlInfo = new QVBoxLayout();
    m_vlInfo->setObjectName(QStringLiteral("m_vlInfo"));
    m_vlInfo->setSpacing(0);
    m_vlInfo->setContentsMargins(40, 34, 40, 0);
    m_lblIcons = new QLabel(m_wRedContainer);
    m_lblIcons->setObjectName(QStringLiteral("m_lblIcons"));
    m_lblIcons->setFixedSize(PICTURE_SIZE);
    m_vlInfo->addWidget(m_lblIcons, 0, Qt::AlignHCenter);
    // The layout owns the spacers. The local pointers are kept only so that the scaling block can
    // resize them.
    auto* spacerPicture = new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlInfo->addItem(spacerPicture);
    m_lblDetails = makeText(m_wRedContainer, "m_lblDetails");
    m_vlInfo->addWidget(m_lblDetails);
    auto* spacerTexts = new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlInfo->addItem(spacerTexts);
    m_lblInfo = makeText(m_wRedContainer, "m_lblInfo");
    m_vlInfo->addWidget(m_lblInfo);
    // Takes up the spare height, so picture and texts stay together at the top of the red area.
    auto* spacerBottom = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_vlInfo->addItem(spacerBottom);
    m_vlRedContainer->addLayout(m_vlInfo);
    // With stretch 1 the red area gets the extra height of the page, while the button row keeps
    // its own.
    m_vlContent->addWidget(m_wRedContainer, 1);

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(10);
    m_hlButtons->setContentsMargins(0, 20, 0, 15);
    // This spacer and its twin after the buttons share the spare width equally, which centres the
    // pair.
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnBack = makeButton(this, "m_btnBack", 1);
    m_btnBack->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/arrow_left_15_15.svg"));
    m_hlButtons->addWidget(m_btnBack);
    m_btnLostAllData = makeButton(this, "m_btnLostAllData", 2);
    m_hlButtons->addWidget(m_btnLostAllData);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlButtons);

    m_wTitle->setTitleFont(GuiUtils::createFont(26, false, false));
    int topSpacing = 13;
    QSize pictureSize = PICTURE_SIZE;
    // Without a UI scale the page keeps the plain values: a top spacing of 13 and a picture of 315
    // by 60. Any new fixed size above needs its own line in this block.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_vlInfo);
        scale->scaleSpacing(m_hlButtons);
        scale->scaleMargins(m_hlButtons);
        scale->scaleSize(m_lblIcons);
        scale->scaleHeight(m_btnBack);
        scale->scaleHeight(m_btnLostAllData);
        // The policies repeat those given when each spacer was created; change them in both
        // places, or the spacer behaves differently once a scale exists.
        scale->scaleSpacer(spacerPicture, QSizePolicy::Minimum, QSizePolicy::Fixed);
        scale->scaleSpacer(spacerTexts, QSizePolicy::Minimum, QSizePolicy::Fixed);
        scale->scaleSpacer(spacerBottom, QSizePolicy::Minimum, QSizePolicy::Expanding);
        topSpacing = scale->scale(topSpacing);
        pictureSize = scale->scale(pictureSize);
    }
    m_wTitle->setTopSpacing(topSpacing);
    // Rendered from the SVG at the scaled size, so the picture fills the label scaled above
    // without stretching a bitmap.
    m_lblIcons->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/wizards/warning_145_80.svg"), pictureSize));

    // The signal connected below reports only later changes, so the current skin has to be applied
    // here once.
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageWarning::applyColorScheme);
    connect(m_btnBack, &OrvButton::clicked, this, &PageWarning::onBtnBackClicked);
    connect(m_btnLostAllData, &OrvButton::clicked, this, &PageWarning::onBtnLostAllDataClicked);
    retranslate();
}

int PageWarning::pageId() const
{
    return PageId::Warning;
}

// Replaces every text on the page, so it can run again after a language change.
void PageWarning::retranslate()
{
    m_btnBack->setText(QCoreApplication::translate(UI_CONTEXT, "Back"));
    m_btnLostAllData->setText(QCoreApplication::translate(UI_CONTEXT, "I Understand, Proceed With Disaster Recovery"));
    m_wTitle->setTitle(tr("WARNING!"));
    m_lblDetails->setText(
        tr("Orvane Disaster Recovery is designed only for cases where you have suffered a complete loss of ALL data "
           "from a device. For example, this function can be used to restore all of your Orvane backed up data to a "
           "new device if an existing device experiences a complete malfunction."));
    m_lblInfo->setText(
        tr("The Orvane Disaster Recovery feature can be extremely beneficial, but should only be used in cases where "
           "you need to restore ALL of your data to a device. The Orvane Disaster Recovery Process may slow down your "
           "Internet speed, consume all of your hard drive space and/or severely impact system performance for many "
           "hours or longer."));
}

void PageWarning::applyColorScheme()
{
    GuiUtils::setCssClass(m_wRedContainer, QStringLiteral("bg_lighter_red"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_lblDetails, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_lblInfo, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_btnBack, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnLostAllData, QStringLiteral("accented_red_btn"));
}

void PageWarning::onBtnBackClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Back button clicked"));
    emit navigateToPrevPage();
}

void PageWarning::onBtnLostAllDataClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Lost All Data button clicked"));
    emit navigateToNextPage();
}
