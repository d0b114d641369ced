/*
 * Shows what is about to be deleted and turns the answer into accepted or rejected; the deletion
 * itself is left to whoever receives the signal. The constructor builds the widgets, styles and
 * scales them, sets the captions and only then fills in the file's data. The entry is read during
 * construction only, so a later theme change takes the file name back from its label. Captions and
 * file data are set by separate methods, which lets the captions be renewed alone.
 */
#include "gui/dialogs/dlgdeletefilecontent.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "gui/dialogs/filelookups.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "records/fileversionstreedata.h"
#include "utils/utils.h"

namespace {

// Plain text matters because a label's default format guesses: a value that looks like markup
// would be rendered instead of shown. The name goes through QLatin1String, so it must be a Latin-1
// literal.
QLabel* plainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

DlgDeleteFileContent::DlgDeleteFileContent(FileVersionsTreeData* item, QWidget* parent)
    : IDlgContent(parent)
{
    setupUi();

    // Cuts the start of a long name, so its end with the extension stays readable:
    // "quarterly-report.pdf" may become "…report.pdf".
    m_lblFileName->setElideMode(Qt::ElideLeft);
    // The wording must match the one in retranslateUi() exactly, since the source text is the key
    // of the catalogue entry.
    m_cdtTitle->setSubtitle(tr("<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>"), GuiUtils::createFont(12, false, false),
                            QStringLiteral("orv_lighter_red"));
    m_btnDeleteFile->setButtonType(1);
    m_btnDeleteFile->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/remove_white_15_15.svg"));
    m_btnKeepFile->setButtonType(1);
    m_btnKeepFile->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/arrow_left_15_15.svg"));

    // May be null; the dialog then keeps the colours of the single applyColorScheme() call below.
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    if (skin)
        connect(skin, &SkinManager::skinChanged, this, &DlgDeleteFileContent::applyColorScheme);
    connect(m_btnDeleteFile, &QPushButton::clicked, this, &DlgDeleteFileContent::onBtnDeleteFileClicked);
    connect(m_btnKeepFile, &QPushButton::clicked, this, &DlgDeleteFileContent::onBtnDontDeleteClicked);
    if (skin)
        connect(skin, &SkinManager::themeChanged, this, &DlgDeleteFileContent::onThemeChanged);

    m_lblFileName->setFont(GuiUtils::createFont(14, true, false));
    const QFont font = GuiUtils::createFont(12, false, false);
    for (QLabel* label : {m_lblFileSize, m_lblFileSizeEdit, m_lblFileVersions, m_lblFileVersionEdit})
        label->setFont(font);

    applyColorScheme();

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        // Has to happen before setFileData(), because showFileIcon() asks for a pixmap of the
        // label's current size.
        scale->scaleSize(m_lblFileIcon);
        scale->scaleHeight(m_cdtTitle);
        scale->scaleHeight(m_btnKeepFile);
        scale->scaleHeight(m_btnDeleteFile);
        scale->scaleSpacing(m_glFile);
        // Just the fixed gaps are listed; the expanding spacers take whatever room is left and
        // need no scaling.
        for (QSpacerItem* spacer : {m_vsTitleGap, m_vsNameGap, m_hsIconGap, m_hsSizeGap, m_hsButtonGap})
            scale->scaleSpacer(spacer, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    m_cdtTitle->setIcon(QStringLiteral(":/dialogs/trash_42_42.svg"));
    retranslateUi();

    // Without an entry the captions and buttons still appear, and name, size and icon stay blank.
    // From a path such as "/data/docs/report.pdf" only "report.pdf" is shown.
    if (item)
        setFileData(QFileInfo(item->getPath()).fileName(), item->getMarkedSize());
}

// The outer grid has three columns; the expanding spacers in columns 0 and 2 centre the file block
// in column 1. Grid rows without an item take no height, as the spacing is 0, so gaps in the row
// numbers do not show.
void DlgDeleteFileContent::setupUi()
{
    setObjectName(QStringLiteral("DlgDeleteFileContentClass"));
    setFixedSize(460, 200);

    m_glDlgDeleteFileContent = new QGridLayout(this);
    m_glDlgDeleteFileContent->setObjectName(QStringLiteral("m_glDlgDeleteFileContent"));
    m_glDlgDeleteFileContent->setSpacing(0);
    m_glDlgDeleteFileContent->setContentsMargins(0, 0, 0, 0);

    m_cdtTitle = new OrvDlgTitle(this);
    m_cdtTitle->setObjectName(QStringLiteral("m_cdtTitle"));
    m_cdtTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cdtTitle->setFixedHeight(42);
    m_glDlgDeleteFileContent->addWidget(m_cdtTitle, 0, 0, 1, 3);
    m_vsTitleGap = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_glDlgDeleteFileContent->addItem(m_vsTitleGap, 1, 0, 1, 3);
    m_glDlgDeleteFileContent->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 0, 4, 1);
    m_glDlgDeleteFileContent->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 2, 4, 1);

