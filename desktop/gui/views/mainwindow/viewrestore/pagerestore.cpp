/*
 * Lets the user browse, search and tick a device's backed-up files and turns the ticks into a
 * restore job. activate asks for the device list, the chosen device asks for its snapshot dates,
 * and a picked date goes to m_restoreModel, whose tree the proxy, table, path and search models
 * build on. Slots map a view's index back to that tree and follow a linked copy before they touch
 * an item; ticks are mirrored in m_selectedFilesModel, which decides whether a restore can start.
 * Slow work runs in units with queued answers, and serial numbers drop the answers that a later
 * request has overtaken.
 */
#include "gui/views/mainwindow/viewrestore/pagerestore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/dialogs/restorelocation/preservefilestructwidget.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/mainwindow.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restorepathmodel.h"
#include "gui/models/restore/restoresearchmodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "gui/models/restoretablemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/restore/orvcalendarsnapshots.h"
#include "gui/restore/resdeletemanager.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/states/headerstatesmanager.h"
#include "gui/states/restorepagestateswidget.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipfileversions.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/views/mainwindow/viewrestore/fileextselectionchanger.h"
#include "gui/views/mainwindow/viewrestore/nothingtorestore.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "processingunits/processingmanager.h"
#include "records/comboboxitem.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetfileversionsunit.h"
#include "processingunits/resgetsnapshotdatesunit.h"
#include "records/fileversionstreedata.h"
#include "sorting/sortkeys.h"
#include "startup/pageid.h"
#include "states/statesmanagersholder.h"
#include "tracking/trackingmanager.h"

// restore actions
#include "device/deviceinfo.h"
#include "gui/dialogs/dlgfileinfo/dlgfileinfo.h"
#include "gui/dialogs/restorelocation/dlgrestorelocation.h"
#include "gui/settings/settingswindow.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/orvrestorejob.h"
#include "pathtags/tagmanager.h"
#include "platform/linux/icongrabber.h"
#include "processingunits/resexpandselectedfilesunit.h"
#include "selection/originalvolumes.h"
#include "settings/restorelocationoffer.h"
#include "settings/restorelocations.h"
#include "settings/settingsmanager.h"

namespace {

// Applies to non-empty text only: "ab" is refused with a warning, "abc" is searched, and an empty
// text passes, so that a search by size or date alone is possible.
constexpr int kMinSearchChars = 3;
// Header state ids of the restore page.
constexpr int kRestoreErrorState = 8;
constexpr int kRestorePausedState = 7;
// Has to equal the context in the QT_TRANSLATE_NOOP marks below; with another context the lookup
// finds nothing and returns the English source text.
const char* const kTrContext = "PageRestore";
// Appended to the search field's own class while the too-short warning shows.
const QString kErrorBoxClass = QStringLiteral(" error_box");

// Does the lookup at run time only. The caller wraps the literal in QT_TRANSLATE_NOOP, because the
// translation tools collect marked literals and cannot see through this function.
QString trText(const char* text)
{
    return QCoreApplication::translate(kTrContext, text);
}

QSize scaledSize(int w, int h)
{
    return QSize(GuiUtils::scaled(w), GuiUtils::scaled(h));
}

} // namespace

// Builds from the bottom up: models, the widgets that show them, the overlays parented to those
// widgets, and then the wiring. initWidgets, connectSignals and the other helpers use the objects
// made above them without null checks, so a new member has to be created before those calls.
PageRestore::PageRestore(QWidget* parent) : IPage(parent)
{
    // Queued connections copy their arguments through the meta type system, so these types have to
    // be registered before the first such signal is emitted.
    qRegisterMetaType<RestoreFileDataList>("RestoreFileDataList");
    qRegisterMetaType<FileVersionsTreeDataList>("FileVersionsTreeDataList");
    qRegisterMetaType<FileVersionsDataList>("FileVersionsDataList");
    qRegisterMetaType<QPersistentModelIndex>("QPersistentModelIndex");
    qRegisterMetaType<QList<quint64>>("QList<quint64>");
    registerRestoreItemMetaTypes();

    m_deviceIcon.addFile(QStringLiteral(":/common/desktop_14_15.svg"), QSize(), QIcon::Normal, QIcon::Off);
    m_deviceIcon.addFile(QStringLiteral(":/common/desktop_active.svg"), QSize(), QIcon::Active, QIcon::Off);

    m_restorePathModel = new RestorePathModel(this);
    m_restoreModel = new RestoreModel(this);
    m_restoreTableModel = new RestoreTableModel(this);
    // The table shows m_restoreModel while browsing and m_restoreSearchModel during a search;
    // startSearch and leaveSearchMode swap the source and show or hide the path column along with
    // it.
    m_restoreTableModel->setSourceModel(m_restoreModel);
    m_restoreTableModel->setColumnVisible(sort_keys::FilePathColumn, false);
    m_restoreTableModel->setColumnVisible(sort_keys::TypeColumn, false);
    m_selectedFilesModel = new SelectedFilesRestoreModel(this);
    m_restoreTreeProxy = new RestoreTreeProxy(this);
    m_restoreTreeProxy->setSourceModel(m_restoreModel);
    m_restoreSearchModel = new RestoreSearchModel(m_restoreModel, this);

    setupUi();

    // Half-transparent sheets over the two bars for a device without backups. Lying above the
    // controls, they also catch the mouse. They belong to no layout, so placeCovers has to give
    // them their geometry.
    m_wTopCover = new QWidget(m_ui.m_wContent);
    m_wBottomCover = new QWidget(m_ui.m_wBottomContent);
    for (QWidget* cover : {m_wTopCover, m_wBottomCover}) {
        GuiUtils::setCssClass(cover, "page_content");
        auto* effect = new QGraphicsOpacityEffect(cover);
        effect->setOpacity(0.5);
        cover->setGraphicsEffect(effect);
        cover->setAttribute(Qt::WA_StyledBackground);
    }
    m_wNothingToRestore = new NothingToRestore(m_ui.m_wContent);

    m_calendar = new OrvCalendarSnapshots;
    m_calendarTooltip = new TooltipContainer(this);
    m_calendarTooltip->setContentWidget(m_calendar);
    m_calendarTooltip->setContentMargins(QMargins(1, 1, 1, 7));
    m_calendarTooltip->adjustContentSize();
    m_calendarTooltip->adjustSize();

    m_processingScreen = new OrvLoadingScreen(m_ui.m_wContent);
    m_browserLoadingScreen = new OrvLoadingScreen(m_ui.m_wBottomContent);
    m_indexingScreen = new OrvLoadingScreen(m_ui.m_wContent);
    m_btnAbortIndexing = new OrvButtonWidget;

    m_extSelectionChanger = new FileExtSelectionChanger(m_restoreModel, m_selectedFilesModel, this);
    m_fileVersions = new TooltipFileVersions;
    m_versionsTooltip = new TooltipContainer(this);
    m_versionsTooltip->setTooltipType(2);
    m_versionsTooltip->setContentWidget(m_fileVersions);

    m_deleteManager = new ResDeleteManager(this, m_restoreModel, m_ui.m_wContent);
    m_lblDisasterRecovery = new QLabel;

    initWidgets();
    createSearchTooltip();
    setCssStyles();
    applyScaling();
    retranslateTexts();
    retranslateUi();
    connectSignals();
    initRestoreActions();

    // Without a holder, or with a header manager of another type, the states widget is not
    // registered and the page is built all the same.
    if (StatesManagersHolder* holder = OrvDeskCore::instance()->getStatesManagersHolder()) {
        if (auto* header = dynamic_cast<HeaderStatesManager*>(holder->manager(StatesManagersHolder::Header)))
            header->addStatesWidget(m_ui.m_wStatesWidget);
    }
    // Hidden one by one because child widgets that are not hidden explicitly would appear together
    // with the page when it is first shown.
    m_wTopCover->hide();
    m_wBottomCover->hide();
    m_wNothingToRestore->hide();
    m_ui.m_btnFileType->hide();
    m_processingScreen->hide();
    m_browserLoadingScreen->hide();
    m_indexingScreen->hide();
}

