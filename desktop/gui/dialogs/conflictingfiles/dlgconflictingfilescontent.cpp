/*
 * Builds the title, three buttons that each settle all files at once, and the custom area for
 * deciding file by file. The button ids are the RestoreOptions values, so a click passes from the
 * button group through onOptionButtonClicked() to optionSelected() without a lookup table. The
 * custom button only switches the per-file mode, and Continue then reports the choice. Texts that
 * depend on the file count are set apart from the fixed ones, so that a new list can refresh them
 * alone.
 */
#include "gui/dialogs/conflictingfiles/dlgconflictingfilescontent.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/dialogs/conflictingfiles/conflictingfilesdelegate.h"
#include "gui/dialogs/conflictingfiles/conflictingfilesmodel.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/skin/uiscale.h"

namespace {
const QString TRACKING_CATEGORY = QStringLiteral("DlgConflictingFiles");
} // namespace

DlgConflictingFilesContent::DlgConflictingFilesContent(QWidget* parent)
    : ConflictingFilesContentBase(new ConflictingFilesModel, new ConflictingFilesDelegate, parent)
{
    setObjectName(QStringLiteral("DlgConflictingFilesContentClass"));
    setMinimumWidth(GuiUtils::scaled(500));

    m_glTitle = new QGridLayout();
    m_glTitle->setObjectName(QStringLiteral("m_glTitle"));
    m_glTitle->setSpacing(0);
    const QMargins defaults = m_glTitle->contentsMargins();
    // These margins go in unscaled, unlike the sizes passed through scaled(), because
    // scaleMargins() handles this layout further down.
    m_glTitle->setContentsMargins(20, defaults.top(), defaults.right(), 14);
    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setFixedHeight(GuiUtils::scaled(42));
    m_glTitle->addWidget(m_wTitle, 0, 0);
    m_vlContent->addLayout(m_glTitle);

    m_optionButtons = new QButtonGroup(this);
    // The three arrays are indexed by the RestoreOptions value, so their order must follow the
    // enum from KeepRestore (0) to NoRestore (2). An option added between them needs an entry in
    // each array and in the labels of onOptionButtonClicked().
    const char* const names[] = {"m_btnKeepRestore", "m_btnReplaceRestore", "m_btnNoRestore"};
    const char* const icons[] = {":/common/check_white_15_15.svg", ":/dialogs/replace_15_15.svg",
                                 ":/dialogs/dlg_remove_15_15.svg"};
    OrvButton** const buttons[] = {&m_btnKeepRestore, &m_btnReplaceRestore, &m_btnNoRestore};
    for (int option = KeepRestore; option <= NoRestore; ++option) {
        auto* button = new OrvButton(this);
        button->setObjectName(QLatin1String(names[option]));
        button->setFixedHeight(GuiUtils::scaled(30));
        button->setIcon(OrvButton::IconLeft, QLatin1String(icons[option]));
        button->setButtonType(1);
        button->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button->setMinTextWidth(GuiUtils::scaled(237));
        m_vlContent->addWidget(button, 0, Qt::AlignHCenter);
        // The option serves as the button's id, which idClicked hands back on a click.
        m_optionButtons->addButton(button, option);
        *buttons[option] = button;
    }
    m_vlContent->addItem(new QSpacerItem(20, GuiUtils::scaled(20), QSizePolicy::Minimum, QSizePolicy::Fixed));
    // This appends to the end of the layout, so it has to follow the option buttons and the
    // spacer.
    addCustomArea(14);

    m_btnCustomRestore->setIcon(QStringLiteral(":/dialogs/duplicate_15_15.svg"));
    m_wTitle->setIcon(QStringLiteral(":/dialogs/warning_42_42.svg"));
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale())
        scale->scaleMargins(m_glTitle);

    connect(m_optionButtons, &QButtonGroup::idClicked, this, &DlgConflictingFilesContent::onOptionButtonClicked);
    connect(m_btnCustomRestore, &OrvArrowedButton::clicked, this,
            &DlgConflictingFilesContent::onBtnCustomRestoreClicked);
    // The signal's default argument is CustomRestore, so Continue leaves the decision to the
    // actions set in the table.
    connect(m_btnContinue, &OrvButton::clicked, this, [this] { emit optionSelected(); });

    // Both calls touch the buttons and the title, so they come after everything is created.
    // Virtual calls made here reach this class's versions, which they could not do from the base
    // constructor.
    applyColorScheme();
    retranslateUi();
}

OrvButton* DlgConflictingFilesContent::optionButton(int option) const
{
    // An id that is not in the group gives null.
    return qobject_cast<OrvButton*>(m_optionButtons->button(option));
}

void DlgConflictingFilesContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnKeepRestore, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnReplaceRestore, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnNoRestore, QStringLiteral("unaccented_btn"));
    ConflictingFilesContentBase::applyColorScheme();
}

void DlgConflictingFilesContent::onOptionButtonClicked(int option)
{
    static const char* const labels[] = {"Keep restore", "Replace restore", "No restore"};
    // The range check guards both the index into labels and the cast to RestoreOptions below.
    if (option < KeepRestore || option > NoRestore)
        return;
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QLatin1String(labels[option]) + QStringLiteral(" clicked."));
    emit optionSelected(static_cast<RestoreOptions>(option));
}

void DlgConflictingFilesContent::onBtnCustomRestoreClicked(bool checked)
{
    // Logged for switching the mode on as well as off, since checked is not looked at.
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("Decide restore clicked."));
    setCustomRestoreMode(checked);
}

void DlgConflictingFilesContent::setOptionButtonsEnabled(bool enabled)
{
    // The custom button is left out, so this call does not block the way back from the per-file
    // mode.
    for (OrvButton* button : {m_btnKeepRestore, m_btnReplaceRestore, m_btnNoRestore})
        button->setEnabled(enabled);
}

void DlgConflictingFilesContent::updateCountTexts()
{
    // The braces hold plural forms that parsePluralStr() resolves with the count. Without a
    // language manager the pattern itself is shown unresolved.
    const QString title = tr("%L1 {/%L1/Files|File/} Already {/%L1/Exist|Exists/} On Your Computer");
    const QStringList count{GuiUtils::toEnglishString(uint(conflictingFilesCount()))};
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_wTitle->setTitle(language ? language->parsePluralStr(title, count) : title);
    m_btnCustomRestore->setText(tr("Let Me Decide for Each File..."));
}

void DlgConflictingFilesContent::retranslateUi()
{
    // The fixed texts use the context "DlgConflictingFilesContentClass", while tr() in
    // updateCountTexts() uses the class name. Moving a text from one method to the other changes
    // its context, and its translation is no longer found.
    m_btnKeepRestore->setText(QCoreApplication::translate("DlgConflictingFilesContentClass",
                                                          "Restore Files and Keep Existing"));
    m_btnReplaceRestore->setText(QCoreApplication::translate("DlgConflictingFilesContentClass",
                                                             "Restore Files and Replace Existing"));
    m_btnNoRestore->setText(QCoreApplication::translate("DlgConflictingFilesContentClass", "Do Not Restore These Files"));
    m_btnContinue->setText(QCoreApplication::translate("DlgConflictingFilesContentClass", "Continue"));
    // The title depends on the language as well as the count, so it is built again here.
    updateCountTexts();
    retranslateHeaders();
}