    // Columns of the inner grid: icon, gap, captions, gap, values and a stretch. The icon spans
    // all four rows, beside the name, the small gap, the size and the version count.
    m_glFile = new QGridLayout();
    m_glFile->setObjectName(QStringLiteral("m_glFile"));
    m_glFile->setSpacing(3);
    m_lblFileIcon = new QLabel(this);
    m_lblFileIcon->setObjectName(QStringLiteral("m_lblFileIcon"));
    m_lblFileIcon->setFixedSize(46, 46);
    m_lblFileIcon->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_glFile->addWidget(m_lblFileIcon, 0, 0, 4, 1, Qt::AlignRight | Qt::AlignTop);
    m_hsIconGap = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_glFile->addItem(m_hsIconGap, 0, 1, 4, 1);
    m_lblFileName = new OrvElidedLabel(this);
    m_lblFileName->setObjectName(QStringLiteral("m_lblFileName"));
    m_lblFileName->setTextFormat(Qt::PlainText);
    // In a right-to-left layout AlignLeft is mirrored; the fixed direction keeps the name at the
    // left edge of its label.
    m_lblFileName->setLayoutDirection(Qt::LeftToRight);
    m_lblFileName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long name is elided to the room left, not allowed to widen the fixed-size content.
    m_lblFileName->setMinimumWidth(1);
    m_glFile->addWidget(m_lblFileName, 0, 2, 1, 4, Qt::AlignLeft | Qt::AlignTop);
    m_vsNameGap = new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_glFile->addItem(m_vsNameGap, 1, 2, 1, 4);
    m_lblFileSize = plainLabel(this, "m_lblFileSize");
    m_glFile->addWidget(m_lblFileSize, 2, 2);
    m_hsSizeGap = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_glFile->addItem(m_hsSizeGap, 2, 3, 2, 1);
    m_lblFileSizeEdit = plainLabel(this, "m_lblFileSizeEdit");
    m_glFile->addWidget(m_lblFileSizeEdit, 2, 4);
    // Takes the spare width, so the values stay next to their captions instead of drifting apart.
    m_glFile->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 5, 2, 1);
    m_lblFileVersions = plainLabel(this, "m_lblFileVersions");
    m_glFile->addWidget(m_lblFileVersions, 3, 2);
    m_lblFileVersionEdit = plainLabel(this, "m_lblFileVersionEdit");
    // Only single-version files come here.
    m_lblFileVersionEdit->setText(QStringLiteral("1"));
    m_glFile->addWidget(m_lblFileVersionEdit, 3, 4);
    m_glDlgDeleteFileContent->addLayout(m_glFile, 6, 1, 1, 1);

    // Absorbs the height left over in the fixed 200, which keeps the buttons at the bottom.
    m_glDlgDeleteFileContent->addItem(new QSpacerItem(20, 28, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 3);

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(0);
    m_btnKeepFile = new OrvButton(this);
    m_btnKeepFile->setObjectName(QStringLiteral("m_btnKeepFile"));
    m_btnKeepFile->setFixedHeight(30);
    // This button is aligned right and the other one left, so the pair meets around the 7-pixel
    // gap instead of stretching across the dialog.
    m_hlButtons->addWidget(m_btnKeepFile, 0, Qt::AlignRight);
    m_hsButtonGap = new QSpacerItem(7, 7, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hlButtons->addItem(m_hsButtonGap);
    m_btnDeleteFile = new OrvButton(this);
    m_btnDeleteFile->setObjectName(QStringLiteral("m_btnDeleteFile"));
    m_btnDeleteFile->setFixedHeight(30);
    m_hlButtons->addWidget(m_btnDeleteFile, 0, Qt::AlignLeft);
    m_glDlgDeleteFileContent->addLayout(m_hlButtons, 9, 0, 1, 3);
}

void DlgDeleteFileContent::setFileData(const QString& fileName, qint64 size)
{
    m_lblFileName->setText(fileName);
    // A negative size is raised to 0 before the unsigned cast; -1 would otherwise turn into
    // 18446744073709551615.
    m_lblFileSizeEdit->setText(GuiUtils::sizeToString(quint64(qMax<qint64>(size, 0))));
    showFileIcon(fileName);
}

void DlgDeleteFileContent::showFileIcon(const QString& fileName)
{
    // Only the extension is passed to the lookup, not the path of the file.
    const QIcon icon = FileLookups::current().fileTypeIcon(Utils::getExtension(fileName));
    // The pixmap may come out smaller than the label; the label's alignment then puts it in the
    // top right corner.
    m_lblFileIcon->setPixmap(icon.pixmap(m_lblFileIcon->size(), QIcon::Normal, QIcon::Off));
}

// The theme argument is not needed: the lookup is simply repeated. With no entry the label is
// empty and the extension is too.
void DlgDeleteFileContent::onThemeChanged(os_themes::Themes)
{
    // The icon cache was emptied for the new appearance.
    showFileIcon(m_lblFileName->text());
    update();
}

void DlgDeleteFileContent::applyColorScheme()
{
    // The cast gives the braced list a single element type; OrvElidedLabel* mixed with QLabel*
    // would not compile.
    for (QLabel* label : {static_cast<QLabel*>(m_lblFileName), m_lblFileSize, m_lblFileSizeEdit, m_lblFileVersions,
                          m_lblFileVersionEdit})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnDeleteFile, QStringLiteral("accented_red_btn"));
    GuiUtils::setCssClass(m_btnKeepFile, QStringLiteral("accented_btn"));
    m_cdtTitle->setSubtitleCssClass(QStringLiteral("orv_lighter_red"));
}