PageRestore::~PageRestore()
{
    // The views go with the page's widgets after the models; they must not read them meanwhile.
    m_ui.m_wSplitter->setModels(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Deleted by hand because the order matters and QObject would delete the children only after
    // this body, in its own order. The models that read m_restoreModel or its items go before it,
    // and m_selectedFilesModel is cleared while the items it lists still exist.
    delete m_restorePathModel;
    m_selectedFilesModel->clear();
    delete m_restoreSearchModel;
    delete m_restoreTreeProxy;
    delete m_restoreTableModel;
    delete m_selectedFilesModel;
    // Before m_restoreModel, because its destructor stops a running search through that model's
    // pool.
    delete m_extSelectionChanger;
    delete m_deleteManager;
    delete m_restoreModel;
    delete m_wNothingToRestore;
    delete m_wBottomCover;
    delete m_wTopCover;
    delete m_calendarTooltip; // owns m_calendar as its content
    delete m_versionsTooltip; // owns m_fileVersions
    delete m_processingScreen;
    delete m_browserLoadingScreen;
    delete m_indexingScreen; // owns m_btnAbortIndexing
    delete m_lblDisasterRecovery;
}

// Creates the widget tree and the layouts only; fonts, icons, texts and connections follow in
// other methods. The browser and the bottom bar share m_wBottomContent so that a loading screen
// can cover them without the top bar, and so that startExpansion can disable them in one call.
void PageRestore::setupUi()
{
    setObjectName(QStringLiteral("PageRestoreClass"));
    m_ui.m_vlPageContent = new QVBoxLayout(this);
    m_ui.m_vlPageContent->setSpacing(0);
    m_ui.m_vlPageContent->setContentsMargins(0, 0, 0, 0);
    m_ui.m_wStatesWidget = new RestorePageStatesWidget(this);
    m_ui.m_wStatesWidget->setObjectName(QStringLiteral("m_wStatesWidget"));
    // The sizes in this method are unscaled. applyScaling adapts the widgets it lists, so a new
    // control with a fixed size has to be added there as well.
    m_ui.m_wStatesWidget->setFixedHeight(53);
    m_ui.m_vlPageContent->addWidget(m_ui.m_wStatesWidget);

    m_ui.m_wContent = new QWidget(this);
    m_ui.m_wContent->setObjectName(QStringLiteral("m_wContent"));
    m_ui.m_vlContent = new QVBoxLayout(m_ui.m_wContent);
    m_ui.m_vlContent->setSpacing(0);
    m_ui.m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_ui.m_vlPageContent->addWidget(m_ui.m_wContent);

    m_ui.m_wTop = new QWidget(m_ui.m_wContent);
    m_ui.m_wTop->setObjectName(QStringLiteral("m_wTop"));
    m_ui.m_hlTop = new QHBoxLayout(m_ui.m_wTop);
    m_ui.m_hlTop->setSpacing(8);
    m_ui.m_hlTop->setContentsMargins(20, 8, 20, 8);
    m_ui.m_btnDeviceName = new OrvComboBox(m_ui.m_wTop);
    m_ui.m_btnDeviceName->setObjectName(QStringLiteral("m_btnDeviceName"));
    m_ui.m_btnDeviceName->setFixedSize(205, 30);
    m_ui.m_hlTop->addWidget(m_ui.m_btnDeviceName);
    m_ui.m_btnCalendar = new OrvArrowedButton(m_ui.m_wTop);
    m_ui.m_btnCalendar->setObjectName(QStringLiteral("m_btnCalendar"));
    m_ui.m_btnCalendar->setFixedSize(185, 30);
    m_ui.m_btnCalendar->setCheckable(true);
    m_ui.m_hlTop->addWidget(m_ui.m_btnCalendar);
    m_ui.m_leSearchField = new OrvSearchField(m_ui.m_wTop);
    m_ui.m_leSearchField->setObjectName(QStringLiteral("m_leSearchField"));
    m_ui.m_leSearchField->setFixedSize(185, 30);
    m_ui.m_hlTop->addWidget(m_ui.m_leSearchField);
    m_ui.m_btnFileType = new OrvFileTypesWidget(m_ui.m_wTop);
    m_ui.m_btnFileType->setObjectName(QStringLiteral("m_btnFileType"));
    m_ui.m_btnFileType->setFixedSize(155, 30);
    m_ui.m_hlTop->addWidget(m_ui.m_btnFileType);
    m_ui.m_hlTop->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.m_infoIcon = new InfoIcon(m_ui.m_wTop);
    m_ui.m_infoIcon->setObjectName(QStringLiteral("m_infoIcon"));
    m_ui.m_hlTop->addWidget(m_ui.m_infoIcon);
    m_ui.m_btnDisasterRecovery = new OrvButton(m_ui.m_wTop);
    m_ui.m_btnDisasterRecovery->setObjectName(QStringLiteral("m_btnDisasterRecovery"));
    m_ui.m_btnDisasterRecovery->setFixedHeight(30);
    m_ui.m_hlTop->addWidget(m_ui.m_btnDisasterRecovery);
    m_ui.m_vlContent->addWidget(m_ui.m_wTop);

    m_ui.m_wBottomContent = new QWidget(m_ui.m_wContent);
    m_ui.m_wBottomContent->setObjectName(QStringLiteral("m_wBottomContent"));
    m_ui.m_vlBottomContent = new QVBoxLayout(m_ui.m_wBottomContent);
    m_ui.m_vlBottomContent->setSpacing(0);
    m_ui.m_vlBottomContent->setContentsMargins(0, 0, 0, 0);
    m_ui.m_wSplitter = new RestoreSplitterView(m_ui.m_wBottomContent);
    m_ui.m_wSplitter->setObjectName(QStringLiteral("m_wSplitter"));
    m_ui.m_wSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ui.m_vlBottomContent->addWidget(m_ui.m_wSplitter);

    m_ui.m_wBottom = new QWidget(m_ui.m_wBottomContent);
    m_ui.m_wBottom->setObjectName(QStringLiteral("m_wBottom"));
    m_ui.m_hlBottom = new QHBoxLayout(m_ui.m_wBottom);
    m_ui.m_hlBottom->setSpacing(9);
    m_ui.m_hlBottom->setContentsMargins(20, 10, 20, 10);
    m_ui.m_lblRestoreTo = new QLabel(m_ui.m_wBottom);
    m_ui.m_lblRestoreTo->setObjectName(QStringLiteral("m_lblRestoreTo"));
    m_ui.m_hlBottom->addWidget(m_ui.m_lblRestoreTo);
    m_ui.m_btnLocation = new OrvComboBox(m_ui.m_wBottom);
    m_ui.m_btnLocation->setObjectName(QStringLiteral("m_btnLocation"));
    m_ui.m_btnLocation->setFixedSize(300, 30);
    m_ui.m_hlBottom->addWidget(m_ui.m_btnLocation);
    m_ui.m_btnBrowseLocation = new QPushButton(m_ui.m_wBottom);
    m_ui.m_btnBrowseLocation->setObjectName(QStringLiteral("m_btnBrowseLocation"));
    m_ui.m_btnBrowseLocation->setFixedSize(25, 30);
    m_ui.m_hlBottom->addWidget(m_ui.m_btnBrowseLocation);
    // Kept in a member, unlike the expanding spacers, because its fixed width has to be scaled
    // later.
    m_ui.m_locationSpacer = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_ui.m_hlBottom->addItem(m_ui.m_locationSpacer);
    m_ui.m_wPreserveFileStruct = new PreserveFileStructWidget(m_ui.m_wBottom);
    m_ui.m_wPreserveFileStruct->setObjectName(QStringLiteral("m_wPreserveFileStruct"));
    m_ui.m_hlBottom->addWidget(m_ui.m_wPreserveFileStruct);
    m_ui.m_hlBottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.m_btnRestoreNow = new OrvButton(m_ui.m_wBottom);
    m_ui.m_btnRestoreNow->setObjectName(QStringLiteral("m_btnRestoreNow"));
    m_ui.m_btnRestoreNow->setFixedHeight(45);
    m_ui.m_hlBottom->addWidget(m_ui.m_btnRestoreNow);
    m_ui.m_vlBottomContent->addWidget(m_ui.m_wBottom);
    m_ui.m_vlContent->addWidget(m_ui.m_wBottomContent);
}

// Puts the controls in the state of a page that has no device yet. Three buttons start disabled
// and are enabled elsewhere: restore by onContentIsEmpty once files are chosen, disaster recovery
// by onUserDevicesUpdated once the device list is in, and the calendar by onGetSnapshotDatesDone
// once there are dates.
void PageRestore::initWidgets()
{
    m_ui.m_btnRestoreNow->setEnabled(false);
    m_ui.m_btnRestoreNow->setButtonType(0);
    m_ui.m_btnRestoreNow->setIcon(OrvButton::IconRight, QStringLiteral(":/pagerestore/restore_white_32_32.svg"));
    m_ui.m_btnDisasterRecovery->setButtonType(2);
    m_ui.m_btnDisasterRecovery->setEnabled(false);

    m_ui.m_btnCalendar->setIcon(QStringLiteral(":/common/calendar_15_15.svg"));
    m_ui.m_btnCalendar->setFont(GuiUtils::createFont(11, false, false));
    m_ui.m_btnCalendar->setEnabled(false);
    m_ui.m_lblRestoreTo->setFont(GuiUtils::createFont(11, false, false));

    for (OrvComboBox* box : {m_ui.m_btnDeviceName, m_ui.m_btnLocation})
        box->setFont(GuiUtils::createFont(11, true, false));
    m_ui.m_btnDeviceName->setTrackingName(QStringLiteral("Device name"));
    m_ui.m_btnLocation->setTrackingName(QStringLiteral("Restore to"));
    m_ui.m_btnLocation->setShowToolTips(true);
    m_ui.m_btnDeviceName->setIconSize(scaledSize(14, 15));

    // The views only borrow these models; the destructor detaches them again with nulls before it
    // deletes them.
    m_ui.m_wSplitter->setModels(m_restorePathModel, m_restoreModel, m_restoreTableModel, m_selectedFilesModel,
                                m_restoreTreeProxy);
    m_ui.m_wSplitter->initViews();
    m_ui.m_btnFileType->setTrackingName(trackingName());

    m_lblDisasterRecovery->setWordWrap(true);
    m_lblDisasterRecovery->setFont(GuiUtils::createFont(11, false, false));
    m_lblDisasterRecovery->setFixedWidth(GuiUtils::scaled(163));
    m_ui.m_infoIcon->setTooltipWidget(m_lblDisasterRecovery);
    m_ui.m_infoIcon->setTooltipOrientation(1);

    // eventFilter watches the popup and its button so that the button's checked state follows the
    // popup, whatever closes it.
    m_calendarTooltip->installEventFilter(this);
    m_ui.m_btnCalendar->installEventFilter(this);

    m_processingScreen->setTitle(OrvTrString(QT_TRANSLATE_NOOP("OrvLoadingScreen", "Processing..."), "OrvLoadingScreen"));
    m_browserLoadingScreen->setTitle(
        OrvTrString(QT_TRANSLATE_NOOP("OrvLoadingScreen", "Processing..."), "OrvLoadingScreen"));
    m_indexingScreen->setTitle(OrvTrString(QT_TRANSLATE_NOOP("PageRestore", "Indexing Files..."), kTrContext));
    m_btnAbortIndexing->setFont(GuiUtils::createFont(13, false, true));
    m_btnAbortIndexing->setIconPosition(OrvButtonWidget::IconLeft);
    m_btnAbortIndexing->setIcon(QStringLiteral(":/common/abort_15_15.svg"), scaledSize(15, 15));
    m_btnAbortIndexing->setCursor(Qt::PointingHandCursor);
    m_indexingScreen->addButton(m_btnAbortIndexing);
}

void PageRestore::createSearchTooltip()
{
    m_searchErrorTooltip = new TooltipContainer(m_ui.m_leSearchField);
    m_searchErrorTooltip->setTooltipType(0);
    m_searchErrorTooltip->setPlaceBelow(false);
    m_searchErrorMessage = new TooltipMessage;
    m_searchErrorMessage->setType(1);
    m_searchErrorTooltip->setContentWidget(m_searchErrorMessage);
    // Lets eventFilter take the error class off the search field as soon as the warning hides.
    m_searchErrorTooltip->installEventFilter(this);
}

void PageRestore::setCssStyles()
{
    GuiUtils::setCssClass(this, "page_content");
    GuiUtils::setCssClass(m_ui.m_lblRestoreTo, "orv_lighter_text");
    GuiUtils::setCssClass(m_ui.m_btnBrowseLocation, "orv_btn browse_location_btn");
    // The button has no text: the folder icon tells what it does, in the theme's drawing.
    const auto showFolderIcon = [this] { m_ui.m_btnBrowseLocation->setIcon(IconGrabber::getFolderIcon()); };
    showFolderIcon();
    // Not part of the lambda, because setIcon leaves the icon size alone.
    m_ui.m_btnBrowseLocation->setIconSize(QSize(GuiUtils::scaled(16), GuiUtils::scaled(16)));
    // The button holds the icon it was given, so a theme change needs the icon fetched and set
    // again.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::themeChanged, this, showFolderIcon);
    GuiUtils::setCssClass(m_ui.m_btnRestoreNow, "accented_btn");
    GuiUtils::setCssClass(m_ui.m_btnDisasterRecovery, "accented_red_btn");
    GuiUtils::setCssClass(m_ui.m_btnCalendar, "orv_dashed_arrow_button orv_text bg_white");
    GuiUtils::setCssClass(m_btnAbortIndexing, "orv_lighter_red");
}

void PageRestore::applyScaling()
{
    // Set before the early return below, since placing the versions tooltip needs it even without
    // a scale object.
    m_versionsArrowOffset = GuiUtils::scaled(130);
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    if (!scale)
        return;
    // These have a fixed height and leave their width to the layout, so only the height is scaled;
    // the group after them is fixed in both directions. The list type is spelled out because
    // pointers to different widget classes would not deduce to one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui.m_wStatesWidget, m_ui.m_btnDisasterRecovery,
                                                     m_ui.m_btnRestoreNow})
        scale->scaleHeight(w);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui.m_btnCalendar, m_ui.m_btnDeviceName,
                                                     m_ui.m_leSearchField, m_ui.m_btnFileType, m_ui.m_btnLocation,
                                                     m_ui.m_btnBrowseLocation})
        scale->scaleSize(w);
    scale->scaleSpacer(m_ui.m_locationSpacer, QSizePolicy::Fixed, QSizePolicy::Minimum);
    for (QHBoxLayout* layout : {m_ui.m_hlTop, m_ui.m_hlBottom}) {
        scale->scaleMargins(layout);
        scale->scaleSpacing(layout);
    }
}

