/*
 * Builds the restore panel: a warning with an icon, the comparison of free and required space, an
 * explanation and two buttons. Its own texts are fixed, so they are all set in one place, which
 * serves both construction and a change of language. Figures and drive name go straight to the
 * embedded space widget, and nothing of them is kept here. Each button click is logged under the
 * host's category and then emitted as a signal, and the host decides what follows.
 */
#include "orvnotenoughspacerestore.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/dialogs/space/requiredspacewidget.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/wizardtitle.h"

namespace {
// Context of the label and button texts. The title goes through tr() instead and is therefore
// looked up under the plain class name.
const char* const UI_CONTEXT = "OrvNotEnoughSpaceRestoreClass";

// Equal minimum and maximum heights fix the button at 30 before scaling, while its width stays
// free to follow the text. The parent owns the button.
OrvButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(0, 30);
    button->setMaximumSize(QWIDGETSIZE_MAX, 30);
    return button;
}
} // namespace

OrvNotEnoughSpaceRestore::OrvNotEnoughSpaceRestore(QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvNotEnoughSpaceRestoreClass"));
    resize(384, 336);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_vlContent->addWidget(m_wTitle);

    m_glInfo = new QGridLayout();
    m_glInfo->setObjectName(QStringLiteral("m_glInfo"));
    m_glInfo->setHorizontalSpacing(30);
    m_glInfo->setVerticalSpacing(0);
    m_glInfo->setContentsMargins(40, 30, 40, 80);
    m_lblNotEnoughSpaceIcon = new QLabel(this);
    m_lblNotEnoughSpaceIcon->setObjectName(QStringLiteral("m_lblNotEnoughSpaceIcon"));
    m_lblNotEnoughSpaceIcon->setFixedSize(60, 60);
    m_lblNotEnoughSpaceIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_glInfo->addWidget(m_lblNotEnoughSpaceIcon, 0, 0);
    m_lblNotEnoughSpaceText = new QLabel(this);
    m_lblNotEnoughSpaceText->setObjectName(QStringLiteral("m_lblNotEnoughSpaceText"));
    m_lblNotEnoughSpaceText->setWordWrap(true);
    // Aligned to the bottom of the row, so a text lower than the icon ends level with the icon's
    // lower edge.
    m_glInfo->addWidget(m_lblNotEnoughSpaceText, 0, 1, Qt::AlignBottom);
    // The two gaps give way before the texts do where the host is lower than the panel's sizes
    // (the recovery wizard's page); with room they keep their heights.
    m_iconGap = new QSpacerItem(20, 55, QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_glInfo->addItem(m_iconGap, 1, 0, 1, 2);
    m_wRequiredSpace = new RequiredSpaceWidget(this);
    m_wRequiredSpace->setObjectName(QStringLiteral("m_wRequiredSpace"));
    m_glInfo->addWidget(m_wRequiredSpace, 2, 0, 1, 2);
    // Together with the 55 of the gap above, up to 55 + 42 = 97 pixels before scaling can be given
    // up, since a spacer with the Maximum policy may shrink to nothing.
    m_infoGap = new QSpacerItem(0, 42, QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_glInfo->addItem(m_infoGap, 3, 0);
    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("m_lblInfo"));
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_glInfo->addWidget(m_lblInfo, 4, 0, 1, 2);
    m_vlContent->addLayout(m_glInfo);

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(10);
    m_hlButtons->setContentsMargins(0, 0, 0, 15);
    // The stretches at both ends keep the two buttons together in the middle of the row.
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnEditRestore = makeButton(this, "m_btnEditRestore");
    m_hlButtons->addWidget(m_btnEditRestore);
    m_btnRetry = makeButton(this, "m_btnRetry");
    m_hlButtons->addWidget(m_btnRetry);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlButtons);
    // Writes to the title, both labels and both buttons, so it can only run once all of them have
    // been created.
    retranslateUi();

    m_btnEditRestore->setButtonType(2);
    m_btnRetry->setButtonType(1);
    m_btnRetry->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    // Mode 0 captions the required size as "Required Space:", where the backup panel uses the file
    // size caption.
    m_wRequiredSpace->setMode(0);
    m_lblNotEnoughSpaceIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/wizards/no_space_60_60.svg")));
    m_lblNotEnoughSpaceText->setFont(GuiUtils::createFont(14, true, false));
    m_lblInfo->setFont(GuiUtils::createFont(12, false, false));
    applyColorScheme();

    // Runs after all base sizes are set, because the calls name only the item to scale. Without a
    // UiScale the base sizes remain.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_lblNotEnoughSpaceIcon);
        scale->scaleHeight(m_btnEditRestore);
        scale->scaleHeight(m_btnRetry);
        scale->scaleMargins(m_glInfo);
        scale->scaleMargins(m_hlButtons);
        // Maximum is passed again for both gaps so that they can still shrink after scaling; with
        // Fixed, as in the backup panel, they would hold their height and squeeze the texts in a
        // low host.
        scale->scaleSpacer(m_iconGap, QSizePolicy::Fixed, QSizePolicy::Maximum);
        scale->scaleSpacer(m_infoGap, QSizePolicy::Fixed, QSizePolicy::Maximum);
        scale->scaleSpacing(m_glInfo);
        scale->scaleSpacing(m_hlButtons);
    }

    // The connection ends by itself when the panel or the skin manager is destroyed, so no
    // destructor has to undo it.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvNotEnoughSpaceRestore::applyColorScheme);
    connect(m_btnEditRestore, &OrvButton::clicked, this, &OrvNotEnoughSpaceRestore::onBtnEditRestoreClicked);
    connect(m_btnRetry, &OrvButton::clicked, this, &OrvNotEnoughSpaceRestore::onBtnRetryClicked);
}

