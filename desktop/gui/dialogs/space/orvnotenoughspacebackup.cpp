/*
 * Builds the backup panel in code and fills it with texts that depend on a size, a language and a
 * skin. Each of the three can change on its own, so the parts are stored separately: the
 * translated sentence, the colour template and the finished size text. The constructor creates all
 * widgets first, then applies the skin, the scale and the texts in that order. Later calls only
 * replace one part and rebuild the label that uses it. A click on Back is logged and passed on as
 * a signal; the panel closes nothing itself.
 */
#include "orvnotenoughspacebackup.h"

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
#include "gui/tooltips/tooltiplabel.h"
#include "gui/wizards/wizardtitle.h"

namespace {
// Context for the texts looked up through QCoreApplication::translate. The tr() calls below use
// the class name without "Class", so a text moved from one kind of call to the other is looked up
// under another context.
const char* const UI_CONTEXT = "OrvNotEnoughSpaceBackupClass";
} // namespace

OrvNotEnoughSpaceBackup::OrvNotEnoughSpaceBackup(QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvNotEnoughSpaceBackupClass"));
    resize(412, 382);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_vlContent->addWidget(m_wTitle);

    m_vlTitlesAndOptions = new QVBoxLayout();
    m_vlTitlesAndOptions->setObjectName(QStringLiteral("m_vlTitlesAndOptions"));
    m_vlTitlesAndOptions->setSpacing(0);
    m_vlTitlesAndOptions->setContentsMargins(40, 35, 100, 0);
    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    // The sentence has to wrap, since the margins leave it only part of the panel's width. Rich
    // text is needed for the coloured size.
    m_lblSubtitle->setWordWrap(true);
    m_lblSubtitle->setTextFormat(Qt::RichText);
    m_vlTitlesAndOptions->addWidget(m_lblSubtitle);
    m_subtitleGap = new QSpacerItem(20, 34, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlTitlesAndOptions->addItem(m_subtitleGap);
    m_lblWhatYouCanDo = new QLabel(this);
    m_lblWhatYouCanDo->setObjectName(QStringLiteral("m_lblWhatYouCanDo"));
    m_vlTitlesAndOptions->addWidget(m_lblWhatYouCanDo);

    m_glOptions = new QGridLayout();
    m_glOptions->setObjectName(QStringLiteral("m_glOptions"));
    m_glOptions->setHorizontalSpacing(5);
    m_glOptions->setVerticalSpacing(15);
    m_glOptions->setContentsMargins(0, 20, 0, 0);
    m_lblGoBackDot = new QLabel(QStringLiteral("\u2022"), this);
    m_lblGoBackDot->setObjectName(QStringLiteral("m_lblGoBackDot"));
    m_lblGoBackDot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblGoBackDot->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_glOptions->addWidget(m_lblGoBackDot, 0, 0);
    m_lblGoBack = new TooltipLabel(this);
    m_lblGoBack->setObjectName(QStringLiteral("m_lblGoBack"));
    m_lblGoBack->setMinimumSize(235, 0);
    // Equal minimum and maximum fix the width at 235 before scaling, so the text wraps there and
    // grows only in height.
    m_lblGoBack->setMaximumSize(235, QWIDGETSIZE_MAX);
    m_lblGoBack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_glOptions->addWidget(m_lblGoBack, 0, 1);
    // Takes the surplus width of the grid, so the bullet and its text stay together on the left.
    m_glOptions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_optionsGap = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_glOptions->addItem(m_optionsGap, 1, 1);
    m_wRequiredSpace = new RequiredSpaceWidget(this);
    m_wRequiredSpace->setObjectName(QStringLiteral("m_wRequiredSpace"));
    // Spans the bullet and text columns but not the stretching third one, so the bar ends where
    // the option text ends.
    m_glOptions->addWidget(m_wRequiredSpace, 2, 0, 1, 2);
    m_vlTitlesAndOptions->addLayout(m_glOptions);
    m_vlContent->addLayout(m_vlTitlesAndOptions);
    // Takes the spare height, which keeps the button row at the bottom of the panel.
    m_vlContent->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(10);
    m_hlButtons->setContentsMargins(0, 0, 0, 15);
    // This stretch and the equal one after the button centre it in the row.
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnBack = new OrvButton(this);
    m_btnBack->setObjectName(QStringLiteral("m_btnBack"));
    m_btnBack->setMinimumSize(0, 45);
    m_btnBack->setMaximumSize(QWIDGETSIZE_MAX, 45);
    m_hlButtons->addWidget(m_btnBack);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlButtons);
    m_lblWhatYouCanDo->setText(QCoreApplication::translate(UI_CONTEXT, "What Can You Do?"));

    m_btnBack->setButtonType(1);
    m_btnBack->setIcon(OrvButton::IconLeft, QStringLiteral(":/wizards/arrow_left_blue_15_15.svg"));
    // Mode 1 captions the required size as "File(s) Size:".
    m_wRequiredSpace->setMode(1);
    m_lblSubtitle->setFont(GuiUtils::createFont(14, true, false));
    m_lblWhatYouCanDo->setFont(GuiUtils::createFont(14, true, false));
    m_lblGoBackDot->setFont(GuiUtils::createFont(12, false, false));
    m_lblGoBack->setFont(GuiUtils::createFont(12, false, false));
    m_tooltipLabel = new QLabel();
    m_tooltipLabel->setObjectName(QStringLiteral("m_tooltipLabel"));
    m_tooltipLabel->setWordWrap(true);
    // setGoBackText passes the same -1 to infoIconTag when it adds the icon to the text.
    m_lblGoBack->setTooltipWidget(m_tooltipLabel, -1);
    // Has to run before the first setSpaceInfo: it fills m_sizeColorTemplate, and an empty
    // template would give an empty size text, which setSubtitle skips.
    applyColorScheme();

    // Without a UiScale the sizes set above stay as they are. The calls name no target size, so
    // margins, spacings and heights must be set before this block. Layouts whose margins or
    // spacing are 0 are left out, as there is nothing to scale.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_hlButtons);
        scale->scaleMargins(m_glOptions);
        scale->scaleMargins(m_vlTitlesAndOptions);
        scale->scaleHeight(m_btnBack);
        scale->scaleWidth(m_lblGoBack);
        scale->scaleSpacer(m_subtitleGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacer(m_optionsGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacing(m_hlButtons);
        scale->scaleSpacing(m_glOptions);
    }
    // Already scaled through GuiUtils, so it stands outside the block and also applies when there
    // is no UiScale.
    m_wTitle->setSpacing(GuiUtils::scaled(15));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvNotEnoughSpaceBackup::applyColorScheme);
    connect(m_btnBack, &OrvButton::clicked, this, &OrvNotEnoughSpaceBackup::onBtnBackClicked);
    // Comes last because it writes to the title, the button, the option label and the tooltip
    // label, all of which must exist by now.
    setPanelTexts();
}