// Wires the browsing side of the page, once for its whole life; initRestoreActions does the same
// for the restore controls. The one connection that comes and goes is that to the account, which
// activate makes and deactivate cuts.
void PageRestore::connectSignals()
{
    RestoreSplitterView* splitter = m_ui.m_wSplitter;
    connect(m_ui.m_leSearchField, &OrvSearchField::criteriaChanged, this, &PageRestore::onSearchCriteriaChanged);
    connect(m_ui.m_leSearchField, &OrvSearchField::searchStopped, this, &PageRestore::stopSearch);
    connect(splitter, &FileSplitterViewBase::searchStopped, this, &PageRestore::stopSearch);
    connect(m_ui.m_btnCalendar, &QPushButton::toggled, this, &PageRestore::onBtnCalendarToggled);
    connect(splitter, &FileSplitterViewBase::searchOptionChanged, this, &PageRestore::onSearchOptionChanged);
    connect(splitter, &FileSplitterViewBase::searchTryAgainClicked, this, &PageRestore::onSearchTryAgainClicked);
    connect(m_wNothingToRestore, &NothingToRestore::btnBackupNowClicked, this, &PageRestore::onBtnBackupNowClicked);
    connect(m_ui.m_btnDeviceName, &OrvComboBox::currentIndexChanged, this, &PageRestore::onDeviceChanged);
    connect(m_calendar, &OrvCalendarSnapshots::newSnapshotDateSelected, this, &PageRestore::onSnapshotDateChanged);
    connect(m_fileVersions, &TooltipFileVersions::currentVersionChanged, this, &PageRestore::onFileVersionChanged);
    connect(m_ui.m_btnFileType, &OrvFileTypesWidget::selectionChanged, this,
            &PageRestore::onBtnFileTypeSelectionChanged);
    // The overlay goes up with started and comes down in onExtSelectionChangerFinished, which also
    // runs when the search ends with an error.
    connect(m_extSelectionChanger, &FileExtSelectionChanger::started, m_processingScreen, &QWidget::show);
    connect(m_extSelectionChanger, &FileExtSelectionChanger::finished, this,
            &PageRestore::onExtSelectionChangerFinished);
    connect(m_restoreSearchModel, &RestoreSearchModel::searchResultsPageProcessed, splitter,
            &FileSplitterViewBase::updateSearchWidgetState);
    connect(m_selectedFilesModel, &SelectedFilesRestoreModel::contentIsEmpty, this, &PageRestore::onContentIsEmpty);
    connect(m_selectedFilesModel, &SelectedFilesRestoreModel::contentIsEmpty, splitter,
            &RestoreSplitterView::onSelFilesEmpty);
    connect(m_restoreModel, &RestoreModel::refreshStarted, this, &PageRestore::onRestoreModelRefreshStarted);
    connect(m_restoreModel, &RestoreModel::refreshFinished, this, &PageRestore::onRestoreModelRefreshFinished);
    connect(splitter, &FileSplitterViewBase::computerNameCheckboxClicked, this,
            &PageRestore::onComputerNameCheckboxClicked);
    // Direct here and below because these signals carry a QModelIndex. Such an index is good only
    // until its model changes, so the slot has to run before the emitter goes on and must not wait
    // in the event queue.
    connect(m_restoreModel, &RestoreModel::itemChecked, this, &PageRestore::onItemChecked, Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::pathViewCurrentChanged, this, &PageRestore::onPathViewCurrentChanged,
            Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::folderDoubleClicked, this, &PageRestore::onFolderDoubleClicked,
            Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::browseFoldersCheckStateChanged, this,
            &PageRestore::onBrowseFoldersCheckStateChanged, Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::folderCheckStateChanged, this, &PageRestore::onFolderCheckStateChanged,
            Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::browseFoldersCurrentChanged, this,
            &PageRestore::onBrowseFoldersCurrentChanged, Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::selFilesRemoveClicked, this, &PageRestore::onSelFilesRemoveClicked,
            Qt::DirectConnection);
    connect(splitter, &RestoreSplitterView::itemRightClicked, this, &PageRestore::onItemRightClicked,
            Qt::DirectConnection);
    connect(splitter, &RestoreSplitterView::prevVersionsClicked, this, &PageRestore::onPrevVersionsClicked,
            Qt::DirectConnection);
    connect(splitter, &RestoreSplitterView::selFilesPrevVersionsClicked, this, &PageRestore::onPrevVersionsClicked,
            Qt::DirectConnection);
    connect(splitter, &FileSplitterViewBase::selectionBarCheckChanged, this, &PageRestore::onSelectionBarCheckChanged);
    connect(splitter, &FileSplitterViewBase::viewModeSwitched, this, &PageRestore::onViewModeSwitched);
    connect(m_ui.m_wStatesWidget, &IStatesWidget::currentStateChanged, this, &PageRestore::onCurrentStateChanged);
}

int PageRestore::pageId() const
{
    return PageId::Restore;
}

QString PageRestore::trackingName() const
{
    return QStringLiteral("PageRestore");
}

// Runs again on each language change, so the methods it calls must only set texts and never create
// or connect anything.
void PageRestore::retranslate()
{
    retranslateTexts();
    retranslateUi();
    m_wNothingToRestore->retranslate();
    m_selectedFilesModel->retranslateHeaders();
}

void PageRestore::retranslateTexts()
{
    m_ui.m_leSearchField->setPlaceholderText(trText(QT_TRANSLATE_NOOP("PageRestore", "Search...")));
    // Also the marker for restoring in place: startRestore compares the current location with it.
    // currentLocation returns this member for entry 0 instead of the entry's text, so the
    // comparison still holds when the selector was filled in another language.
    m_strOriginalLocation = trText(QT_TRANSLATE_NOOP("PageRestore", "Original Location"));
    m_strLoadingDates = trText(QT_TRANSLATE_NOOP("PageRestore", "Loading Dates..."));
    m_strChooseLocation = trText(QT_TRANSLATE_NOOP("PageRestore", "Choose Restore Location"));
    m_ui.m_btnBrowseLocation->setToolTip(m_strChooseLocation);
    m_btnAbortIndexing->setText(trText(QT_TRANSLATE_NOOP("PageRestore", "Cancel")));
    m_searchErrorMessage->setErrorText(trText(QT_TRANSLATE_NOOP("PageRestore", "Error")));
    // Carries the number as %1 and both plural forms in braces; parsePluralStr resolves them for
    // 3. Without a language manager the plain English sentence is used, which gives "Please enter
    // at least 3 characters".
    const QString description =
        trText(QT_TRANSLATE_NOOP("PageRestore", "Please enter at least %1 {/%1/characters|character/}"));
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_searchErrorMessage->setErrorDesc(language ? language->parsePluralStr(description, uint(kMinSearchChars))
                                                : QStringLiteral("Please enter at least %1 characters").arg(kMinSearchChars));
    m_lblDisasterRecovery->setText(GuiUtils::withLineHeight(
        trText(QT_TRANSLATE_NOOP("PageRestore",
                                 "Disaster Recovery will restore all your backed up files for this device.<br><br> "
                                 "This process might take significant time to complete and might require a large "
                                 "amount of hard drive space on this device. <b>We recommend that you only use this "
                                 "feature in the event that you have lost ALL your data.</b>")),
        125));
}