// Figures that fit, for example 10 free and 8 required, are ignored by the space widget. The
// warning texts do not depend on the figures, so the host has to decide whether the panel is shown
// at all.
void OrvNotEnoughSpaceRestore::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_wRequiredSpace->setSpaceInfo(availableSpace, requiredSpace);
}

// Independent of setSpaceInfo: the name changes only the caption, so the two can be called in
// either order.
void OrvNotEnoughSpaceRestore::setDriveName(const QString& driveName)
{
    m_wRequiredSpace->setDriveName(driveName);
}

// Covers the panel's own texts only. The captions in the space widget follow the LanguageChange
// event that Qt sends to that widget.
void OrvNotEnoughSpaceRestore::retranslateUi()
{
    m_lblNotEnoughSpaceText->setText(QCoreApplication::translate(
        UI_CONTEXT, "You do not have enough free hard disk space to restore all of the selected files."));
    m_lblInfo->setText(QCoreApplication::translate(UI_CONTEXT, "If you wish to restore the selected files, you will "
                                                               "need to free up additional disk space and click "
                                                               "\"Try Again.\""));
    m_btnEditRestore->setText(QCoreApplication::translate(UI_CONTEXT, "Cancel"));
    m_btnRetry->setText(QCoreApplication::translate(UI_CONTEXT, "Try Again"));
    m_wTitle->setTitle(tr("Not Enough Hard Disk Space..."));
}

// Runs once during construction and again on each skin change. It reads no colour from the skin
// and stores nothing, so repeating it only assigns the same classes again.
void OrvNotEnoughSpaceRestore::applyColorScheme()
{
    m_wTitle->setTitleCssClass(QStringLiteral("orv_lighter_red"));
    GuiUtils::setCssClass(m_lblInfo, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblNotEnoughSpaceText, QStringLiteral("orv_lighter_red"));
    GuiUtils::setCssClass(m_btnEditRestore, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnRetry, QStringLiteral("accented_btn"));
}

// Reached by the button that reads "Cancel". The dialog content turns the signal into a rejection.
void OrvNotEnoughSpaceRestore::onBtnEditRestoreClicked()
{
    GuiUtils::logUsageEvent(m_trackingCategory, QStringLiteral("Edit restore button clicked"));
    emit btnEditRestoreClicked();
}

// The panel does not measure the disk again. Whoever receives the signal has to repeat the check
// and, if space is still short, pass the new figures to setSpaceInfo.
void OrvNotEnoughSpaceRestore::onBtnRetryClicked()
{
    GuiUtils::logUsageEvent(m_trackingCategory, QStringLiteral("Retry button clicked"));
    emit btnRetryClicked();
}
