/*
 * Shows the facts of one backed-up file and a table of its versions. A file with a single version
 * is filled in at once from the item; for several versions a work unit fetches the list while a
 * loading screen is shown. The unit answers on its own thread, so the answer passes through a
 * locked mailbox and a queued call before it reaches the model on the GUI thread. Fallback texts,
 * icon sizes, model and loading screen must all be ready before the item is read, which is why
 * that comes near the end of construction.
 */
#include "gui/dialogs/dlgfileinfo/dlgfileinfocontent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutex>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

#include "gui/dialogs/dlgfileinfo/fileversionsdelegate.h"
#include "gui/dialogs/dlgfileinfo/fileversionsmodel.h"
#include "gui/dialogs/filelookups.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetfileversionsunit.h"
#include "selection/restoreitemdata.h"
#include "utils/utils.h"

namespace {

// Captions come from the program's own texts, so the text format stays at Qt's default, unlike in
// valueLabel().
QLabel* captionLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    return label;
}

// Values come from the backup and the system: shown as typed, never as markup.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The dialog's side of the versions answer: the unit's thread posts to the receiver under the
// lock, and the content clears the receiver under the same lock before it goes.
struct DlgFileInfoContent::VersionsMailbox
{
    // Covers the null check and the post as one step, so the content cannot vanish between them.
    QMutex mutex;
    // Not owned; null once the content has begun to go.
    DlgFileInfoContent* receiver = nullptr;
};

DlgFileInfoContent::DlgFileInfoContent(const QString& deviceId, RestoreItemData* item, QWidget* parent)
    : IDlgContent(parent)
    , m_mailbox(std::make_shared<VersionsMailbox>())
{
    // Set before any unit can start: an answer that finds no receiver is dropped, and the loading
    // screen would stay up.
    m_mailbox->receiver = this;
    setupUi();

    // Created after setupUi(), so it lies above the sibling widgets it has to cover.
    m_loadingScreen = new OrvLoadingScreen(this);
    m_loadingScreen->setObjectName(QStringLiteral("m_loadingScreen"));
    // The table does not own its model; the parent link frees it.
    m_model = new FileVersionsModel(m_tvFileVersions);
    m_model->setObjectName(QStringLiteral("m_model"));
    m_lblFileName->setElideMode(Qt::ElideLeft);
    m_btnClose->setButtonType(1);
    m_btnClose->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/x_white_15_15.svg"));

    // Signal to signal: closing is the only way out of this content, and it counts as a rejection.
    connect(m_btnClose, &QPushButton::clicked, this, &IDlgContent::rejected);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        connect(skin, &SkinManager::skinChanged, this, &DlgFileInfoContent::applyColorScheme);
        connect(skin, &SkinManager::themeChanged, this, &DlgFileInfoContent::onThemeChanged);
    }

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleSize(m_lblExtensionIcon);
        scale->scaleSize(m_lblProgramIcon);
        scale->scaleHeight(m_cdtTitle);
        scale->scaleHeight(m_btnClose);
        scale->scaleMargins(m_hlTitle);
        scale->scaleMargins(m_glFileInfo);
        scale->scaleSpacing(m_hlOpenWith);
        scale->scaleSpacer(m_vsInfoGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacer(m_vsButtonGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacing(m_glFileInfo);
    }
    // Read after scaling, so that pixmaps match the scaled labels. Taken earlier they would stay
    // at 40 and 16 pixels whatever the scale. Every icon lookup, also after a theme change, uses
    // these two sizes.
    m_extensionIconSize = m_lblExtensionIcon->size();
    m_programIconSize = m_lblProgramIcon->size();

    const QFont valueFont = GuiUtils::createFont(12, false, false);
    m_lblFileName->setFont(GuiUtils::createFont(14, true, false));
    for (QLabel* label : {m_lblDateCreated, m_lblTotalBackupSize, m_lblFileType, m_lblOpensWith, m_lblDateCreatedValue,
                          m_lblTotalBackupSizeValue, m_lblFileTypeValue, m_lblOpensWithValue})
        label->setFont(valueFont);

    // Takes the place of the table's built-in header, which the table then deletes. Settings made
    // on the old one in setupUi() are lost with it, so stretching the last section is switched on
    // again here.
    m_headerView = new OrvHeaderView(m_tvFileVersions);
    m_headerView->setObjectName(QStringLiteral("m_headerView"));
    m_headerView->setFirstSectionIndent(20);
    m_headerView->setStretchLastSection(true);
    m_tvFileVersions->setHorizontalHeader(m_headerView);
    m_delegate = new FileVersionsDelegate(m_tvFileVersions);
    m_tvFileVersions->setItemDelegate(m_delegate);
    m_tvFileVersions->setModel(m_model);
    // Comes after setModel(), since the header has no sections until the table has a model.
    GuiUtils::fitSectionsToContents(m_headerView);

    // Needs the header and the delegate, which it dereferences; the next call needs the model in
    // the same way.
    applyColorScheme();
    retranslateUi();
    // Reads the fallback texts that retranslateUi() has just stored, such as "Not Available"; run
    // earlier, it would show empty strings.
    initFileInfo(deviceId, item);
    m_cdtTitle->setIcon(QStringLiteral(":/dialogs/info_42_42.svg"));
}