void PageRestore::retranslateUi()
{
    setWindowTitle(QString());
    m_ui.m_btnDisasterRecovery->setText(QCoreApplication::translate("PageRestoreClass", "Disaster Recovery"));
    m_ui.m_lblRestoreTo->setText(QCoreApplication::translate("PageRestoreClass", "Restore To"));
    m_ui.m_btnRestoreNow->setText(QCoreApplication::translate("PageRestoreClass", "Restore Now"));
    m_ui.m_btnBrowseLocation->setText(QString());
}

void PageRestore::activate()
{
    // Written before the busy check, so that a running deletion learns that the page is in front
    // again. The rest is skipped then, which leaves the tree and the device list as the deletion
    // found them.
    m_deleteManager->m_pageActive = true;
    if (m_deleteManager->isBusy())
        return;
    // A second activation without a leave in between is turned into leave and return, so that the
    // old device, tree and search are dropped before the reload. deactivate clears m_pageActive,
    // which is why it is set once more below.
    if (m_isActive)
        deactivate();
    m_isActive = true;
    m_deleteManager->m_pageActive = true;
    // Connected only while the page is active: a device list that arrives later must not refill a
    // page the user has left.
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount()) {
        connect(account, &UserAccount::userDevicesUpdated, this, &PageRestore::onUserDevicesUpdated,
                Qt::UniqueConnection);
    }
    updateUserDevicesList();
    loadRestoreSettings();
}

// Starts the loading chain; the answer arrives in onUserDevicesUpdated. What belonged to the
// former device is reset here, and disaster recovery stays disabled until a list has come without
// an error.
void PageRestore::updateUserDevicesList()
{
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->updateUserDevices();
    m_restorePathModel->clear();
    m_ui.m_wSplitter->setComputerNameCheckState(Qt::Unchecked);
    m_ui.m_btnDisasterRecovery->setEnabled(false);
    m_ui.m_wSplitter->setSelectionBarChecked(false);
    m_ui.m_btnFileType->clearSelection();
}

// Takes the page back to its empty state. Search mode is left first because it maps the remembered
// folder through the models, which needs the tree; then the holders of items let go, and only then
// is the tree cleared. While a deletion runs, only the flag changes and the tree stays.
void PageRestore::deactivate()
{
    m_deleteManager->m_pageActive = false;
    if (m_deleteManager->isBusy())
        return;
    m_isActive = false;
    leaveSearchMode();
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        disconnect(account, &UserAccount::userDevicesUpdated, this, &PageRestore::onUserDevicesUpdated);
    releaseTreeItems();
    m_restoreModel->clear();
    // Makes a dates answer that is still on its way stale, so that it cannot fill the calendar
    // after the page was left.
    ++m_datesSerial;
    m_calendar->clearSnapshotDates();
    m_ui.m_btnDeviceName->clear();
}

// Drops what the page shows of running work. The restore job itself is not aborted here:
// resetRestoreActions only cuts its signals and forgets it.
void PageRestore::resetOnLogout()
{
    m_indexingScreen->hide();
    m_deleteManager->reset();
    resetRestoreActions();
}

QList<RestoreItemData*> PageRestore::getSelectedItems() const
{
    return m_selectedFilesModel->getItemsCopy();
}

// Takes tree items away from the versions tooltip and from the list of chosen files, which are
// both handed pointers to them. It has to run before the tree is cleared or replaced, as
// deactivate, onDeviceChanged and onSnapshotDateChanged do; otherwise those pointers would outlive
// their items.
void PageRestore::releaseTreeItems()
{
    m_versionsTooltip->hide();
    m_fileVersions->setVersions(FileVersionsDataList(), nullptr);
    m_selectedFilesModel->clear();
}

// Translates an index from one of the page's views into its source model. A table index is first
// moved to column 0 of its row, so a click at row 4, column 2 is mapped as (4, 0). The table's
// source is whatever it has at the moment, which during a search is m_restoreSearchModel. An index
// of any other model comes back unchanged.
QModelIndex PageRestore::mapToRestoreModel(const QModelIndex& index) const
{
    if (index.model() == m_restoreTreeProxy)
        return m_restoreTreeProxy->mapToSource(index);
    if (index.model() == m_restoreTableModel)
        return m_restoreTableModel->mapToSource(m_restoreTableModel->index(index.row(), 0, index.parent()));
    return index;
}

// Takes the internal pointer for an item without checking which model the index belongs to, so a
// view's index has to go through mapToRestoreModel first. An invalid index gives null.
RestoreItemData* PageRestore::itemOf(const QModelIndex& restoreIndex)
{
    return restoreIndex.isValid() ? static_cast<RestoreItemData*>(restoreIndex.internalPointer()) : nullptr;
}

// Picks the linked copy where an item has one. Ticks are read and set on the result, so a slot
// that skipped this step would act on another item than the rest of the page. It follows one link
// only, and null stays null.
RestoreItemData* PageRestore::workItem(RestoreItemData* item)
{
    return item && item->getLinkedCopy() ? item->getLinkedCopy() : item;
}

// The counterpart of workItem for indexes. The linked copy has a place of its own in the tree, so
// its index is looked up by its path.
QModelIndex PageRestore::workIndex(const QModelIndex& restoreIndex) const
{
    RestoreItemData* item = itemOf(restoreIndex);
    if (item && item->getLinkedCopy())
        return m_restoreModel->findIndexByPath(item->getLinkedCopy()->getPath());
    return restoreIndex;
}

// The root's state stands for the whole device. It is a plain number, so it is matched by hand to
// the enum; a missing root and any value other than checked or partially checked show as
// unchecked.
void PageRestore::updateComputerNameCheckState()
{
    const RestoreItemDataSPtr& root = m_restoreModel->rootItem();
    const quint32 state = root ? root->getCheckState() : quint32(Qt::Unchecked);
    m_ui.m_wSplitter->setComputerNameCheckState(state == Qt::Checked
                                                    ? Qt::Checked
                                                    : (state == Qt::PartiallyChecked ? Qt::PartiallyChecked
                                                                                     : Qt::Unchecked));
}

// Fills the selector and preselects this computer, recognised by the account's device name. With
// devices A, B and C and the name B, the count is 2 right after B was added, so current becomes 1;
// without a match entry 0 is taken. An error leaves the selector as it was.
void PageRestore::onUserDevicesUpdated(uint errCode)
{
    if (errCode != 0) {
        qWarning() << "PageRestore: the device list failed with" << errCode;
        return;
    }
    m_ui.m_btnDisasterRecovery->setEnabled(true);
    m_ui.m_btnDeviceName->clear();
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    if (!account)
        return;
    const QList<UserAccount::Device> devices = account->getDevices();
    if (devices.isEmpty())
        return;
    int current = 0;
    for (const UserAccount::Device& device : devices) {
        // Each device is a pair of id and name: the name is what the user sees, and the id is the
        // data that onDeviceChanged reads back under Qt::UserRole.
        m_ui.m_btnDeviceName->addItem(device.second, m_deviceIcon, device.first);
        if (device.second == account->getDeviceName())
            current = m_ui.m_btnDeviceName->count() - 1;
    }
    m_ui.m_btnDeviceName->setCurrentIndex(current);
    // Called directly so that loading the device does not depend on setCurrentIndex emitting a
    // change, for instance when that entry was already the current one.
    onDeviceChanged(m_ui.m_btnDeviceName->currentIndex());
}

// Switches the whole page to another device. The old tree is let go first: search mode is left
// while its remembered folder can still be mapped, then the path bar, the tooltip and the chosen
// files are emptied. Only after that do the models get the new id.
void PageRestore::onDeviceChanged(int index)
{
    leaveSearchMode();
    m_restorePathModel->clear();
    releaseTreeItems();
    m_ui.m_wSplitter->setComputerNameCheckState(Qt::Unchecked);
    // Works from the entry's index because m_deviceId still names the previous device at this
    // point.
    requestSnapshotDates(index);
    m_deviceId = m_ui.m_btnDeviceName->itemData(index, Qt::UserRole).toString();
    const QString deviceName = m_ui.m_btnDeviceName->itemData(index, ComboBoxItem::TextRole).toString();
    // These three get the id together; one left out would go on searching or listing the previous
    // device's files.
    m_restoreModel->setDeviceId(m_deviceId);
    m_restoreSearchModel->setDeviceId(m_deviceId);
    m_extSelectionChanger->setDeviceId(m_deviceId);
    m_ui.m_wSplitter->setComputerName(deviceName);
    m_ui.m_wSplitter->setSelectionBarChecked(false);
}

// Asks for the snapshot dates of one selector entry. The old dates are wiped and the serial is
// raised before any early return, so an entry without an id, or a missing pool, also leaves no
// dates of the former device behind and makes its pending answer stale.
void PageRestore::requestSnapshotDates(int entry)
{
    m_snapshotDate = 0;
    m_latestSnapshotDate = 0;
    ++m_datesSerial;
    m_calendar->clearSnapshotDates();
    const QString deviceId = m_ui.m_btnDeviceName->itemData(entry, Qt::UserRole).toString();
    if (deviceId.isEmpty())
        return;
    OrvDeskCore* core = OrvDeskCore::instance();
    ProcessingManager* pool = core->getProcessingManager();
    if (!pool)
        return;
    m_ui.m_btnCalendar->setText(m_strLoadingDates);
    m_ui.m_btnCalendar->setEnabled(false);
    auto* unit = new ResGetSnapshotDatesUnit(deviceId, core->getIpcCommunicator());
    // Only the answer for the device chosen last counts: a quick second choice must not get the
    // dates of the first.
    const quint64 serial = ++m_datesSerial;
    // The serial is captured by value. Counting from 0, choosing A raises it to 1 and then 2, and
    // A's unit keeps 2; choosing B raises it to 3 and 4. A's answer then finds 2 against 4 and is
    // dropped, while B's matches.
    connect(
        unit, &ResGetSnapshotDatesUnit::done, this,
        [this, serial](uint error, QList<quint64> dates) {
            if (serial == m_datesSerial)
                onGetSnapshotDatesDone(error, dates);
        },
        Qt::QueuedConnection);
    // Its reply carries no id: two listings out at once would both take the first answer. The
    // earlier one is stopped (it still takes its own reply) and this one waits in the line.
    if (ResFileVersionsRunner* runner = core->getFileVersionsRunner()) {
        if (m_datesTicket != 0)
            runner->stop(m_datesTicket);
        m_datesTicket = unit->ticket();
        runner->addExclusive(unit);
    } else {
        // Without the runner the listing goes straight to the pool and is not held back behind an
        // earlier one.
        pool->addUnit(unit);
    }
}