OrvNotEnoughSpaceBackup::~OrvNotEnoughSpaceBackup()
{
    // The pop-up may hold it as its content; deleting it first takes it out of there.
    delete m_tooltipLabel;
}

void OrvNotEnoughSpaceBackup::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    // The template already holds the colour and has one placeholder left, which takes the size.
    // The size is escaped because it becomes part of rich text.
    m_requiredSizeText = m_sizeColorTemplate.arg(GuiUtils::sizeToString(requiredSpace).toHtmlEscaped());
    // Must follow the line above, since the subtitle is built from the stored size text.
    setSubtitle();
    m_wRequiredSpace->setSpaceInfo(availableSpace, requiredSpace);
}

// The space widget is not called here: it renews its own captions when Qt sends it a
// LanguageChange event.
void OrvNotEnoughSpaceBackup::retranslateUi()
{
    m_lblWhatYouCanDo->setText(QCoreApplication::translate(UI_CONTEXT, "What Can You Do?"));
    setPanelTexts();
}

void OrvNotEnoughSpaceBackup::setPanelTexts()
{
    m_wTitle->setTitle(tr("Oops! Not Enough Space..."));
    // Stored with its placeholder still open, so that a later setSpaceInfo can fill in a new size
    // without translating again.
    m_subtitleTemplate = tr("You have selected to backup %1 of data which exceeds your available space.");
    setSubtitle();
    m_btnBack->setText(tr("Back"));
    m_tooltipLabel->setText(GuiUtils::withLineHeight(
        tr("To delete files from your existing backups, close this dialogue window and go to the My Backups tab."), 125));
    setGoBackText();
}

// Joins the translated sentence and the coloured size. After a language change the sentence is new
// and the size text is kept; after new space information it is the other way round.
void OrvNotEnoughSpaceBackup::setSubtitle()
{
    // Before the first size information there is nothing to say.
    if (!m_requiredSizeText.isEmpty())
        m_lblSubtitle->setText(m_subtitleTemplate.arg(m_requiredSizeText));
}

// Builds the text from the start each time, so switching the hint on twice does not append it
// twice. With the hint off, the text holds no info icon.
void OrvNotEnoughSpaceBackup::setGoBackText()
{
    QString text = tr("You may click <b>Back</b> to deselect items to avoid exceeding your available space.");
    if (m_showDeleteHint)
        text += QLatin1Char(' ')
                + tr("Or Deleting%1 items previously backed up to create additional space.")
                      .arg(TooltipLabel::infoIconTag(-1));
    m_goBackText = text;
    m_lblGoBack->setText(text);
}

// Can be called at any time after construction, because the label is rewritten at once.
void OrvNotEnoughSpaceBackup::setShowDeleteHint(bool show)
{
    m_showDeleteHint = show;
    setGoBackText();
}

void OrvNotEnoughSpaceBackup::setBackButtonHidden(bool hidden)
{
    m_btnBack->setHidden(hidden);
}

void OrvNotEnoughSpaceBackup::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // Without a skin manager the colour is invalid, and the template below gets an empty colour
    // name.
    const QColor accent = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    // The size already shown keeps its colour until the next size information.
    m_sizeColorTemplate = QStringLiteral("<font color=\"%1\">%2</font>")
                              .arg(accent.isValid() ? accent.name() : QString(), QStringLiteral("%1"));
    GuiUtils::setCssClass(this, QStringLiteral("not_enough_space_backup_page"));
    // The casts give the list one element type; TooltipLabel and QLabel pointers side by side
    // would not deduce one.
    for (QWidget* label : {static_cast<QWidget*>(m_lblSubtitle), static_cast<QWidget*>(m_lblWhatYouCanDo),
                           static_cast<QWidget*>(m_lblGoBackDot), static_cast<QWidget*>(m_lblGoBack)})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnBack, QStringLiteral("unaccented_btn"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
}

void OrvNotEnoughSpaceBackup::onBtnBackClicked()
{
    GuiUtils::logUsageEvent(m_trackingCategory, QStringLiteral("Back button clicked"));
    emit btnBackClicked();
}
