#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfilescontent.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/dialogs/flatconflictingfiles/flatconflictingfilesdelegate.h"
#include "gui/dialogs/flatconflictingfiles/flatconflictingfilesmodel.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvbuttonwidgetgroup.h"
#include "gui/skin/uiscale.h"

namespace {
const QString TRACKING_CATEGORY = QStringLiteral("DlgFlatConflictingFilesContent");

QLabel* makeTitleLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(14, false, false));
    return label;
}
} // namespace

DlgFlatConflictingFilesContent::DlgFlatConflictingFilesContent(QWidget* parent)
    : ConflictingFilesContentBase(new FlatConflictingFilesModel, new FlatConflictingFilesDelegate, parent)
{
    setObjectName(QStringLiteral("DlgFlatConflictingFilesContentClass"));
    setFixedWidth(GuiUtils::scaled(500));
    setMinimumHeight(0);
    setFrameShape(QFrame::NoFrame);

    m_wTitle = new QWidget(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setAttribute(Qt::WA_StyledBackground);
    m_glTitle = new QGridLayout(m_wTitle);
    m_glTitle->setObjectName(QStringLiteral("m_glTitle"));
    m_glTitle->setHorizontalSpacing(30);
    m_glTitle->setVerticalSpacing(10);
    m_glTitle->setContentsMargins(30, 25, 30, 25);
    m_lblIcon = new QLabel(m_wTitle);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setFixedSize(42, 42);
    m_glTitle->addWidget(m_lblIcon, 0, 0, 2, 1, Qt::AlignTop);
    m_lblTitle = makeTitleLabel(m_wTitle, "m_lblTitle");
    m_glTitle->addWidget(m_lblTitle, 0, 1);
    m_lblSubTitle = makeTitleLabel(m_wTitle, "m_lblSubTitle");
    m_glTitle->addWidget(m_lblSubTitle, 1, 1);
    m_vlContent->addWidget(m_wTitle);
    auto* titleGap = new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(titleGap);

    m_lblDesc = new QLabel(this);
    m_lblDesc->setObjectName(QStringLiteral("m_lblDesc"));
    m_lblDesc->setAlignment(Qt::AlignCenter);
    m_lblDesc->setFont(GuiUtils::createFont(13, true, false));
    m_vlContent->addWidget(m_lblDesc);

    m_optionButtons = new OrvButtonWidgetGroup(this);
    const char* const names[] = {"m_btnFlatStructureRestore", "m_btnPreserveFileStructureRestore"};
    const char* const icons[] = {":/dialogs/flat_structure_17_17.svg", ":/dialogs/preserve_structure_17_17.svg"};
    OrvButtonWidget** const buttons[] = {&m_btnFlatStructureRestore, &m_btnPreserveFileStructureRestore};
    for (int i = 0; i < 2; ++i) {
        auto* button = new OrvButtonWidget(this);
        button->setObjectName(QLatin1String(names[i]));
        button->setFrameShape(QFrame::NoFrame);
        button->setIconPosition(OrvButtonWidget::IconLeft);
        button->setIcon(QLatin1String(icons[i]), QSize());
        button->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button->setFont(GuiUtils::createFont(13, false, false));
        button->setLayoutMargins(QMargins(12, 10, 12, 10));
        button->setSpacing(10);
        m_vlContent->addWidget(button, 0, Qt::AlignHCenter);
        m_optionButtons->addButton(FlatStructureRestore + i, button);
        *buttons[i] = button;
    }
    auto* buttonsGap = new QSpacerItem(20, 27, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(buttonsGap);
    addCustomArea(12);

    m_btnCustomRestore->setLeftMargin(12);
    m_btnCustomRestore->setIcon(QStringLiteral(":/dialogs/decide_individually_17_17.svg"));
    setTabOrder(m_btnCustomRestore, m_tvConflictingFiles);
    setTabOrder(m_tvConflictingFiles, m_btnContinue);

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_lblIcon);
        scale->scaleMargins(m_glTitle);
        scale->scaleSpacing(m_glTitle);
        scale->scaleSpacer(titleGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        scale->scaleSpacer(buttonsGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        for (OrvButtonWidget* button : {m_btnFlatStructureRestore, m_btnPreserveFileStructureRestore}) {
            scale->scaleMargins(button->layout());
            button->setSpacing(scale->scale(10));
        }
    }
    m_lblIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/dialogs/warning_42_42.svg"), m_lblIcon->size()));

    connect(m_optionButtons, &OrvButtonWidgetGroup::btnClicked, this,
            &DlgFlatConflictingFilesContent::onOptionButtonClicked);
    connect(m_btnCustomRestore, &OrvArrowedButton::clicked, this,
            &DlgFlatConflictingFilesContent::onBtnCustomRestoreClicked);
    connect(m_btnContinue, &OrvButton::clicked, this, &DlgFlatConflictingFilesContent::onBntContinueClicked);

    applyColorScheme();
    retranslateUi();
}

OrvButtonWidget* DlgFlatConflictingFilesContent::optionButton(int option) const
{
    return m_optionButtons->button(option);
}

void DlgFlatConflictingFilesContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_wTitle, QStringLiteral("bg_light_blue"));
    for (QLabel* label : {m_lblTitle, m_lblSubTitle, m_lblDesc})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnFlatStructureRestore, QStringLiteral("unaccented_btn dlg_conflicting_files"));
    GuiUtils::setCssClass(m_btnPreserveFileStructureRestore, QStringLiteral("accented_btn dlg_conflicting_files"));
    ConflictingFilesContentBase::applyColorScheme();
}