// Ends in one of three states. An error blanks and disables the calendar button and leaves the
// covers as they are; an empty list shows the empty panel; otherwise the first date becomes the
// current one and the calendar is enabled.
void PageRestore::onGetSnapshotDatesDone(uint error, QList<quint64> snapshotDates)
{
    if (error != 0) {
        qWarning() << "PageRestore: the snapshot dates failed with" << error;
        m_ui.m_btnCalendar->setText(QString());
        m_ui.m_btnCalendar->setEnabled(false);
        return;
    }
    // The account's flag speaks of this computer (the dashboard reads it): another device's
    // dates leave it alone.
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    if (account && m_deviceId == SettingsManager::getDeviceId())
        account->setHasBackup(!snapshotDates.isEmpty());
    if (snapshotDates.isEmpty()) {
        showNothingToRestore();
        // The button needs no disabling here: requestSnapshotDates did that when it sent the
        // request.
        m_ui.m_btnCalendar->setText(QString());
        m_ui.m_wSplitter->setSelectionBarVisible(false);
        return;
    }
    hideNothingToRestore();
    m_calendar->setSnapshotDates(snapshotDates);
    // The list has to come with the newest snapshot first, because its first entry becomes both
    // the date shown and the latest one.
    m_snapshotDate = uint(snapshotDates.first());
    m_latestSnapshotDate = m_snapshotDate;
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QDateTime date = QDateTime::fromSecsSinceEpoch(qint64(m_snapshotDate));
    m_ui.m_btnCalendar->setText(language ? language->dateTimeToRelativeString(date)
                                         : QLocale().toString(date, QLocale::ShortFormat));
    m_ui.m_btnCalendar->setEnabled(true);
    m_ui.m_wSplitter->setSelectionBarVisible(true);
}

void PageRestore::onBtnCalendarToggled(bool checked)
{
    if (!checked) {
        m_calendarTooltip->hide();
        return;
    }
    // Bottom centre in the button's own coordinates: at 185 by 30 pixels this is (92, 29).
    // mapToGlobal turns it into the screen position the popup is given.
    const QPoint anchor(m_ui.m_btnCalendar->width() / 2, m_ui.m_btnCalendar->height() - 1);
    m_calendarTooltip->showTooltip(m_ui.m_btnCalendar->mapToGlobal(anchor), -1);
}

// Needs the same release as a change of device, because the tree on show belongs to the previous
// date. The device and its list of dates stay.
void PageRestore::onSnapshotDateChanged(QDateTime dateTime)
{
    leaveSearchMode();
    m_restorePathModel->clear();
    releaseTreeItems();
    m_ui.m_wSplitter->setComputerNameCheckState(Qt::Unchecked);
    m_calendarTooltip->hide();
    m_snapshotDate = dateTime.toTime_t();
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_ui.m_btnCalendar->setText(language ? language->dateTimeToRelativeString(dateTime)
                                         : QLocale().toString(dateTime, QLocale::ShortFormat));
    // Unchecking the button also runs onBtnCalendarToggled, so button and popup end up closed
    // together.
    m_ui.m_btnCalendar->setChecked(false);
    m_ui.m_wSplitter->setSelectionBarChecked(false);
    // Comes last: by now the chosen files, the tooltip and the path bar no longer refer to the
    // tree of the previous date.
    m_restoreModel->setSnapshotDate(m_snapshotDate);
}

// Searching and ticking by file type both work with the tree, so their controls are off while it
// loads. onRestoreModelRefreshFinished undoes these same three steps, and a step added here needs
// its counterpart there.
void PageRestore::onRestoreModelRefreshStarted()
{
    m_browserLoadingScreen->show();
    m_ui.m_leSearchField->setEnabled(false);
    m_ui.m_btnFileType->setEnabled(false);
}

void PageRestore::onRestoreModelRefreshFinished()
{
    m_browserLoadingScreen->hide();
    m_ui.m_leSearchField->setEnabled(true);
    m_ui.m_btnFileType->setEnabled(true);
}

// Makes the folder chosen in the tree the one on show: the index is mapped and its link followed,
// the selection bar takes the folder's state, and the table and the path bar move to it. The model
// is asked to process the folder's files last, when the views already point at it.
void PageRestore::onBrowseFoldersCurrentChanged(QModelIndex current, QModelIndex previous)
{
    Q_UNUSED(previous)
    leaveSearchMode();
    const QModelIndex index = workIndex(mapToRestoreModel(current));
    if (RestoreItemData* item = itemOf(index)) {
        // The bar needs something to tick. A folder with no children in the tree but an own file
        // count of 12 still gets it, so the bar does not have to wait until those files are in the
        // tree.
        m_ui.m_wSplitter->setSelectionBarVisible(item->childCount() > 0 || item->getOwnFileCount() != 0);
        m_ui.m_wSplitter->setSelectionBarChecked(item->getCheckState() == Qt::Checked);
    }
    m_ui.m_wSplitter->setFolderContentRootIndex(index, m_restoreTableModel->mapFromSource(index));
    // A persistent index follows its row when others are inserted before it, where a plain one
    // would go stale.
    m_restorePathModel->setPath(QPersistentModelIndex(index));
    m_ui.m_wSplitter->updatePathViewWidth();
    m_restoreModel->processFilesParentDir(index);
}

// Finds the folder in m_restoreModel and makes it the current one in the folder tree. A search
// result is located by its path, because its index belongs to the search model and says nothing
// about the place in the tree.
void PageRestore::onFolderDoubleClicked(QModelIndex index)
{
    QModelIndex target;
    if (m_isSearchMode) {
        m_processingScreen->show();
        const QString path = index.data(RestoreSearchModel::PathRole).toString();
        target = m_restoreModel->findIndexByPath(path);
        RestoreItemData* found = itemOf(target);
        // A file opens the folder it is in.
        if (found && !found->isFolder())
            target = target.parent();
        m_processingScreen->hide();
    } else {
        target = mapToRestoreModel(index);
        if (target.isValid())
            target = workIndex(target);
        // An invalid target stands for the device as a whole, so the selection bar shows the state
        // of the root.
        RestoreItemData* item = target.isValid() ? itemOf(target) : m_restoreModel->rootItem().data();
        if (item) {
            m_ui.m_wSplitter->setSelectionBarVisible(item->childCount() > 0);
            m_ui.m_wSplitter->setSelectionBarChecked(item->getCheckState() == Qt::Checked);
        }
    }
    m_ui.m_wSplitter->selectBrowseFolder(m_restoreTreeProxy->mapFromSource(target));
    m_ui.m_wSplitter->updatePathViewWidth();
}

void PageRestore::onPathViewCurrentChanged(QModelIndex index)
{
    // An entry of the path bar only refers to a folder; that folder's own index is passed on as if
    // it had been double-clicked.
    onFolderDoubleClicked(index.data(RestorePathModel::FolderIndexRole).toModelIndex());
}

void PageRestore::onViewModeSwitched(int mode)
{
    m_ui.m_wSplitter->setViewMode(mode);
}

// Brings the list of chosen files in line with the item's tick. Partially checked counts as not
// checked: a folder with only some of its files ticked must not stand in the list as a whole, so
// it is taken out.
void PageRestore::addOrRemove(RestoreItemData* item)
{
    if (!item)
        return;
    if (item->getCheckState() == Qt::Checked)
        m_selectedFilesModel->addItem(item);
    else
        m_selectedFilesModel->removeItem(item);
}

// The tick is already in the item when this runs; the slot carries it over to the chosen files,
// the selection bar and the device's checkbox. The bar takes the item's own state, because in the
// tree the ticked item is a folder.
void PageRestore::onBrowseFoldersCheckStateChanged(QModelIndex index)
{
    leaveSearchMode();
    RestoreItemData* item = workItem(itemOf(mapToRestoreModel(index)));
    addOrRemove(item);
    if (item)
        m_ui.m_wSplitter->setSelectionBarChecked(item->getCheckState() == Qt::Checked);
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
}

// Differs from the slot for the tree in two ways. It stays in search mode, so results can be
// ticked one after another, and the selection bar takes the state of the item's parent, because
// the ticked row is a child of the folder the bar speaks for.
void PageRestore::onFolderCheckStateChanged(QModelIndex index)
{
    RestoreItemData* item = workItem(itemOf(mapToRestoreModel(index)));
    addOrRemove(item);
    if (item && item->getParent())
        m_ui.m_wSplitter->setSelectionBarChecked(item->getParent()->getCheckState() == Qt::Checked);
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
}

void PageRestore::onItemChecked(QModelIndex index)
{
    if (RestoreItemData* item = itemOf(index))
        m_selectedFilesModel->addItem(item);
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
}

// Removing an entry can change the tick of the folder on show, so the folder's state is read only
// after removeAt. With no current folder the bar is unchecked.
void PageRestore::onSelFilesRemoveClicked(QModelIndex index)
{
    m_selectedFilesModel->removeAt(index.row());
    const RestoreItemData* folder =
        workItem(itemOf(mapToRestoreModel(m_ui.m_wSplitter->browseFoldersCurrentIndex())));
    m_ui.m_wSplitter->setSelectionBarChecked(folder && folder->getCheckState() == Qt::Checked);
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
}