DlgFileInfoContent::~DlgFileInfoContent()
{
    // A versions answer still on its way is dropped (and freed) from here on.
    QMutexLocker lock(&m_mailbox->mutex);
    m_mailbox->receiver = nullptr;
}

// Stacks title, facts, gap, table, gap and button in one column. The table's Expanding policy
// gives it the height the others leave free of the fixed 410.
void DlgFileInfoContent::setupUi()
{
    setObjectName(QStringLiteral("DlgFileInfoContentClass"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(500, 410);

    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    m_hlTitle = new QHBoxLayout();
    m_hlTitle->setObjectName(QStringLiteral("m_hlTitle"));
    m_hlTitle->setSpacing(0);
    m_hlTitle->setContentsMargins(20, 0, 0, 0);
    m_cdtTitle = new OrvDlgTitle(this);
    m_cdtTitle->setObjectName(QStringLiteral("m_cdtTitle"));
    m_cdtTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The title icon is 42 high; the row keeps that height.
    m_cdtTitle->setFixedHeight(42);
    m_hlTitle->addWidget(m_cdtTitle);
    verticalLayout_2->addLayout(m_hlTitle);

    m_glFileInfo = new QGridLayout();
    m_glFileInfo->setObjectName(QStringLiteral("m_glFileInfo"));
    m_glFileInfo->setHorizontalSpacing(15);
    m_glFileInfo->setVerticalSpacing(6);
    m_glFileInfo->setContentsMargins(20, 20, 20, 0);

    m_lblExtensionIcon = new QLabel(this);
    m_lblExtensionIcon->setObjectName(QStringLiteral("m_lblExtensionIcon"));
    m_lblExtensionIcon->setFixedSize(40, 40);
    m_lblExtensionIcon->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Spans the name and the four rows of facts beside it.
    m_glFileInfo->addWidget(m_lblExtensionIcon, 0, 0, 5, 1, Qt::AlignRight | Qt::AlignTop);

    m_lblFileName = new OrvElidedLabel(this);
    m_lblFileName->setObjectName(QStringLiteral("m_lblFileName"));
    m_lblFileName->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_lblFileName->setTextFormat(Qt::PlainText);
    // A long name is elided, not allowed to widen the fixed-size content.
    m_lblFileName->setMinimumWidth(1);
    m_glFileInfo->addWidget(m_lblFileName, 0, 1, 1, 5);

    m_lblDateCreated = captionLabel(this, "m_lblDateCreated");
    m_glFileInfo->addWidget(m_lblDateCreated, 1, 1);
    m_lblDateCreatedValue = valueLabel(this, "m_lblDateCreatedValue");
    m_glFileInfo->addWidget(m_lblDateCreatedValue, 1, 2, 1, 4);

    m_lblTotalBackupSize = captionLabel(this, "m_lblTotalBackupSize");
    m_glFileInfo->addWidget(m_lblTotalBackupSize, 2, 1);
    m_lblTotalBackupSizeValue = valueLabel(this, "m_lblTotalBackupSizeValue");
    m_glFileInfo->addWidget(m_lblTotalBackupSizeValue, 2, 2, 1, 4);

    m_lblFileType = captionLabel(this, "m_lblFileType");
    m_glFileInfo->addWidget(m_lblFileType, 3, 1);
    m_lblFileTypeValue = valueLabel(this, "m_lblFileTypeValue");
    m_lblFileTypeValue->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_glFileInfo->addWidget(m_lblFileTypeValue, 3, 2, 1, 4);

    m_lblOpensWith = captionLabel(this, "m_lblOpensWith");
    m_lblOpensWith->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_glFileInfo->addWidget(m_lblOpensWith, 4, 1);
    // Icon and program name share a layout of their own, so when the icon is hidden its 16 pixels
    // and the spacing of 8 go too, and the text starts in line with the values above.
    m_hlOpenWith = new QHBoxLayout();
    m_hlOpenWith->setObjectName(QStringLiteral("m_hlOpenWith"));
    m_hlOpenWith->setSpacing(8);
    m_lblProgramIcon = new QLabel(this);
    m_lblProgramIcon->setObjectName(QStringLiteral("m_lblProgramIcon"));
    m_lblProgramIcon->setFixedSize(16, 16);
    m_hlOpenWith->addWidget(m_lblProgramIcon);
    m_lblOpensWithValue = valueLabel(this, "m_lblOpensWithValue");
    m_lblOpensWithValue->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_hlOpenWith->addWidget(m_lblOpensWithValue, 0, Qt::AlignLeft);
    m_glFileInfo->addLayout(m_hlOpenWith, 4, 2, 1, 4);
    verticalLayout_2->addLayout(m_glFileInfo);

    m_vsInfoGap = new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_2->addItem(m_vsInfoGap);

    m_tvFileVersions = new QTableView(this);
    m_tvFileVersions->setObjectName(QStringLiteral("m_tvFileVersions"));
    m_tvFileVersions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tvFileVersions->setShowGrid(false);
    // A list to read: nothing in it is acted on, and a header click must not select a column.
    m_tvFileVersions->setSelectionMode(QAbstractItemView::NoSelection);
    m_tvFileVersions->horizontalHeader()->setStretchLastSection(true);
    // Hides the row numbers.
    m_tvFileVersions->verticalHeader()->setVisible(false);
    verticalLayout_2->addWidget(m_tvFileVersions);

    m_vsButtonGap = new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_2->addItem(m_vsButtonGap);

    m_btnClose = new OrvButton(this);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    m_btnClose->setFixedHeight(30);
    verticalLayout_2->addWidget(m_btnClose, 0, Qt::AlignHCenter);
}

// Fills the labels and then either the table or a request for its rows. Expects retranslateUi()
// and the icon sizes to be done.
void DlgFileInfoContent::initFileInfo(const QString& deviceId, RestoreItemData* item)
{
    // Leaves labels and table empty; the dialog can still be closed.
    if (!item) {
        qWarning() << "File info without an item";
        return;
    }
    // Only the name comes from the source item, if there is one; date, size and path are read from
    // the item itself. A display name wins over the plain name.
    const RestoreItemData* named = item->getSource() ? item->getSource() : item;
    const QString fileName = named->getDisplayName().isEmpty() ? named->getName() : named->getDisplayName();
    const QString extension = Utils::getExtension(fileName);
    showExtensionIcon(extension);
    updateOpensWith(fileName);
    updateFileType(fileName, extension);
    m_lblFileName->setText(fileName);

    // 0 is what the back end reports when it does not know the date.
    const QDateTime created = QDateTime::fromSecsSinceEpoch(item->getCreationTime());
    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // Without the zero check an unknown date would show as 1 January 1970, or the day before in
    // zones west of Greenwich. With no language manager the date is written in ISO form, such as
    // 2024-05-17.
    if (item->getCreationTime() != 0 && created.isValid())
        m_lblDateCreatedValue->setText(language ? language->dateToString(created.date())
                                                : created.date().toString(Qt::ISODate));
    else
        m_lblDateCreatedValue->setText(m_notAvailable);

    // One version needs no request: the item's own date and size make a one-row list, and the
    // total equals that one size.
    if (!item->hasSeveralVersions()) {
        FileVersionsDataList versions{new FileVersionsData(QDateTime::fromSecsSinceEpoch(item->getDate()),
                                                           qint64(item->getSize()), 0, QString(), true, QString())};
        m_lblTotalBackupSizeValue->setText(GuiUtils::sizeToString(item->getSize()));
        m_model->setVersions(versions);
        fitTable();
        return;
    }
    // Shown before the request, because requestVersions() hides it again when nothing can run the
    // unit. The other way round it would never go away.
    m_loadingScreen->show();
    requestVersions(item->getPath(), deviceId);
}

// Starts the listing and returns at once; the result arrives later in onGetFileVersionsDone().
// Exactly one of three things happens to the unit: the runner gets it, the pool gets it, or it is
// deleted here.
void DlgFileInfoContent::requestVersions(const QString& path, const QString& deviceId)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // Connected before it is handed over below, as it could otherwise finish before anyone
    // listens.
    auto* unit = new ResGetFileVersionsUnit(path, deviceId, false, QPersistentModelIndex(), core->getIpcCommunicator());
    // Runs on the unit's thread, as it emits.
    connect(unit, &ResGetFileVersionsUnit::done,
            [mailbox = m_mailbox](uint error, QPersistentModelIndex, FileVersionsBatch held, qulonglong total) {
                // The lambda holds a shared pointer to the mailbox and not the content, so this
                // mutex still exists when the content is already gone.
                QMutexLocker lock(&mailbox->mutex);
                DlgFileInfoContent* receiver = mailbox->receiver;
                // Leaves the list in its batch; nothing is posted.
                if (!receiver)
                    return;
                // Dropped with the receiver's posted events if it goes before this is delivered.
                QMetaObject::invokeMethod(
                    receiver,
                    [receiver, held, error, total] {
                        // The list is taken out of the batch only here, on delivery, so a call
                        // that is dropped earlier leaves it with the batch. The index is an empty
                        // one, as was the one given to the unit.
                        receiver->onGetFileVersionsDone(error, QPersistentModelIndex(), takeHanded(held), total);
                    },
                    Qt::QueuedConnection);
            });
    // The dedicated runner is preferred and the general pool is the fallback. After either call
    // the unit is not touched here again.
    if (ResFileVersionsRunner* runner = core->getFileVersionsRunner()) {
        runner->add(unit);
    } else if (ProcessingManager* pool = core->getProcessingManager()) {
        pool->addUnit(unit);
    } else {
        qWarning() << "File versions not listed: no work-unit pool";
        // Nobody took the unit, so it is freed here. No answer will come either, so the loading
        // screen has to be hidden on the spot.
        delete unit;
        m_loadingScreen->hide();
    }
}

// Runs on the GUI thread through the queued call, so it may touch widgets. The entries are raw
// pointers, and from here on this method answers for them until the model gets them.
void DlgFileInfoContent::onGetFileVersionsDone(quint32 error, QPersistentModelIndex, FileVersionsDataList fileVersions,
                                               qulonglong totalSize)
{
    // Comes first so that every way out below leaves the table uncovered.
    m_loadingScreen->hide();
    if (error != 0) {
        qWarning() << "TODO: No error handling" << error;
        // The model never sees this list, so its entries are freed here; an empty list is fine.
        qDeleteAll(fileVersions);
        return;
    }
    // There is nothing to free; the size label and the table keep what they had.
    if (fileVersions.isEmpty())
        return;
    // The total comes with the answer and is not summed up from the rows.
    m_lblTotalBackupSizeValue->setText(GuiUtils::sizeToString(totalSize));
    m_model->setVersions(fileVersions);
    fitTable();
}

// Replaces the rows of the table only; the total size label is not touched.
void DlgFileInfoContent::setFileVersions(const FileVersionsDataList& versions)
{
    m_model->setVersions(versions);
    fitTable();
}

// Measures the rows present at the time of the call, so it has to follow each setVersions(). The
// last column still stretches to the edge.
void DlgFileInfoContent::fitTable()
{
    m_tvFileVersions->resizeRowsToContents();
    m_tvFileVersions->resizeColumnsToContents();
}

void DlgFileInfoContent::showExtensionIcon(const QString& extension)
{
    const QIcon icon = FileLookups::current().fileTypeIcon(extension);
    m_lblExtensionIcon->setPixmap(icon.pixmap(m_extensionIconSize, QIcon::Normal, QIcon::Off));
}

// The lookup's description of the file kind wins. Failing that, the extension makes one, so "pdf"
// gives "PDF File", and a name without an extension gives "Unknown Type".
void DlgFileInfoContent::updateFileType(const QString& fileName, const QString& extension)
{
    QString type = FileLookups::current().fileKind(fileName);
    if (type.isEmpty())
        type = extension.isEmpty() ? m_unknownType : m_fileTypeTemplate.arg(extension.toUpper());
    m_lblFileTypeValue->setText(type);
}

// Starts from "Not Specified" with no icon and replaces that only as far as the lookups succeed.
// Clearing first keeps an earlier program's icon from staying behind when this runs again after a
// theme change.
void DlgFileInfoContent::updateOpensWith(const QString& fileName)
{
    const FileLookups& lookups = FileLookups::current();
    m_lblProgramIcon->clear();
    QString text = m_notSpecified;
    bool showIcon = false;
    const QString appPath = lookups.defaultAppPath(fileName);
    if (!appPath.isEmpty()) {
        const QPixmap icon = lookups.itemIcon(appPath).pixmap(m_programIconSize, QIcon::Normal, QIcon::Off);
        const QString name = lookups.defaultAppName(fileName);
        // A program whose name is unknown keeps the fallback text, and its icon stays hidden even
        // though the pixmap is set below.
        if (!name.isEmpty()) {
            text = name;
            showIcon = true;
        }
        m_lblProgramIcon->setPixmap(icon);
    }
    m_lblProgramIcon->setVisible(showIcon);
    m_lblOpensWithValue->setText(text);
}

void DlgFileInfoContent::onThemeChanged(os_themes::Themes)
{
    // The icon cache was emptied for the new appearance.
    const QString fileName = m_lblFileName->text();
    // The item was not kept, so both icons are looked up again by the name in the label. The file
    // type is text and does not depend on the theme.
    showExtensionIcon(Utils::getExtension(fileName));
    updateOpensWith(fileName);
    update();
}

void DlgFileInfoContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_tvFileVersions, QStringLiteral("orv_view_border"));
    // The scroll bars are widgets of their own and get their class separately from the table.
    GuiUtils::setCssClass(m_tvFileVersions->horizontalScrollBar(), QStringLiteral("orv_scroll"));
    GuiUtils::setCssClass(m_tvFileVersions->verticalScrollBar(), QStringLiteral("orv_scroll"));
    // The cast gives the list one element type, as its first entry is of a derived class.
    for (QLabel* label : {static_cast<QLabel*>(m_lblFileName), m_lblDateCreated, m_lblTotalBackupSize, m_lblFileType,
                          m_lblOpensWith, m_lblDateCreatedValue, m_lblTotalBackupSizeValue, m_lblFileTypeValue,
                          m_lblOpensWithValue})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnClose, QStringLiteral("accented_btn"));
    // Header and delegate have colour steps of their own; the repaint at the end makes the rows
    // show the delegate's new ones.
    m_headerView->applyColorScheme();
    m_delegate->applyColorScheme();
    m_tvFileVersions->viewport()->update();
}

// The first four texts are only stored, for use when values are filled in; the rest go straight to
// the widgets.
void DlgFileInfoContent::retranslate()
{
    // The extension replaces %1, so a translation has to keep that marker.
    m_fileTypeTemplate = tr("%1 File");
    m_notAvailable = tr("Not Available");
    m_unknownType = tr("Unknown Type");
    m_notSpecified = tr("Not Specified");
    m_btnClose->setText(tr("Close"));
    m_cdtTitle->setTitle(tr("File Info"));
    m_lblDateCreated->setText(tr("Date Created:"));
}

void DlgFileInfoContent::retranslateUi()
{
    // These three captions are filed under the context ending in "Class", which tr() does not
    // search.
    m_lblTotalBackupSize->setText(QCoreApplication::translate("DlgFileInfoContentClass", "Total Backup Size:"));
    m_lblFileType->setText(QCoreApplication::translate("DlgFileInfoContentClass", "File Type:"));
    m_lblOpensWith->setText(QCoreApplication::translate("DlgFileInfoContentClass", "Opens With:"));
    retranslate();
    // The column titles come from the model, so it has to renew them itself.
    m_model->retranslateHeaders();
}