void DlgDeleteFileContent::onBtnDeleteFileClicked()
{
    // Logged before the signal, because emitting runs directly connected slots at once and they
    // may close the dialog. Nothing touches this object after the emit.
    GuiUtils::logUsageEvent(QLatin1String(TRACKING_CATEGORY), QStringLiteral("Btn delete file clicked"));
    emit accepted();
}

void DlgDeleteFileContent::onBtnDontDeleteClicked()
{
    // Same order as for the delete button: log first, emit last.
    GuiUtils::logUsageEvent(QLatin1String(TRACKING_CATEGORY), QStringLiteral("Btn dont delete clicked"));
    emit rejected();
}

// Holds the texts whose catalogue context is this class's name, which is what tr() uses. The
// constructor reaches it through retranslateUi().
void DlgDeleteFileContent::retranslate()
{
    m_cdtTitle->setTitle(tr("Do You Want to Delete This File?"));
    m_btnDeleteFile->setText(tr("Yes, Delete File"));
    m_btnKeepFile->setText(tr("Do Not Delete"));
    m_lblFileSize->setText(tr("Size:"));
}

void DlgDeleteFileContent::retranslateUi()
{
    // This entry sits under a context ending in "Class", so tr() would not find it.
    m_lblFileVersions->setText(QCoreApplication::translate("DlgDeleteFileContentClass", "Versions:"));
    m_cdtTitle->setSubtitleText(tr("<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>"));
    retranslate();
}