// Ticks or unticks everything in the current folder. Without a current folder the bar speaks for
// the whole device, and all top-level items are set.
void PageRestore::onSelectionBarCheckChanged(bool checked)
{
    RestoreItemData* folder = workItem(itemOf(mapToRestoreModel(m_ui.m_wSplitter->browseFoldersCurrentIndex())));
    if (folder) {
        folder->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        // setCheckState is called on this folder alone; without this step a parent could still
        // show as fully checked after the folder was unticked.
        folder->updateParentsCheckState();
        addOrRemove(folder);
    } else {
        checkAllItems(checked);
    }
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
}

void PageRestore::onComputerNameCheckboxClicked(bool checked)
{
    leaveSearchMode();
    checkAllItems(checked);
    m_ui.m_wSplitter->setSelectionBarChecked(checked);
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
}

// Sets the top-level items instead of the root, because the list of chosen files takes these items
// and a linked copy has to be followed for each one. The root's own state is worked out once at
// the end from its children.
void PageRestore::checkAllItems(bool checked)
{
    // A copy of the shared pointer, not a reference, so the root stays alive until the loop is
    // done.
    const RestoreItemDataSPtr root = m_restoreModel->rootItem();
    if (!root)
        return;
    for (RestoreItemData* top : root->getChildren()) {
        RestoreItemData* item = workItem(top);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        addOrRemove(item);
    }
    root->updateCheckState();
}

void PageRestore::onContentIsEmpty(bool isEmpty)
{
    m_ui.m_btnRestoreNow->setEnabled(!isEmpty);
}

void PageRestore::onItemRightClicked() {}

void PageRestore::onSearchOptionChanged() {}

void PageRestore::onSearchCriteriaChanged()
{
    startSearch();
}

void PageRestore::onSearchTryAgainClicked()
{
    startSearch();
}

// Replaces the folder content by search results. It also runs while an earlier search is on show,
// after changed criteria or a second try, and then only the query and the status line are new.
// Text that is too short leaves the page as it was, apart from the warning.
void PageRestore::startSearch()
{
    const QVariantMap criteria = m_ui.m_leSearchField->getSearchCriteria();
    const QString text = criteria.value(QStringLiteral("usertext")).toString();
    if (!text.isEmpty() && text.size() < kMinSearchChars) {
        showSearchError();
        return;
    }
    const QVariantMap size = criteria.value(QStringLiteral("filesize")).toMap();
    const QVariantMap modified = criteria.value(QStringLiteral("datemodified")).toMap();
    // A missing key converts to 0, so searching for "report" without limits passes 0 for both
    // sizes and both dates.
    const qulonglong minSize = size.value(QStringLiteral("range_start")).toULongLong();
    const qulonglong maxSize = size.value(QStringLiteral("range_end")).toULongLong();
    const uint from = modified.value(QStringLiteral("range_start")).toUInt();
    const uint to = modified.value(QStringLiteral("range_end")).toUInt();
    // Remembered only on the way in: a further search started from the results must not overwrite
    // the folder to return to.
    if (!m_isSearchMode)
        m_folderBeforeSearch = m_ui.m_wSplitter->browseFoldersCurrentIndex();
    m_isSearchMode = true;
    m_restoreTableModel->setSourceModel(m_restoreSearchModel);
    m_restoreTableModel->setColumnVisible(sort_keys::FilePathColumn, true);
    m_ui.m_wSplitter->adjustFolderContentColumns();
    m_ui.m_wSplitter->showSearchStatus(m_ui.m_leSearchField->text());
    m_ui.m_wSplitter->setFolderContentModel(m_restoreSearchModel);
    // An invalid root shows a model's top level. The folder's index belongs to m_restoreModel and
    // would mean nothing in the search model.
    m_ui.m_wSplitter->setFolderContentRootIndex(QModelIndex(), QModelIndex());
    m_ui.m_wSplitter->setSelectionBarVisible(false);
    // Started last, when the views already show the search model and can take the results as they
    // come.
    m_restoreSearchModel->search(text, minSize, maxSize, from, to);
}

void PageRestore::showSearchError()
{
    m_searchErrorTooltip->adjustContentSize();
    m_searchErrorTooltip->adjustSize();
    m_searchErrorTooltip->showTooltip(0);
    const QString current = m_ui.m_leSearchField->property("class").toString();
    // The class is appended once, however often a too-short text is entered. eventFilter cuts it
    // off again when the tooltip hides.
    if (!current.contains(kErrorBoxClass))
        GuiUtils::setCssClass(m_ui.m_leSearchField, current + kErrorBoxClass);
}

void PageRestore::stopSearch()
{
    leaveSearchMode();
}

// Puts the browser back on the tree and does nothing outside search mode, so slots can call it
// without asking first. The flag is cleared at once, so a nested call returns immediately, and the
// results are cleared only after the table and the folder view have gone back to m_restoreModel.
void PageRestore::leaveSearchMode()
{
    if (!m_isSearchMode)
        return;
    m_isSearchMode = false;
    m_restoreTableModel->setSourceModel(m_restoreModel);
    m_restoreTableModel->setColumnVisible(sort_keys::FilePathColumn, false);
    m_ui.m_wSplitter->adjustFolderContentColumns();
    m_ui.m_wSplitter->hideSearchStatus();
    m_ui.m_wSplitter->setFolderContentModel(m_restoreModel);
    // Without a valid folder from before the search the top level is shown.
    if (m_folderBeforeSearch.isValid()) {
        const QModelIndex folder = workIndex(mapToRestoreModel(m_folderBeforeSearch));
        m_ui.m_wSplitter->setFolderContentRootIndex(folder, m_restoreTableModel->mapFromSource(folder));
    } else {
        m_ui.m_wSplitter->setFolderContentRootIndex(QModelIndex(), QModelIndex());
    }
    m_restoreSearchModel->clear();
    m_ui.m_wSplitter->setSelectionBarVisible(true);
}

// Asks for the earlier versions of the clicked file; the tooltip opens in onGetVersionsDone when
// the answer is there. The overlay covers the page until then, so it may only go up after the
// checks that can return early.
void PageRestore::onPrevVersionsClicked(QModelIndex index, QPoint arrowTipPos)
{
    const QModelIndex restoreIndex = mapToRestoreModel(index);
    RestoreItemData* item = workItem(itemOf(restoreIndex));
    if (!item)
        return;
    OrvDeskCore* core = OrvDeskCore::instance();
    ResFileVersionsRunner* runner = core->getFileVersionsRunner();
    if (!runner) {
        qWarning() << "PageRestore: no runner for version requests";
        return;
    }
    m_processingScreen->show();
    // Half of what the tooltip is wider than its content is added, and the arrow offset is taken
    // off. With the arrow at x = 500, widths of 300 and 280 and an offset of 130 this gives 500 +
    // 10 - 130 = 380; onGetVersionsDone adds the 130 back and also passes it on its own.
    m_versionsTooltipPos = QPoint(
        arrowTipPos.x() + (m_versionsTooltip->width() - m_fileVersions->width()) / 2 - m_versionsArrowOffset,
        arrowTipPos.y());
    // The index the answer comes back with is the item's own, wherever the click came from.
    const QPersistentModelIndex itemIndex(index.model() == m_selectedFilesModel ? index : restoreIndex);
    // The path is that of the linked copy, if there is one, while the index names the clicked row.
    // onGetVersionsDone therefore follows the link once more.
    auto* unit = new ResGetFileVersionsUnit(item->getPath(), m_deviceId, false, itemIndex,
                                            core->getIpcCommunicator());
    connect(unit, &ResGetFileVersionsUnit::done, this, &PageRestore::onGetVersionsDone, Qt::QueuedConnection);
    runner->add(unit);
}

// Receives the versions together with the duty to free them: they either go to the tooltip's
// content or are deleted here. The overlay is hidden before the outcome is looked at, so an error
// cannot leave it standing.
void PageRestore::onGetVersionsDone(uint error, QPersistentModelIndex index, FileVersionsBatch versions,
                                    qulonglong totalSize)
{
    Q_UNUSED(totalSize)
    const FileVersionsDataList fileVersions = takeHanded(versions);
    m_processingScreen->hide();
    // A persistent index turns invalid when its row disappears, for example if the tree was
    // replaced while the request ran. The answer has no item to belong to then.
    RestoreItemData* item = index.isValid() ? workItem(itemOf(mapToRestoreModel(index))) : nullptr;
    if (error != 0 || fileVersions.isEmpty() || !item) {
        if (error != 0)
            qWarning() << "PageRestore: the file versions failed with" << error;
        qDeleteAll(fileVersions);
        return;
    }
    m_fileVersions->setVersions(fileVersions, item);
    m_fileVersions->adjustSize();
    m_versionsTooltip->adjustContentSize();
    m_versionsTooltip->adjustSize();
    m_versionsTooltip->showTooltip(m_versionsTooltipPos + QPoint(m_versionsArrowOffset, 0), m_versionsArrowOffset);
}

void PageRestore::onFileVersionChanged()
{
    m_ui.m_wSplitter->updateViews();
    m_versionsTooltip->hide();
}

void PageRestore::onBtnFileTypeSelectionChanged()
{
    // The changer works on the tree, so the views return to it before the ticks change.
    leaveSearchMode();
    m_extSelectionChanger->changeSelection(m_ui.m_btnFileType->getSelectedFileTypes(),
                                           m_ui.m_btnFileType->getDeselectedFileTypes());
}

// Refreshes the device's checkbox and the views once for the whole change instead of after each
// page of results.
void PageRestore::onExtSelectionChangerFinished()
{
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();
    m_processingScreen->hide();
}

// Colours the page's button in the sub navigation after the header state: red for an error, orange
// for a pause and blue for any other state. Each string carries the complete set of classes, so a
// change to the common ones has to be made in all three.
void PageRestore::onCurrentStateChanged(int stateId)
{
    QByteArray cssClass = "sub_navbar_item bg_blue sub_navbar_item_first";
    if (stateId == kRestoreErrorState)
        cssClass = "sub_navbar_item bg_lighter_red sub_navbar_item_first";
    else if (stateId == kRestorePausedState)
        cssClass = "sub_navbar_item bg_paused_orange sub_navbar_item_first";
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->setSubNavBtnCssStyle(ViewId::Restore, PageId::Restore, cssClass);
}

