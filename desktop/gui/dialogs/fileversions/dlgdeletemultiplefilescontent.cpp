/*
 * Builds the body of the confirmation dialog and turns the user's choice into accepted() or
 * rejected(); it deletes no files itself. The versions tree reports its checked size and count
 * through fileSelectionChanged, and the slot for it stores both for the getters, shows the size
 * and switches the delete button. The constructor lays out the widgets, scales them, applies
 * colours and texts, connects the signals and fills the tree last. Texts come from two translation
 * contexts, and retranslateUi() sets both groups again.
 */
#include "gui/dialogs/fileversions/dlgdeletemultiplefilescontent.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/dialogs/fileversions/fileversionstreeview.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

const char* const kCategory = "DlgDeleteMultipleFilesContent";
// The macro only marks the text for the translation tools; the lookup happens in tr(kWarning), in
// the constructor and again in retranslateUi(). Its context has to stay equal to the class name,
// because that is the one tr() searches.
const char* const kWarning = QT_TRANSLATE_NOOP("DlgDeleteMultipleFilesContent", "<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>");

// Makes a new item per call because the layout that receives it takes ownership; one spacer shared
// between layouts would be deleted more than once.
QSpacerItem* expandingSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

OrvButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(30);
    return button;
}

} // namespace

DlgDeleteMultipleFilesContent::DlgDeleteMultipleFilesContent(const FileVersionsTreeDataList& files,
                                                             const QString& deviceId, QWidget* parent)
    : IDlgContent(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DlgDeleteMultipleFilesContentClass"));
    setFixedSize(509, 490);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_vlTitle = new QVBoxLayout();
    m_vlTitle->setObjectName(QStringLiteral("m_vlTitle"));
    m_vlTitle->setSpacing(17);
    m_vlTitle->setContentsMargins(22, 3, 40, 17);
    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_wTitle->setFixedHeight(42);
    m_vlTitle->addWidget(m_wTitle);
    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(QStringLiteral("m_lblDescription"));
    m_lblDescription->setWordWrap(true);
    m_vlTitle->addWidget(m_lblDescription);
    m_vlContent->addLayout(m_vlTitle);

    m_tvFileVersions = new FileVersionsTreeView(this);
    m_tvFileVersions->setObjectName(QStringLiteral("m_tvFileVersions"));
    m_vlContent->addWidget(m_tvFileVersions);

    m_hlOptions = new QHBoxLayout();
    m_hlOptions->setObjectName(QStringLiteral("m_hlOptions"));
    m_hlOptions->setSpacing(10);
    m_hlOptions->setContentsMargins(22, 10, 40, 15);
    m_hlOptions->addItem(expandingSpacer());
    m_lblTotalSize = new QLabel(this);
    m_lblTotalSize->setObjectName(QStringLiteral("m_lblTotalSize"));
    m_hlOptions->addWidget(m_lblTotalSize);
    m_lblTotalSizeValue = new QLabel(this);
    m_lblTotalSizeValue->setObjectName(QStringLiteral("m_lblTotalSizeValue"));
    m_hlOptions->addWidget(m_lblTotalSizeValue);
    m_vlContent->addLayout(m_hlOptions);

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(10);
    m_hlButtons->addItem(expandingSpacer());
    m_btnDontDelete = makeButton(this, "m_btnDontDelete");
    m_hlButtons->addWidget(m_btnDontDelete);
    m_btnDeleteSelected = makeButton(this, "m_btnDeleteSelected");
    m_hlButtons->addWidget(m_btnDeleteSelected);
    m_hlButtons->addItem(expandingSpacer());
    m_vlContent->addLayout(m_hlButtons);
    setDesignerTexts();

    // The deletion cannot be undone: Return keeps the files, and the delete button never
    // becomes the default through focus.
    m_btnDontDelete->setDefault(true);
    m_btnDeleteSelected->setAutoDefault(false);
    // Stays disabled until the tree reports at least one checked version to
    // onFileSelectionChanged().
    m_btnDeleteSelected->setEnabled(false);
    m_btnDontDelete->setButtonType(1);
    m_btnDontDelete->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/arrow_left_15_15.svg"));
    m_btnDeleteSelected->setButtonType(1);
    m_btnDeleteSelected->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/remove_white_15_15.svg"));
    m_tvFileVersions->setMode(1);
    // Font and colour are given once here; retranslateUi() later replaces the text alone through
    // setSubtitleText().
    m_wTitle->setSubtitle(tr(kWarning), GuiUtils::createFont(12, false, false), QStringLiteral("orv_lighter_red"));
    m_lblDescription->setFont(GuiUtils::createFont(12, false, false));
    m_lblTotalSize->setFont(GuiUtils::createFont(12, false, false));
    QFont bold = GuiUtils::createFont(12, false, false);
    bold.setWeight(QFont::Bold);
    m_lblTotalSizeValue->setFont(bold);
    // Scaling comes after the fixed sizes, margins and spacings are set, since these calls receive
    // just the widget or layout and no base value. Without a UiScale the design sizes stay, such
    // as 509 by 490 for the whole content.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleHeight(m_wTitle);
        scale->scaleHeight(m_btnDontDelete);
        scale->scaleHeight(m_btnDeleteSelected);
        scale->scaleMargins(m_vlTitle);
        scale->scaleMargins(m_hlOptions);
        scale->scaleSpacing(m_vlTitle);
        scale->scaleSpacing(m_hlOptions);
        scale->scaleSpacing(m_hlButtons);
    }
    m_wTitle->setIcon(QStringLiteral(":/dialogs/trash_42_42.svg"));
    // Called once by hand, because skinChanged only tells of later changes.
    applyColorScheme();
    setCodeTexts();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        connect(skin, &SkinManager::skinChanged, this, &DlgDeleteMultipleFilesContent::applyColorScheme);
        connect(skin, &SkinManager::themeChanged, this, &DlgDeleteMultipleFilesContent::onThemeChanged);
    }
    connect(m_btnDontDelete, &OrvButton::clicked, this, &DlgDeleteMultipleFilesContent::onBtnDontDeleteClicked);
    connect(m_btnDeleteSelected, &OrvButton::clicked, this,
            &DlgDeleteMultipleFilesContent::onBtnDeleteSelectedClicked);
    // Connected before setFiles(), so that a selection reported while the tree is being filled
    // reaches the size label and the delete button. With the order reversed such a report would be
    // lost and the button would stay disabled.
    connect(m_tvFileVersions, &FileVersionsTreeView::fileSelectionChanged, this,
            &DlgDeleteMultipleFilesContent::onFileSelectionChanged);
    m_tvFileVersions->setDeviceId(deviceId);
    m_tvFileVersions->setFiles(files);
}