void DlgFlatConflictingFilesContent::onOptionButtonClicked(int option)
{
    QString label;
    if (option == FlatStructureRestore)
        label = QStringLiteral("Flat structure restore button");
    else if (option == PreserveFileStructureRestore)
        label = QStringLiteral("Preserve original file structure button");
    else
        label = QStringLiteral("No button");
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, label + QStringLiteral(" clicked."));
    emit optionSelected(static_cast<RestoreOptions>(option));
}

void DlgFlatConflictingFilesContent::onBtnCustomRestoreClicked(bool checked)
{
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("Decide individually clicked."));
    setCustomRestoreMode(checked);
}

void DlgFlatConflictingFilesContent::onBntContinueClicked()
{
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("Continue button clicked."));
    emit optionSelected();
}

void DlgFlatConflictingFilesContent::setOptionButtonsEnabled(bool enabled)
{
    m_btnFlatStructureRestore->setEnabled(enabled);
    m_btnPreserveFileStructureRestore->setEnabled(enabled);
}

void DlgFlatConflictingFilesContent::updateCountTexts()
{
    m_lblTitle->setText(tr("You have configured %1 to restore all selected files to a single directory.")
                            .arg(QStringLiteral("Orvane Backup")));
    m_lblSubTitle->setText(
        tr("%L2 files with identical file names have been selected from different paths.").arg(conflictingFilesCount()));
    m_btnCustomRestore->setText(tr("Decide individually..."));
    // The wrapped title and subtitle change the content's height.
    updateGeometry();
    emit contentSizeChanged();
}

void DlgFlatConflictingFilesContent::retranslateUi()
{
    m_lblDesc->setText(QCoreApplication::translate("DlgFlatConflictingFilesContentClass", "How do you want to proceed?"));
    m_btnContinue->setText(QCoreApplication::translate("DlgFlatConflictingFilesContentClass", "Continue"));
    m_btnFlatStructureRestore->setText(tr("Restore all files to a single directory.\nDuplicate files will be renamed."));
    m_btnPreserveFileStructureRestore->setText(tr("Restore all files with their original file\nstructure"));
    // 286 wide unless a wider system font needs more for the two lines.
    for (OrvButtonWidget* button : {m_btnFlatStructureRestore, m_btnPreserveFileStructureRestore}) {
        button->ensurePolished();
        button->setFixedWidth(qMax(GuiUtils::scaled(286), button->layout()->totalSizeHint().width()));
    }
    updateCountTexts();
    retranslateHeaders();
}