void PageRestore::showNothingToRestore()
{
    m_wTopCover->show();
    m_wBottomCover->show();
    m_wNothingToRestore->show();
    // Siblings are stacked in the order of their creation, so the covers have to be lifted above
    // the controls. The panel comes last and thereby lies on top of the cover it shares a parent
    // with.
    m_wTopCover->raise();
    m_wBottomCover->raise();
    m_wNothingToRestore->raise();
    m_wNothingToRestore->startAnimation();
}

void PageRestore::hideNothingToRestore()
{
    m_wTopCover->hide();
    m_wBottomCover->hide();
    m_wNothingToRestore->hide();
}

// The covers are taken away before the view changes, so they are not still there when the user
// returns; the next empty list of dates brings them back.
void PageRestore::onBtnBackupNowClicked()
{
    hideNothingToRestore();
    logEvent(QStringLiteral("Backup Now button clicked"));
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->showView(ViewId::Backup, PageId::Backup, true);
}

void PageRestore::logEvent(const QString& action) const
{
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logEvent(5, trackingName(), action, QString());
}

// Aligns the covers and the empty panel with the widgets they lie on, since no layout does it. The
// bottom cover can copy the bar's geometry because both have the same parent.
void PageRestore::placeCovers(bool move)
{
    if (move) {
        // Starts to the right of the device selector, so that another device can still be chosen.
        // With the selector at x = 20 and 205 wide, right() is 224 and the cover begins at 225. It
        // is given the whole width of the bar; what sticks out on the right is clipped by the
        // parent.
        m_wTopCover->move(m_ui.m_btnDeviceName->geometry().right() + 1, 0);
        m_wNothingToRestore->move(0, m_ui.m_wTop->height());
    }
    m_wTopCover->resize(m_ui.m_wTop->size());
    m_wNothingToRestore->resize(m_ui.m_wSplitter->size());
    m_wBottomCover->setGeometry(m_ui.m_wBottom->geometry());
}

void PageRestore::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    // Positions are set on showing only, because the offsets from the left and the top do not
    // depend on the page's size. A resize changes the extents alone.
    placeCovers(true);
    m_deleteManager->onPageShown();
}

void PageRestore::resizeEvent(QResizeEvent* event)
{
    IPage::resizeEvent(event);
    placeCovers(false);
}

// Only observes: each event goes on to the base class, so the watched widgets still handle it
// themselves.
bool PageRestore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendarTooltip) {
        // However the popup is closed, its button is unchecked, so that the next click opens the
        // popup again instead of merely unchecking the button.
        if (event->type() == QEvent::Hide
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))
            m_ui.m_btnCalendar->setChecked(false);
    } else if (watched == m_ui.m_btnCalendar && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press inside the button is left alone: unchecking it here would make the click that
        // follows check it again and reopen the calendar.
        if (m_ui.m_btnCalendar->isChecked() && !m_ui.m_btnCalendar->rect().contains(mouse->pos()))
            m_ui.m_btnCalendar->setChecked(false);
    } else if (watched == m_searchErrorTooltip && event->type() == QEvent::Hide) {
        // Cuts off exactly what showSearchError appended, so "field error_box" becomes "field" and
        // the other classes remain.
        GuiUtils::setCssClass(m_ui.m_leSearchField,
                              m_ui.m_leSearchField->property("class").toString().remove(kErrorBoxClass));
    }
    return IPage::eventFilter(watched, event);
}

// ---- restore actions ----------------------------------------------------------------------

void PageRestore::initRestoreActions()
{
    m_folderChooser = chooseFolderWithDialog;
    m_dlgRestoreLocation = new DlgRestoreLocation(this);
    m_ui.m_wPreserveFileStruct->m_trackingCategory = trackingName();
    // The option counts only for a chosen folder. A restore to the original location keeps the
    // structure in any case, see startExpansion.
    m_ui.m_wPreserveFileStruct->setEnabled(false);

    connect(m_ui.m_btnRestoreNow, &OrvButton::clicked, this, &PageRestore::onBtnRestoreNowClicked);
    connect(m_ui.m_btnBrowseLocation, &QPushButton::clicked, this, &PageRestore::onBtnBrowseLocationClicked);
    connect(m_ui.m_btnDisasterRecovery, &OrvButton::clicked, this, &PageRestore::onBtnDisasterRecoveryClicked);
    connect(m_ui.m_btnLocation, &OrvComboBox::currentIndexChanged, this, &PageRestore::onLocationChanged);
    connect(m_ui.m_wPreserveFileStruct, &PreserveFileStructWidget::toggled, this,
            &PageRestore::onPreserveFileStructToggled);
    connect(m_ui.m_wSplitter, &RestoreSplitterView::deleteFilesClicked, this, &PageRestore::onDeleteFilesClicked);
    connect(m_ui.m_wSplitter, &RestoreSplitterView::restoreFilesClicked, this, &PageRestore::onRestoreFilesClicked);
    connect(m_ui.m_wSplitter, &RestoreSplitterView::fileInfoClicked, this, &PageRestore::onFileInfoClicked);
    // Once for the page's life: the slot works on whichever job is shown.
    connect(m_btnAbortIndexing, &OrvButtonWidget::clicked, this, &PageRestore::onBtnAbortIndexingClicked,
            Qt::UniqueConnection);
    // The offered locations and the structure option come from the settings, so the selector is
    // rebuilt each time that window closes.
    if (SettingsWindow* settings = OrvDeskCore::instance()->getSettingsWindow())
        connect(settings, &SettingsWindow::windowClosed, this, &PageRestore::loadRestoreSettings);
}

void PageRestore::setFolderChooser(FolderChooser chooser)
{
    // An empty function brings the standard dialog back, so m_folderChooser can be called without
    // a check.
    m_folderChooser = chooser ? std::move(chooser) : FolderChooser(chooseFolderWithDialog);
}

void PageRestore::resetRestoreActions()
{
    // Clearing the serial makes the pending answer stale, so no job is created from it, and it
    // gives the disabled controls back.
    if (m_expansionSerial != 0)
        finishExpansion();
    hideIndexingScreen();
    // Only the page's connections are cut; the job itself goes on.
    if (m_restoreJob)
        disconnect(m_restoreJob, nullptr, this, nullptr);
    m_restoreJob = nullptr;
}

QString PageRestore::currentLocation() const
{
    // Entry 0 is the original location, in whatever language it was written; a selector
    // without current entry shows it.
    if (m_ui.m_btnLocation->currentIndex() <= 0)
        return m_strOriginalLocation;
    return m_ui.m_btnLocation->currentData(ComboBoxItem::TextRole).toString();
}

void PageRestore::addLocationItem(const QString& path)
{
    if (!path.isEmpty())
        m_ui.m_btnLocation->addItem(path);
}

void PageRestore::addLocationItems(const QStringList& paths)
{
    for (const QString& path : paths)
        addLocationItem(path);
}

// Rebuilds the selector from the saved locations, the folders picked in this session and the
// choice on show. RestoreLocationOffer::build works out entries and selection; the page only keeps
// the returned session state for the next call.
void PageRestore::loadRestoreSettings()
{
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    RestoreLocations locations(settings);
    // Read before the selector is cleared further down. An empty selector means that there is no
    // choice to carry over.
    const QString previous = m_ui.m_btnLocation->count() > 0 ? currentLocation() : QString();
    const RestoreLocationOffer offer =
        RestoreLocationOffer::build(locations, m_strOriginalLocation, previous, m_restorePaths, m_keepSavedLocation);
    m_restorePaths = offer.sessionPaths;
    m_keepSavedLocation = offer.keepSavedLocation;
    m_ui.m_btnLocation->clear();
    addLocationItems(offer.entries);
    m_ui.m_btnLocation->setCurrentData(offer.current, ComboBoxItem::TextRole, false);
    m_ui.m_wPreserveFileStruct->setEnabled(offer.folderChosen);
    m_ui.m_wPreserveFileStruct->setChecked(RestoreLocationOffer::readPreserveFileStructure(settings));
}

void PageRestore::onLocationChanged(int index)
{
    const QString text = m_ui.m_btnLocation->itemData(index, ComboBoxItem::TextRole).toString();
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logEvent(5, trackingName(), QStringLiteral("Restore Locations combobox index changed"), text);
    // Goes into the next RestoreLocationOffer::build, which is how a choice made here has an
    // effect on later rebuilds.
    m_keepSavedLocation = false;
    // Entry 0 is the original location, where the option has no effect; -1, for no entry, disables
    // it too.
    m_ui.m_wPreserveFileStruct->setEnabled(index > 0);
}

void PageRestore::onPreserveFileStructToggled(bool checked)
{
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
        settings->setValue(SettingsGroup::Restore, SettingsKey::PreserveFileStructure, checked);
}

void PageRestore::onBtnBrowseLocationClicked()
{
    logEvent(QStringLiteral("Browse Location button clicked"));
    const QString folder = m_folderChooser(this, m_strChooseLocation, QDir::homePath());
    // An empty result means that no folder was chosen, and the selector stays as it is.
    if (!folder.isEmpty())
        addRestoreLocation(QDir::toNativeSeparators(folder));
}

// Adds a folder, makes it current and remembers it for the session; without the last step the next
// loadRestoreSettings would rebuild the selector without it. The check for duplicates is
// case-sensitive, because /data and /Data are different folders on Linux.
void PageRestore::addRestoreLocation(const QString& path)
{
    addLocationItem(path);
    if (!path.isEmpty() && !m_restorePaths.contains(path, Qt::CaseSensitive))
        m_restorePaths.append(path);
    m_ui.m_btnLocation->setCurrentData(path, ComboBoxItem::TextRole, true);
}

// Runs the dialog modally and returns only when it is closed. On true, the folder picked there has
// been added to the selector and made current; on false nothing was changed.
bool PageRestore::selectRestoreLocation()
{
    logEvent(QStringLiteral("Select Restore Location about to open"));
    if (m_dlgRestoreLocation->exec() != QDialog::Accepted)
        return false;
    addRestoreLocation(m_dlgRestoreLocation->getRestoreLocation());
    return true;
}