// These texts are looked up under the context with the suffix "Class", not the one tr() uses.
// Moving a text between this method and setCodeTexts() changes its lookup key, and existing
// translations would no longer be found. The bold tags in the description work because a QLabel
// detects rich text by default.
void DlgDeleteMultipleFilesContent::setDesignerTexts()
{
    m_lblDescription->setText(QCoreApplication::translate(
        "DlgDeleteMultipleFilesContentClass",
        "Are You Sure You Want to <b>Permanently Delete</b> All Versions of the Following Files?"));
    m_lblTotalSize->setText(QCoreApplication::translate("DlgDeleteMultipleFilesContentClass", "Total Size:"));
    m_btnDeleteSelected->setText(QCoreApplication::translate("DlgDeleteMultipleFilesContentClass", "Yes, Delete Selected"));
}

// Uses tr(), so the context is the class name without the suffix.
void DlgDeleteMultipleFilesContent::setCodeTexts()
{
    m_wTitle->setTitle(tr("Do You Want to Delete These Files?"));
    m_btnDontDelete->setText(tr("Do Not Delete"));
}

void DlgDeleteMultipleFilesContent::retranslateUi()
{
    setDesignerTexts();
    m_wTitle->setSubtitleText(tr(kWarning));
    setCodeTexts();
}

void DlgDeleteMultipleFilesContent::onFileSelectionChanged(qulonglong totalSize, uint selVersionsCount)
{
    // Kept so that the getters can still answer after the dialog has been closed, for as long as
    // this content exists.
    m_totalSize = totalSize;
    m_selVersionsCount = selVersionsCount;
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // Without a language manager the plain number is shown: a total of 1536 appears as "1536".
    m_lblTotalSizeValue->setText(language ? language->sizeToString(totalSize, false) : QString::number(totalSize));
    // The count decides, not the size: two checked versions of empty files give a total of 0 and a
    // count of 2, and can still be deleted.
    m_btnDeleteSelected->setEnabled(selVersionsCount != 0);
}

// Runs from the constructor and again on each skinChanged, so it has to stay repeatable and may
// only touch widgets that exist by the time of the first call.
void DlgDeleteMultipleFilesContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblDescription, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblTotalSize, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblTotalSizeValue, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnDontDelete, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnDeleteSelected, QStringLiteral("accented_red_btn"));
}

void DlgDeleteMultipleFilesContent::onBtnDontDeleteClicked()
{
    GuiUtils::logUsageEvent(QString::fromLatin1(kCategory), QStringLiteral("Btn dont delete clicked"));
    // Closing the dialog is left to whoever listens to this signal; the content does not hide
    // itself.
    emit rejected();
}

void DlgDeleteMultipleFilesContent::onBtnDeleteSelectedClicked()
{
    GuiUtils::logUsageEvent(QString::fromLatin1(kCategory), QStringLiteral("Btn delete selected clicked"));
    // Makes no check of the count here: the disabled button is what keeps an empty selection from
    // being accepted by a click. What to delete is read from the records' marks, not from the
    // signal.
    emit accepted();
}

// The theme value is not needed, as the handler just asks the tree to update. Labels and buttons
// get their classes through skinChanged instead.
void DlgDeleteMultipleFilesContent::onThemeChanged(os_themes::Themes)
{
    m_tvFileVersions->update();
}
