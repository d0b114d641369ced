/*
 * Builds a page that shows the size of a full recovery and its estimated time, with one button to
 * proceed and one to decline. The constructor lays out a title, a grid of labels and a button row
 * at their base sizes, scales them if a UI scale exists, then fills in the fixed texts and style
 * classes before connecting any signal. The two figures come in through setRecoveryDetails() or
 * setRecoverySizeOnly(), which format them with the language manager. Each button logs a usage
 * event and then emits a move to the next or the previous page.
 */
#include "gui/wizards/pagerecoverydetails.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/wizardtitle.h"
#include "startup/pageid.h"

namespace {
// Translation context of the texts looked up through QCoreApplication::translate(). tr() uses the
// class name, PageRecoveryDetails, instead, so a text moved from one call to the other needs an
// entry under the other context or it shows untranslated.
const char* const UI_CONTEXT = "PageRecoveryDetailsClass";

// The name becomes the object name, by which style sheets and findChild() can reach the label.
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(GuiUtils::createFont(pixelSize, bold, false));
    return label;
}
} // namespace

PageRecoveryDetails::PageRecoveryDetails(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageRecoveryDetailsClass"));
    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_vlContent->addWidget(m_wTitle);

    // Even rows hold content and odd rows the gaps: 0 subtitle, 2 icons, 4 captions, 6 values, 8
    // explanation. The size uses columns 0 and 1, the time columns 3 and 4, and column 2 keeps
    // them apart.
    m_mainLayout = new QGridLayout();
    m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(40, 36, 70, 0);
    m_lblSubtitle = makeLabel(this, "m_lblSubtitle", 14, true);
    m_mainLayout->addWidget(m_lblSubtitle, 0, 0, 1, 5);
    m_lblRecoverySizeIcon = makeLabel(this, "m_lblRecoverySizeIcon", 12, false);
    m_lblRecoverySizeIcon->setFixedSize(60, 60);
    m_mainLayout->addWidget(m_lblRecoverySizeIcon, 2, 0);
    m_lblEstimatedTimeIcon = makeLabel(this, "m_lblEstimatedTimeIcon", 12, false);
    m_lblEstimatedTimeIcon->setFixedSize(26, 60);
    m_mainLayout->addWidget(m_lblEstimatedTimeIcon, 2, 3);
    const Qt::Alignment leftBottom = Qt::AlignLeft | Qt::AlignBottom;
    m_lblAboutToRecover = makeLabel(this, "m_lblAboutToRecover", 12, false);
    m_mainLayout->addWidget(m_lblAboutToRecover, 4, 0, 1, 2, leftBottom);
    m_lblEstimatedTimeExplain = makeLabel(this, "m_lblEstimatedTimeExplain", 12, false);
    m_lblEstimatedTimeExplain->setWordWrap(true);
    m_mainLayout->addWidget(m_lblEstimatedTimeExplain, 4, 3, 1, 2, leftBottom);
    m_lblRecoverySizeValue = makeLabel(this, "m_lblRecoverySizeValue", 17, true);
    m_mainLayout->addWidget(m_lblRecoverySizeValue, 6, 0, 1, 2, leftBottom);
    m_lblEstimatedTimeValue = makeLabel(this, "m_lblEstimatedTimeValue", 17, true);
    m_mainLayout->addWidget(m_lblEstimatedTimeValue, 6, 3, 1, 2, leftBottom);
    m_lblRecoveryExplained = makeLabel(this, "m_lblRecoveryExplained", 12, false);
    m_lblRecoveryExplained->setWordWrap(true);
    m_mainLayout->addWidget(m_lblRecoveryExplained, 8, 0, 1, 5);
    QList<QSpacerItem*> spacers;
    for (int row : {1, 3, 5, 7, 9}) {
        // Rows 1 to 7 get a fixed gap of 15; row 9 expands and takes the spare height, which keeps
        // the content at the top. The spacers are collected in a list so that they can be scaled
        // below.
        auto* spacer = new QSpacerItem(20, row == 9 ? 20 : 15, QSizePolicy::Minimum,
                                       row == 9 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        spacers.append(spacer);
        m_mainLayout->addItem(spacer, row, 0);
    }
    auto* columnGap = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_mainLayout->addItem(columnGap, 2, 2);
    // Equal stretch gives the size half and the time half the same share of spare width.
    m_mainLayout->setColumnStretch(1, 1);
    m_mainLayout->setColumnStretch(4, 1);
    m_vlContent->addLayout(m_mainLayout, 1);

    m_hlButtonsLayout = new QHBoxLayout();
    m_hlButtonsLayout->setSpacing(10);
    m_hlButtonsLayout->setContentsMargins(0, 0, 0, 15);
    m_hlButtonsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnProceed = new OrvButton(this);
    m_btnProceed->setObjectName(QStringLiteral("m_btnProceed"));
    m_btnProceed->setFixedHeight(30);
    m_btnProceed->setButtonType(2);
    m_hlButtonsLayout->addWidget(m_btnProceed);
    m_btnNoRestoreSelectively = new OrvButton(this);
    m_btnNoRestoreSelectively->setObjectName(QStringLiteral("m_btnNoRestoreSelectively"));
    m_btnNoRestoreSelectively->setFixedHeight(30);
    m_btnNoRestoreSelectively->setButtonType(1);
    m_btnNoRestoreSelectively->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/arrow_left_15_15.svg"));
    m_hlButtonsLayout->addWidget(m_btnNoRestoreSelectively);
    m_hlButtonsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlButtonsLayout);

    // The pixmaps are rendered at these sizes, which start out equal to the labels' fixed sizes.
    // Both must pass through the same scale, or the icons no longer fit their labels.
    QSize sizeIcon(60, 60);
    QSize timeIcon(26, 60);
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_mainLayout);
        scale->scaleSize(m_lblRecoverySizeIcon);
        scale->scaleSize(m_lblEstimatedTimeIcon);
        scale->scaleHeight(m_btnProceed);
        scale->scaleHeight(m_btnNoRestoreSelectively);
        scale->scaleSpacing(m_hlButtonsLayout);
        scale->scaleMargins(m_hlButtonsLayout);
        // Each spacer passes its own vertical policy back in, so the one in row 9 still expands
        // after scaling.
        for (QSpacerItem* spacer : spacers)
            scale->scaleSpacer(spacer, QSizePolicy::Minimum, spacer->sizePolicy().verticalPolicy());
        sizeIcon = scale->scale(sizeIcon);
        timeIcon = scale->scale(timeIcon);
    }
    m_lblRecoverySizeIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/wizards/recovery_size_60_60.svg"), sizeIcon));
    m_lblEstimatedTimeIcon->setPixmap(
        GuiUtils::svgToPixmap(QStringLiteral(":/wizards/estimate_time_26_60_.svg"), timeIcon));

    // Must follow the creation of the labels and buttons, since both calls write to them without
    // null checks.
    retranslate();
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageRecoveryDetails::applyColorScheme);
    connect(m_btnProceed, &OrvButton::clicked, this, &PageRecoveryDetails::onBtnProceedClicked);
    connect(m_btnNoRestoreSelectively, &OrvButton::clicked, this, &PageRecoveryDetails::onBtnNoRestoreSelectivelyClicked);
}