void PageRestore::onBtnRestoreNowClicked()
{
    logEvent(QStringLiteral("Restore Now button clicked"));
    startRestore();
}

void PageRestore::onRestoreFilesClicked()
{
    logEvent(QStringLiteral("Restore Selected option clicked"));
    startRestore();
}

bool PageRestore::areOriginalVolumesMounted() const
{
    const TagManager* tags = OrvDeskCore::instance()->getTagManager();
    // Owns the temporary tag manager that stands in when there is no shared one. It is declared
    // outside the if because the raw pointer is still used after it.
    std::unique_ptr<TagManager> ownTags;
    if (!tags) {
        ownTags = std::make_unique<TagManager>();
        tags = ownTags.get();
    }
    return OriginalVolumes::areMounted(m_restoreModel->rootItem().data(), *tags, DeviceInfo::getMountedVolumes());
}

void PageRestore::startRestore()
{
    // One chain at a time; the overlay keeps the mouse away, this the keyboard and the menu.
    if (m_expansionSerial != 0 || m_selectedFilesModel->items().isEmpty())
        return;
    // A copy, because the entry it comes from may be removed below while the text is still needed.
    QString location = currentLocation();
    // Three cases follow. The original location is used without a question if its volumes are
    // mounted; an existing folder is used with the state of the checkbox; in any other case the
    // dialog decides both the folder and the structure.
    m_preserveFileStructure = true;
    bool ask = false;
    if (location == m_strOriginalLocation) {
        ask = !areOriginalVolumesMounted();
    } else if (!RestoreLocations::existingFolders({location}).isEmpty()) {
        m_preserveFileStructure = m_ui.m_wPreserveFileStruct->isChecked();
    } else {
        // The folder is gone: the original location is shown and the user picks another one.
        m_ui.m_btnLocation->removeCurrentItem();
        m_restorePaths.removeAll(location);
        m_ui.m_wPreserveFileStruct->setEnabled(currentLocation() != m_strOriginalLocation);
        ask = true;
    }
    if (ask) {
        if (!selectRestoreLocation())
            return;
        m_preserveFileStructure = m_dlgRestoreLocation->isPreserveFileStructure();
        location = m_dlgRestoreLocation->getRestoreLocation();
    }
    // From here on an empty location means the original one, so that nothing further along depends
    // on a translated text.
    startExpansion(location == m_strOriginalLocation ? QString() : location);
}

void PageRestore::startExpansion(const QString& location)
{
    ProcessingManager* pool = OrvDeskCore::instance()->getProcessingManager();
    if (!pool) {
        qWarning() << "PageRestore: no work-unit pool to prepare a restore";
        return;
    }
    // Copied now, because the job is built only when the unit has answered, and it must describe
    // what was on the page when the user started it.
    m_restoreRequest.deviceName = m_ui.m_btnDeviceName->currentData(ComboBoxItem::TextRole).toString();
    m_restoreRequest.deviceId = m_deviceId;
    m_restoreRequest.location = location;
    m_restoreRequest.snapshotDate = m_snapshotDate;
    // Restoring in place always keeps the structure: an empty location gives true whatever the
    // option says.
    m_restoreRequest.preserveFileStructure = location.isEmpty() || m_preserveFileStructure;

    // The unit reads the tree and the listed items on a pool thread: until it answers, the
    // user reaches none of the page's controls (mouse nor keyboard), and a view switch that
    // clears the tree only drops the model's hold on it (the unit keeps the root alive).
    m_expansionSerial = ++m_lastExpansionSerial;
    m_processingScreen->show();
    m_processingScreen->raise();
    m_ui.m_wTop->setEnabled(false);
    m_ui.m_wBottomContent->setEnabled(false);

    auto* unit = new ResExpandSelectedFilesUnit(m_restoreModel->rootItem(), m_selectedFilesModel->items());
    // Folder listings arriving while it walks the tree wait until it is gone (not merely
    // answered or dropped: a stopped unit may still be walking).
    m_restoreModel->holdListings();
    // Queued, so that the release runs in the model's own thread, whichever thread destroys the
    // unit.
    connect(unit, &QObject::destroyed, m_restoreModel, &RestoreModel::releaseListings, Qt::QueuedConnection);
    // Taken by value to recognise a late answer. If the first run has 1 and signing out sets the
    // member to 0, the next run gets 2, because m_lastExpansionSerial is never set back. An answer
    // carrying 1 matches neither and is dropped.
    const quint64 serial = m_expansionSerial;
    connect(
        unit, &ResExpandSelectedFilesUnit::done, this,
        [this, serial](RestoreItemDataSPtr root) {
            if (serial == m_expansionSerial)
                onExpandSelectedFilesDone(root);
        },
        Qt::QueuedConnection);
    // Queued last, when the connections stand and listings are held, since a free thread may start
    // the unit at once.
    pool->addUnit(unit);
}

// Zero means that no expansion runs, which lets startRestore and onDeleteFilesClicked through
// again. It undoes what startExpansion did to the controls, so both have to change together.
void PageRestore::finishExpansion()
{
    m_expansionSerial = 0;
    m_ui.m_wTop->setEnabled(true);
    m_ui.m_wBottomContent->setEnabled(true);
    m_processingScreen->hide();
}

// Turns the expanded files into a job for the manager. The ticks are consumed by this: the
// selection is emptied even if no job manager is there to take the files.
void PageRestore::onExpandSelectedFilesDone(RestoreItemDataSPtr expandedFilesRoot)
{
    finishExpansion();
    // Not done earlier, because the unit was reading the tree and the list until it answered.
    m_selectedFilesModel->uncheckAndClear();
    m_ui.m_wSplitter->setSelectionBarChecked(false);
    updateComputerNameCheckState();
    m_ui.m_wSplitter->updateViews();

    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    if (!jobs) {
        qWarning() << "PageRestore: no job manager for the restore";
        return;
    }
    const RestoreRequest& request = m_restoreRequest;
    auto* job = new OrvRestoreJob(jobs, request.deviceName, expandedFilesRoot, request.deviceId, request.location,
                                  request.snapshotDate, RestoreFileDataList(), request.preserveFileStructure);
    // Only the newest job has the overlay. An earlier one that is still indexing goes on without
    // reporting here.
    if (m_restoreJob)
        disconnect(m_restoreJob, nullptr, this, nullptr);
    m_restoreJob = job;
    // Connected before addJob, because the job may start and report from within that call.
    connect(job, &OrvRestoreJob::jobIndexed, this, &PageRestore::onRestoreJobIndexed);
    connect(job, &OrvRestoreJob::enumerationProgress, this, &PageRestore::onRestoreJobEnumerationProgress);
    // A queued job shows no overlay; it reports here once it starts and is indexed.
    if (jobs->addJob(job) && m_restoreJob == job) {
        // Reached only if the job started at once and is still the one followed. Had it been
        // indexed within addJob, onRestoreJobIndexed would have cleared m_restoreJob, and the
        // overlay would go up after the signal that should take it down.
        m_indexingScreen->show();
        m_indexingScreen->raise();
    }
}

void PageRestore::onRestoreJobEnumerationProgress(QString absFileName)
{
    // Reports from a job that is no longer followed must not overwrite the path of the current
    // one.
    if (sender() == m_restoreJob)
        m_indexingScreen->setSubtitle(absFileName);
}

void PageRestore::onRestoreJobIndexed()
{
    QObject* job = sender();
    // The page follows a job only up to this point, so it is disconnected even if another one has
    // taken its place. Only the current job may take the overlay down.
    if (job)
        disconnect(job, nullptr, this, nullptr);
    if (!job || job != m_restoreJob)
        return;
    hideIndexingScreen();
    m_restoreJob = nullptr;
}

void PageRestore::onBtnAbortIndexingClicked()
{
    if (OrvRestoreJob* job = m_restoreJob) {
        // The pointer is cleared and the signals are cut before abort, so that nothing the job
        // emits while it ends can reach the page and no pointer to a deleted job remains.
        m_restoreJob = nullptr;
        disconnect(job, nullptr, this, nullptr);
        // Deletes the job while it still prepares.
        job->abort();
    }
    // Also runs without a job, so the click takes the overlay down in any case.
    hideIndexingScreen();
}

void PageRestore::hideIndexingScreen()
{
    m_indexingScreen->hide();
    // Emptied so that the next job does not open with the last path of this one.
    m_indexingScreen->setSubtitle(QString());
}

void PageRestore::onDeleteFilesClicked()
{
    logEvent(QStringLiteral("Delete Selected option clicked"));
    const RestoreItemDataSPtr& root = m_restoreModel->rootItem();
    // A partially checked root is enough, as it means that something below it is ticked. A running
    // expansion blocks the deletion because its unit is reading the same tree.
    if (!root || root->getCheckState() == Qt::Unchecked || m_expansionSerial != 0)
        return;
    m_deleteManager->deleteCheckedItems(root);
}

void PageRestore::onFileInfoClicked(QPersistentModelIndex index)
{
    logEvent(QStringLiteral("File info option clicked"));
    // The persistent index is invalid if its row was removed in the meantime.
    if (!index.isValid())
        return;
    RestoreItemData* item = workItem(itemOf(mapToRestoreModel(index)));
    if (!item)
        return;
    auto* dialog = new DlgFileInfo(m_deviceId, item, this);
    dialog->setModal(true);
    // The dialog frees itself when closed, which is why it is opened with show and no pointer to
    // it is kept.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void PageRestore::onBtnDisasterRecoveryClicked()
{
    WizardDisasterRecovery* wizard = OrvDeskCore::instance()->getWizardDisasterRecovery();
    if (!wizard)
        return;
    // The wizard gets the device selected on this page before its first page opens; the ticked
    // files play no part in it.
    wizard->setDevice(m_deviceId, m_ui.m_btnDeviceName->currentData(ComboBoxItem::TextRole).toString());
    wizard->showPage(PageId::Warning);
}
