/*
 * Builds the camera import prompt in code: a picture, two lines of text, two check boxes and a row
 * of buttons. The constructor sets unscaled pixel sizes first, then fonts, icons and style
 * classes, then scales the result, and makes the connections last. "Start Import" and "Cancel" are
 * forwarded as the accepted and rejected signals of IDlgContent, while check box changes and
 * "Never for this device" are logged as usage events. A skin change runs applyColorScheme() again,
 * and retranslateUi() refills the translated texts.
 */
#include "dlgautoimportcontent.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
const char* const TRACKING_CATEGORY = "DlgAutoImportContent";
// Ids under which the check boxes join the button group. idToggled hands the same ids back, which
// is how onImportOptionToggled() tells the boxes apart.
enum ImportOption { ImportPhotos = 0, ImportVideos = 1 };

// The height is the unscaled one; the constructor scales it later together with the other sizes.
// The text may be empty when retranslateUi() is to supply it.
OrvButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(30);
    button->setText(text);
    return button;
}
} // namespace

DlgAutoImportContent::DlgAutoImportContent(QWidget* parent) : IDlgContent(parent)
{
    m_importOptions = new QButtonGroup(this);

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DlgAutoImportContentClass"));
    setFixedSize(560, 420);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(10);
    m_vlContent->setContentsMargins(0, 13, 0, 0);

    m_lblHeaderPicture = new QLabel(this);
    m_lblHeaderPicture->setObjectName(QStringLiteral("m_lblHeaderPicture"));
    m_lblHeaderPicture->setFixedSize(480, 200);
    m_vlContent->addWidget(m_lblHeaderPicture, 0, Qt::AlignHCenter);
    // Kept in a variable because the spacer is scaled by pointer further down; the layout owns it
    // once it is added.
    auto* gap = new QSpacerItem(20, 22, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(gap);

    m_lblHeader = new QLabel(QStringLiteral("Add your Photos & Videos to Orvane!"), this);
    m_lblHeader->setObjectName(QStringLiteral("m_lblHeader"));
    m_vlContent->addWidget(m_lblHeader, 0, Qt::AlignHCenter);
    m_lblSubHeader = new QLabel(
        QStringLiteral("View and share your photos and videos from your computer or smartphone."), this);
    m_lblSubHeader->setObjectName(QStringLiteral("m_lblSubHeader"));
    m_vlContent->addWidget(m_lblSubHeader, 0, Qt::AlignHCenter);

    m_glCheckboxes = new QGridLayout();
    m_glCheckboxes->setObjectName(QStringLiteral("m_glCheckboxes"));
    m_glCheckboxes->setHorizontalSpacing(0);
    m_glCheckboxes->setVerticalSpacing(6);
    // Only the top and bottom margins are replaced. The left and right ones keep the values the
    // layout had, so they have to be read before the call that sets all four.
    const QMargins gridDefaults = m_glCheckboxes->contentsMargins();
    m_glCheckboxes->setContentsMargins(gridDefaults.left(), 8, gridDefaults.right(), 15);
    // The expanding spacers in columns 0 and 2 share the spare width and so centre column 1. Grid
    // columns span all rows, so the second check box in row 1 is centred without spacers of its
    // own.
    m_glCheckboxes->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_chbImportPhotos = new QCheckBox(this);
    m_chbImportPhotos->setObjectName(QStringLiteral("m_chbImportPhotos"));
    // Both boxes are checked before idToggled is connected, so their initial state is not logged
    // as a user's choice.
    m_chbImportPhotos->setChecked(true);
    m_glCheckboxes->addWidget(m_chbImportPhotos, 0, 1);
    m_glCheckboxes->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_chbImportVideos = new QCheckBox(this);
    m_chbImportVideos->setObjectName(QStringLiteral("m_chbImportVideos"));
    m_chbImportVideos->setChecked(true);
    m_glCheckboxes->addWidget(m_chbImportVideos, 1, 1);
    m_vlContent->addLayout(m_glCheckboxes);

    m_hlActionButtons = new QHBoxLayout();
    m_hlActionButtons->setObjectName(QStringLiteral("m_hlActionButtons"));
    m_btnNever = makeButton(this, "m_btnNever", QStringLiteral("Never for this device"));
    m_btnNever->setSizePolicy(QSizePolicy::Preferred, m_btnNever->sizePolicy().verticalPolicy());
    m_hlActionButtons->addWidget(m_btnNever);
    // Takes up the spare width, which keeps "Never for this device" at the left edge and the other
    // two buttons together at the right.
    m_hlActionButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnCancel = makeButton(this, "m_btnCancel", QString());
    m_hlActionButtons->addWidget(m_btnCancel);
    m_btnStartImport = makeButton(this, "m_btnStartImport", QStringLiteral("Start Import"));
    m_hlActionButtons->addWidget(m_btnStartImport);
    m_vlContent->addLayout(m_hlActionButtons);

    // A QButtonGroup is exclusive by default. This must come before the boxes are added, since an
    // exclusive group would uncheck one of the two checked boxes and let just one be chosen from
    // then on.
    m_importOptions->setExclusive(false);
    m_importOptions->addButton(m_chbImportPhotos, ImportPhotos);
    m_importOptions->addButton(m_chbImportVideos, ImportVideos);
    m_lblHeaderPicture->setPixmap(QPixmap(QStringLiteral(":/dialogs/auto_import_480_200.png")));
    // Lets the picture fill the label even after the label has been scaled: at a factor of 1.5 the
    // 480 x 200 label becomes 720 x 300 and the pixmap is stretched to match.
    m_lblHeaderPicture->setScaledContents(true);
    m_btnNever->setButtonType(2);
    m_btnCancel->setButtonType(1);
    m_btnCancel->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/x_blue_15_15.svg"));
    m_btnStartImport->setButtonType(1);
    m_btnStartImport->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/arrow_up_white_15_15.svg"));
    m_lblHeader->setFont(GuiUtils::createFont(30, false, false));
    m_lblSubHeader->setFont(GuiUtils::createFont(14, false, false));
    m_chbImportPhotos->setFont(GuiUtils::createFont(13, false, false));
    m_chbImportVideos->setFont(GuiUtils::createFont(13, false, false));
    // Needed once by hand, because skinChanged reports later changes only.
    applyColorScheme();

    // Runs after all the unscaled sizes, margins and spacings are set, since it works on the
    // values found in the widgets and layouts. A fixed size set below this block would stay
    // unscaled. Without a UiScale the dialog keeps its unscaled measures.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleSize(m_lblHeaderPicture);
        for (OrvButton* button : {m_btnNever, m_btnCancel, m_btnStartImport})
            scale->scaleHeight(button);
        scale->scaleMargins(m_vlContent);
        scale->scaleMargins(m_glCheckboxes);
        scale->scaleSpacer(gap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacing(m_vlContent);
        scale->scaleSpacing(m_glCheckboxes);
        scale->scaleSpacing(m_hlActionButtons);
    }

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgAutoImportContent::applyColorScheme);
    connect(m_importOptions, &QButtonGroup::idToggled, this,
            &DlgAutoImportContent::onImportOptionToggled);
    connect(m_btnNever, &OrvButton::clicked, this, &DlgAutoImportContent::onBtnNeverClicked);
    // Signal to signal: this widget closes nothing itself and leaves the reaction to whoever
    // listens to the content.
    connect(m_btnCancel, &OrvButton::clicked, this, &IDlgContent::rejected);
    connect(m_btnStartImport, &OrvButton::clicked, this, &IDlgContent::accepted);
    retranslateUi();
}

void DlgAutoImportContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblHeader, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblSubHeader, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_chbImportPhotos, QStringLiteral("orv_checkbox orv_text"));
    GuiUtils::setCssClass(m_chbImportVideos, QStringLiteral("orv_checkbox orv_text"));
    GuiUtils::setCssClass(m_btnNever, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnCancel, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnStartImport, QStringLiteral("accented_btn"));
}

// Builds the logged action from the id and the new state: unticking the videos box arrives as id 1
// with checked false and is logged as "Import videos unchecked". An id outside ImportOption is
// dropped without a log entry.
void DlgAutoImportContent::onImportOptionToggled(int id, bool checked)
{
    QString action;
    if (id == ImportPhotos)
        action = QStringLiteral("Import photos");
    else if (id == ImportVideos)
        action = QStringLiteral("Import videos");
    else
        return;
    action += checked ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
    GuiUtils::logUsageEvent(QString::fromLatin1(TRACKING_CATEGORY), action);
}

void DlgAutoImportContent::onBtnNeverClicked()
{
    GuiUtils::logUsageEvent(QString::fromLatin1(TRACKING_CATEGORY), QStringLiteral("Never button clicked"));
}

// Can be run again at any time after construction, as it only replaces texts; the first call comes
// at the end of the constructor, when the widgets it touches exist.
void DlgAutoImportContent::retranslateUi()
{
    // No part of the system names the connected device, so the texts speak of "this device".
    m_chbImportPhotos->setText(tr("Automatically import photos when this device is connected"));
    m_chbImportVideos->setText(tr("Automatically import videos when this device is connected"));
    m_btnCancel->setText(tr("Cancel"));
}