int PageRecoveryDetails::pageId() const
{
    return PageId::RecoveryDetails;
}

void PageRecoveryDetails::retranslate()
{
    // The two value labels are left out: their text is written only by setRecoverySizeOnly() and
    // setRecoveryDetails().
    m_lblSubtitle->setText(QCoreApplication::translate(UI_CONTEXT, "Proceed With the Recovery Wizard?"));
    m_lblAboutToRecover->setText(QCoreApplication::translate(UI_CONTEXT, "You are about to recover:"));
    m_lblEstimatedTimeExplain->setText(
        QCoreApplication::translate(UI_CONTEXT, "We estimate this process will take approximately:"));
    m_lblRecoveryExplained->setText(QCoreApplication::translate(
        UI_CONTEXT, "You may continue to use your computer during the recovery process, although you may experience "
                    "slower internet speed and/or slower system speed while the recovery process is running."));
    m_btnProceed->setText(QCoreApplication::translate(UI_CONTEXT, "Proceed With Full Recovery"));
    m_btnNoRestoreSelectively->setText(QCoreApplication::translate(UI_CONTEXT, "No, I Want to Restore Selectively"));
    m_wTitle->setTitle(tr("Recovery Details"));
}

void PageRecoveryDetails::setRecoveryDetails(quint64 totalSize, quint64 estimatedSeconds)
{
    // Comes first because it also writes "Unknown" as the time, which the lines below replace.
    // Without a language manager the time stays "Unknown" and the size label keeps its earlier
    // text.
    setRecoverySizeOnly(totalSize);
    if (const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        m_lblEstimatedTimeValue->setText(language->durationToString(qint64(estimatedSeconds)));
}

void PageRecoveryDetails::setRecoverySizeOnly(quint64 totalSize)
{
    if (const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        m_lblRecoverySizeValue->setText(language->sizeToString(totalSize, false));
    // Overwrites the time of an earlier estimate, so that a new size does not stand beside an old
    // time.
    m_lblEstimatedTimeValue->setText(tr("Unknown"));
}

// Runs once from the constructor and again at each skinChanged, so whatever is added here must be
// repeatable.
void PageRecoveryDetails::applyColorScheme()
{
    m_wTitle->setTitleCssClass(QStringLiteral("orv_lighter_red"));
    for (QLabel* label : {m_lblSubtitle, m_lblAboutToRecover, m_lblEstimatedTimeExplain, m_lblRecoveryExplained})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblRecoverySizeValue, QStringLiteral("orv_lighter_red"));
    GuiUtils::setCssClass(m_lblEstimatedTimeValue, QStringLiteral("orv_lighter_red"));
    GuiUtils::setCssClass(m_btnProceed, QStringLiteral("accented_red_btn"));
    GuiUtils::setCssClass(m_btnNoRestoreSelectively, QStringLiteral("accented_btn"));
}

void PageRecoveryDetails::onBtnNoRestoreSelectivelyClicked()
{
    // Logged before the signal, because directly connected slots run inside the emit and may
    // already leave this page.
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("No, I want to restore selectively clicked"));
    emit navigateToPrevPage();
}

void PageRecoveryDetails::onBtnProceedClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Proceed button clicked"));
    emit navigateToNextPage();
}
