/*
 * Builds the backup exclusions form and carries values both ways between its controls and two
 * stores, the exclude-items manager and the settings manager. The constructor lays out the widgets
 * and makes the lasting connections, but the check boxes and combo boxes stay unwired until the
 * manager reports its items loaded. From then on a change in one of them runs a handler that
 * stores the value between the footer's saving and changesSaved calls and logs it. Logging out
 * unwires them again, and the next load refills and rewires them. The folder list is display only:
 * it changes when the manager announces a new list of paths.
 */
#include "gui/settings/pagebackupsettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStringListModel>
#include <QVBoxLayout>

#include "filesystem/excludeitemsmanager.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/extedit/orvexttextedit.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"
#include "records/comboboxitem.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {

// Translation context of the three texts set in retranslateUi. It differs from the class name that
// tr() uses as its context in setTranslatedTexts, so text moved between the two methods is looked
// up under another context.
const char* const kUiContext = "PageBackupSettingsClass";
// The hourly choices by their stored index.
const uint kHours[] = {1, 2, 4, 12};

// Fetched from the core at every use and possibly null, so callers test the result before they
// read or write a key.
SettingsManager* settingsManager()
{
    return OrvDeskCore::instance()->getSettingsManager();
}

// The label is aligned right because it sits in the left half of the grid, next to the control it
// describes.
QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(GuiUtils::createFont(12, false, false));
    return box;
}

// The box starts disabled. It becomes usable when its check box is set, either by the toggle
// handler or while the stored values are loaded.
OrvComboBox* makeCombo(QWidget* parent, const char* name, const QString& trackingName)
{
    auto* combo = new OrvComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setFixedSize(GuiUtils::scaled(107), GuiUtils::scaled(30));
    combo->setEnabled(false);
    combo->setComboType(1);
    combo->setTrackingName(trackingName);
    return combo;
}

QPushButton* makePlusMinus(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(GuiUtils::scaled(20), GuiUtils::scaled(20));
    return button;
}

} // namespace

// The steps depend on each other: buildForm creates the widgets that the later lines dereference,
// and the manager pointer has to be set before the connections and fillComboBoxes use it.
PageBackupSettings::PageBackupSettings(QWidget* parent)
    : IPage(parent)
    , m_chooser(chooseFolderWithDialog)
{
    buildForm();

    // The tooltip label and the paths model get no parent, so Qt does not delete them with the
    // page; the destructor does.
    m_lblPathsTooltip = new QLabel;
    m_lblPathsTooltip->setObjectName(QStringLiteral("m_lblPathsTooltip"));
    m_lblPathsTooltip->setWordWrap(true);
    m_excludeItems = OrvDeskCore::instance()->getExcludeItemsManager();
    m_pathsModel = new QStringListModel;

    for (QLabel* heading : {m_lblHourlyBackup, m_lblDontBackupFileTypes, m_lblDontBackupFilePaths,
                            m_lblDontBackupFileSizes})
        heading->setFont(GuiUtils::createFont(11, true, false));
    m_lblLeaveUnchecked->setFont(GuiUtils::createFont(11, false, false));
    // The italic style goes on a copy, because QWidget::font returns a const reference; the copy
    // then has to be set back on the label.
    QFont italic = m_lblLeaveUnchecked->font();
    italic.setItalic(true);
    m_lblLeaveUnchecked->setFont(italic);
    m_lvPaths->setFont(GuiUtils::createFont(11, false, false));
    m_lblPathsTooltip->setFont(GuiUtils::createFont(11, false, false));
    // Set before applyColorScheme and setTranslatedTexts, since both write this height into the
    // label text. The later order would leave the unscaled 18 in the first texts.
    m_lineHeight = GuiUtils::scaled(18);
    applyColorScheme();

    retranslateUi();
    setTranslatedTexts();
    connect(m_btnMinus, &QPushButton::clicked, this, &PageBackupSettings::onBtnMinusClicked);
    connect(m_btnPlus, &QPushButton::clicked, this, &PageBackupSettings::onBtnPlusClicked);
    connect(m_wSettingsFooter, &SettingsFooter::restoreDefaultSettings, this, &PageBackupSettings::resetBackupSettings);
    // This connection lasts as long as the page, unlike those made in connectHandlers, so
    // disconnectHandlers does not silence it.
    connect(m_teFileTypes, &OrvExtTextEdit::extensionListChanged, this, &PageBackupSettings::onExtensionListChanged);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageBackupSettings::applyColorScheme);
    // Without a manager the two size boxes stay empty and onExcludeItemsLoaded has no sender, so
    // the check box and combo box handlers are not connected either.
    if (m_excludeItems) {
        connect(m_excludeItems, &ExcludeItemsManager::excludeItemsLoaded, this, &PageBackupSettings::onExcludeItemsLoaded);
        connect(m_excludeItems, &ExcludeItemsManager::excludePathsChanged, this,
                &PageBackupSettings::onExcludePathsChanged);
    }

    // Comes after m_excludeItems is set, as the size choices are read from it. The combo box
    // handlers are not connected yet, so this first filling stores nothing.
    fillComboBoxes();

    m_wDontBackupFilePathsIcon->setTooltipWidget(m_lblPathsTooltip);
    m_lvPaths->setAlternatingRowColors(true);
    m_lvPaths->setModel(m_pathsModel);
    // Only plus and minus change the excluded folders: an edit in place would look stored.
    m_lvPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The row is hidden rather than left out, because filling, loading, resetting and the color
    // scheme still use its widgets.
    m_lblHourlyBackup->hide();
    m_chbBackupFiles->hide();
    m_cbHours->hide();
}

// The view is a child and outlives this body, so it lets go of the model before the model is
// deleted.
PageBackupSettings::~PageBackupSettings()
{
    m_lvPaths->setModel(nullptr);
    delete m_pathsModel;
    delete m_lblPathsTooltip;
}

// Lays the form out on a grid of four columns: labels span columns 0 and 1, controls span columns
// 2 and 3. Rows 1 to 4 hold the hourly choice, file types, folders and file sizes; the footer is
// in row 9. Inner layouts are created without a parent and are taken over by the grid through
// addLayout.
void PageBackupSettings::buildForm()
{
    setObjectName(QStringLiteral("PageBackupSettingsClass"));
    m_glMain = new QGridLayout(this);
    m_glMain->setObjectName(QStringLiteral("m_glMain"));
    m_glMain->setHorizontalSpacing(GuiUtils::scaled(23));
    m_glMain->setVerticalSpacing(GuiUtils::scaled(24));
    m_glMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(32), GuiUtils::scaled(30), 0);

    m_lblHourlyBackup = makeLabel(this, "m_lblHourlyBackup");
    m_glMain->addWidget(m_lblHourlyBackup, 1, 0, 1, 2);
    m_hlHourlyBackup = new QHBoxLayout;
    m_hlHourlyBackup->setObjectName(QStringLiteral("m_hlHourlyBackup"));
    m_hlHourlyBackup->setSpacing(GuiUtils::scaled(12));
    m_chbBackupFiles = makeCheckBox(this, "m_chbBackupFiles");
    m_hlHourlyBackup->addWidget(m_chbBackupFiles);
    m_cbHours = makeCombo(this, "m_cbHours", QStringLiteral("Hourly backup"));
    m_hlHourlyBackup->addWidget(m_cbHours);
    m_hlHourlyBackup->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_glMain->addLayout(m_hlHourlyBackup, 1, 2, 1, 2);

    m_lblDontBackupFileTypes = makeLabel(this, "m_lblDontBackupFileTypes");
    m_glMain->addWidget(m_lblDontBackupFileTypes, 2, 0, 1, 2, Qt::AlignTop);
    m_teFileTypes = new OrvExtTextEdit(this);
    m_teFileTypes->setObjectName(QStringLiteral("m_teFileTypes"));
    m_teFileTypes->setFixedHeight(GuiUtils::scaled(60));
    m_teFileTypes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_glMain->addWidget(m_teFileTypes, 2, 2, 1, 2);

    m_hlDontBackupFilePaths = new QHBoxLayout;
    m_hlDontBackupFilePaths->setObjectName(QStringLiteral("m_hlDontBackupFilePaths"));
    m_hlDontBackupFilePaths->setSpacing(0);
    m_vlDontBackupFilePaths = new QVBoxLayout;
    m_vlDontBackupFilePaths->setObjectName(QStringLiteral("m_vlDontBackupFilePaths"));
    m_vlDontBackupFilePaths->setSpacing(0);
    m_vlDontBackupFilePaths->setContentsMargins(0, GuiUtils::scaled(3), 0, 0);
    m_wDontBackupFilePathsIcon = new InfoIcon(this);
    m_wDontBackupFilePathsIcon->setObjectName(QStringLiteral("m_wDontBackupFilePathsIcon"));
    m_vlDontBackupFilePaths->addWidget(m_wDontBackupFilePathsIcon, 0, Qt::AlignTop);
    m_hlDontBackupFilePaths->addLayout(m_vlDontBackupFilePaths);
    m_lblDontBackupFilePaths = makeLabel(this, "m_lblDontBackupFilePaths");
    m_hlDontBackupFilePaths->addWidget(m_lblDontBackupFilePaths, 0, Qt::AlignTop);
    m_glMain->addLayout(m_hlDontBackupFilePaths, 3, 0, 1, 2);

    m_vlFilePaths = new QVBoxLayout;
    m_vlFilePaths->setObjectName(QStringLiteral("m_vlFilePaths"));
    m_vlFilePaths->setSpacing(0);
    m_lvPaths = new QListView(this);
    m_lvPaths->setObjectName(QStringLiteral("m_lvPaths"));
    m_lvPaths->setFixedSize(GuiUtils::scaled(373), GuiUtils::scaled(75));
    m_vlFilePaths->addWidget(m_lvPaths);
    m_wPlusMinus = new QWidget(this);
    m_wPlusMinus->setObjectName(QStringLiteral("m_wPlusMinus"));
    // Has the same width as the list above it, 373 before scaling, and no spacing between them, so
    // the button bar closes the list's lower edge.
    m_wPlusMinus->setFixedSize(GuiUtils::scaled(373), GuiUtils::scaled(20));
    auto* horizontalLayout = new QHBoxLayout(m_wPlusMinus);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_btnPlus = makePlusMinus(m_wPlusMinus, "m_btnPlus");
    horizontalLayout->addWidget(m_btnPlus);
    m_btnMinus = makePlusMinus(m_wPlusMinus, "m_btnMinus");
    horizontalLayout->addWidget(m_btnMinus);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlFilePaths->addWidget(m_wPlusMinus);
    m_glMain->addLayout(m_vlFilePaths, 3, 2, 1, 2);

    m_vlDontBackupFileSizes = new QVBoxLayout;
    m_vlDontBackupFileSizes->setObjectName(QStringLiteral("m_vlDontBackupFileSizes"));
    m_vlDontBackupFileSizes->setSpacing(GuiUtils::scaled(3));
    m_lblDontBackupFileSizes = makeLabel(this, "m_lblDontBackupFileSizes");
    m_lblDontBackupFileSizes->setMinimumHeight(GuiUtils::scaled(30));
    m_vlDontBackupFileSizes->addWidget(m_lblDontBackupFileSizes);
    m_lblLeaveUnchecked = makeLabel(this, "m_lblLeaveUnchecked");
    // Replaces the vertical centering from makeLabel, so the hint stays directly under its heading
    // when the row is taller.
    m_lblLeaveUnchecked->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_vlDontBackupFileSizes->addWidget(m_lblLeaveUnchecked);
    m_glMain->addLayout(m_vlDontBackupFileSizes, 4, 0, 1, 2);

    m_glFileSizes = new QGridLayout;
    m_glFileSizes->setObjectName(QStringLiteral("m_glFileSizes"));
    m_glFileSizes->setSpacing(GuiUtils::scaled(8));
    m_chbSmallerThan = makeCheckBox(this, "m_chbSmallerThan");
    m_glFileSizes->addWidget(m_chbSmallerThan, 0, 0);
    m_cbSmallerThan = makeCombo(this, "m_cbSmallerThan", QStringLiteral("Smaller than"));
    m_glFileSizes->addWidget(m_cbSmallerThan, 0, 1);
    m_chbLargerThan = makeCheckBox(this, "m_chbLargerThan");
    m_glFileSizes->addWidget(m_chbLargerThan, 1, 0);
    m_cbLargerThan = makeCombo(this, "m_cbLargerThan", QStringLiteral("Larger than"));
    m_glFileSizes->addWidget(m_cbLargerThan, 1, 1);
    m_glFileSizes->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    m_glFileSizes->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_glMain->addLayout(m_glFileSizes, 4, 2, 1, 2);

    // The expanding spacer takes the spare height and thereby keeps the footer at the bottom of
    // the page.
    m_glMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 4);
    m_wSettingsFooter = new SettingsFooter(this);
    m_wSettingsFooter->setObjectName(QStringLiteral("m_wSettingsFooter"));
    m_glMain->addWidget(m_wSettingsFooter, 9, 0, 1, 4);
    // Extra width goes to the last column, so a wider window does not pull the labels away from
    // their controls.
    m_glMain->setColumnStretch(3, 1);
}

int PageBackupSettings::pageId() const
{
    return PageId::BackupSettings;
}

QString PageBackupSettings::trackingName() const
{
    return QStringLiteral("PageBackupSettings");
}

bool PageBackupSettings::isNavigable() const
{
    return false;
}

// An empty chooser is replaced by the system dialog, so m_chooser is not empty after this call or
// after construction. onBtnPlusClicked relies on that and calls it without a test.
void PageBackupSettings::setFolderChooser(FolderChooser chooser)
{
    m_chooser = chooser ? std::move(chooser) : FolderChooser(chooseFolderWithDialog);
}

// The combo boxes are refilled because their entries hold finished text: the hour entries are
// translated when they are added, not when they are drawn.
void PageBackupSettings::retranslate()
{
    retranslateUi();
    fillComboBoxes();
    setTranslatedTexts();
}

void PageBackupSettings::retranslateUi()
{
    m_teFileTypes->setPlaceholderText(
        QCoreApplication::translate(kUiContext, "Enter file types, separated by a space (for example: exe png)"));
    m_chbSmallerThan->setText(QCoreApplication::translate(kUiContext, "Smaller than"));
    m_chbLargerThan->setText(QCoreApplication::translate(kUiContext, "Larger than"));
    m_chbBackupFiles->setText(QStringLiteral("Backup my files every"));
}

// Wraps the headings in a rich text paragraph to give them a fixed line height. The first arg call
// fills the height and the second the text, so a percent sequence inside a translation is not
// taken for a placeholder.
void PageBackupSettings::setTranslatedTexts()
{
    const QString paragraph = QStringLiteral("<p style=\"line-height:%1px\">%2</p>");
    m_lblHourlyBackup->setText(paragraph.arg(m_lineHeight).arg(tr("Hourly backup:")));
    m_lblDontBackupFileTypes->setText(paragraph.arg(m_lineHeight).arg(tr("Do Not Backup the Following File Types:")));
    m_lblDontBackupFilePaths->setText(paragraph.arg(m_lineHeight).arg(tr("Do Not Backup the Following File Paths:")));
    m_lblDontBackupFileSizes->setText(paragraph.arg(m_lineHeight).arg(tr("Do Not Backup the Following File Sizes:")));
    m_lblLeaveUnchecked->setText(
        paragraph.arg(m_lineHeight).arg(tr("(Do not check these options if you want all file sizes backed up)")));
    // The source string is also the lookup key, including the double space after the first
    // sentence. Any edit to it stops a translation made for the old wording from being found.
    m_lblPathsTooltip->setText(GuiUtils::withLineHeight(
        tr("The listed Paths will not be backed up and you must delete the particular paths that you want to back "
           "up.  You may also enter additional paths, that you do not want backed up."),
        125));
    // Kept as a member because onBtnPlusClicked uses it later as the title it passes to the
    // chooser.
    m_strSelectDirectory = tr("Select Directory");
}

void PageBackupSettings::fillComboBoxes()
{
    // The exclusion still applies after a language change: the boxes show it again, and telling
    // the handlers would store it once more.
    const int hours = m_cbHours->currentIndex();
    const int smaller = m_cbSmallerThan->currentIndex();
    const int larger = m_cbLargerThan->currentIndex();

    // The three current indices must be read before the boxes are cleared. Positions are kept
    // rather than texts, because the texts may be in another language after the refill.
    m_cbHours->clear();
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QString hourText = tr("%1 {/%1/hours|hour/}");
    for (int i = 0; i < int(sizeof(kHours) / sizeof(kHours[0])); ++i) {
        const QString text = language ? language->parsePluralStr(hourText, kHours[i]) : hourText.arg(kHours[i]);
        // The item data is the position in kHours, not the number of hours. Stored values refer to
        // this position, so reordering the table would change the meaning of what users have
        // saved.
        m_cbHours->addItem(text, QIcon(), i);
    }
    m_cbSmallerThan->clear();
    m_cbLargerThan->clear();
    // The item data is the position in the manager's option list, which is what the index handlers
    // later hand back to the manager.
    if (m_excludeItems) {
        const QList<ExcludeSizeOption>& smallerOptions = m_excludeItems->smallerThanOptions();
        for (int i = 0; i < smallerOptions.size(); ++i)
            m_cbSmallerThan->addItem(smallerOptions.at(i).label, QIcon(), i);
        const QList<ExcludeSizeOption>& largerOptions = m_excludeItems->largerThanOptions();
        for (int i = 0; i < largerOptions.size(); ++i)
            m_cbLargerThan->addItem(largerOptions.at(i).label, QIcon(), i);
    }
    // An index that no longer fits becomes -1, meaning no selection. With the four hour entries,
    // index 2 stays 2; for a size box left empty, index 0 is not below a count of 0 and becomes
    // -1.
    m_cbHours->setCurrentIndex(hours < m_cbHours->count() ? hours : -1);
    m_cbSmallerThan->setCurrentIndex(smaller < m_cbSmallerThan->count() ? smaller : -1);
    m_cbLargerThan->setCurrentIndex(larger < m_cbLargerThan->count() ? larger : -1);
}

// Stops the check boxes and combo boxes from storing until the next onExcludeItemsLoaded. The
// controls keep what they show; that load then overwrites the exclusion values.
void PageBackupSettings::resetOnLogout()
{
    disconnectHandlers();
}

void PageBackupSettings::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    m_wSettingsFooter->reset();
}

// Called at the end of each load. The unique connection type keeps a repeated call from attaching
// a slot twice, which would store and log each change twice.
void PageBackupSettings::connectHandlers()
{
    connect(m_chbLargerThan, &QCheckBox::toggled, this, &PageBackupSettings::onLargerThanCheckboxToggled,
            Qt::UniqueConnection);
    connect(m_chbSmallerThan, &QCheckBox::toggled, this, &PageBackupSettings::onSmallerThanCheckboxToggled,
            Qt::UniqueConnection);
    connect(m_cbSmallerThan, &OrvComboBox::currentIndexChanged, this,
            &PageBackupSettings::onSmallerThanComboBoxIndexChanged, Qt::UniqueConnection);
    connect(m_cbLargerThan, &OrvComboBox::currentIndexChanged, this,
            &PageBackupSettings::onLargerThanComboBoxIndexChanged, Qt::UniqueConnection);
    connect(m_cbHours, &OrvComboBox::currentIndexChanged, this, &PageBackupSettings::onHoursComboBoxIndexChanged,
            Qt::UniqueConnection);
    connect(m_chbBackupFiles, &QCheckBox::toggled, this, &PageBackupSettings::onHourlyBackupCheckboxToggled,
            Qt::UniqueConnection);
}

// Must mirror connectHandlers. A connection added there but not here would stay active during
// loading and write the loaded values straight back.
void PageBackupSettings::disconnectHandlers()
{
    disconnect(m_chbLargerThan, &QCheckBox::toggled, this, &PageBackupSettings::onLargerThanCheckboxToggled);
    disconnect(m_chbSmallerThan, &QCheckBox::toggled, this, &PageBackupSettings::onSmallerThanCheckboxToggled);
    disconnect(m_cbSmallerThan, &OrvComboBox::currentIndexChanged, this,
               &PageBackupSettings::onSmallerThanComboBoxIndexChanged);
    disconnect(m_cbLargerThan, &OrvComboBox::currentIndexChanged, this,
               &PageBackupSettings::onLargerThanComboBoxIndexChanged);
    disconnect(m_cbHours, &OrvComboBox::currentIndexChanged, this, &PageBackupSettings::onHoursComboBoxIndexChanged);
    disconnect(m_chbBackupFiles, &QCheckBox::toggled, this, &PageBackupSettings::onHourlyBackupCheckboxToggled);
}

// Uses m_excludeItems without a test, because the constructor connects this slot only when the
// manager exists.
void PageBackupSettings::onExcludeItemsLoaded()
{
    // Filling the controls from the store must not store anything back.
    disconnectHandlers();
    m_teFileTypes->setExtensionList(m_excludeItems->excludedFileTypes());
    // Both ways: the previous user's checks must not stay for a user without the flag.
    m_chbSmallerThan->setChecked(m_excludeItems->excludeSmallerFiles());
    // Set here explicitly because the toggle handler that normally does it is disconnected at this
    // point, and setChecked emits no toggled signal when the state stays the same.
    m_cbSmallerThan->setEnabled(m_excludeItems->excludeSmallerFiles());
    // The manager supplies the chosen size as a label, so the entry is searched by its text. The
    // opposite direction, in onSmallerThanComboBoxIndexChanged, passes an index.
    m_cbSmallerThan->setCurrentData(m_excludeItems->smallerThanLabel(), ComboBoxItem::TextRole, true);
    m_chbLargerThan->setChecked(m_excludeItems->excludeLargerFiles());
    m_cbLargerThan->setEnabled(m_excludeItems->excludeLargerFiles());
    m_cbLargerThan->setCurrentData(m_excludeItems->largerThanLabel(), ComboBoxItem::TextRole, true);
    // Has to stay between disconnecting and connecting: the hourly check box it sets would
    // otherwise store its value again.
    loadBackupSettings();
    connectHandlers();
}

// An invalid QVariant means that nothing is stored under the key, and the matching control is then
// left as it stands. Without a settings manager nothing is read.
void PageBackupSettings::loadBackupSettings()
{
    SettingsManager* settings = settingsManager();
    if (!settings)
        return;
    const QVariant enabled = settings->value(SettingsGroup::Backup, SettingsKey::HourlyBackupEnabled);
    if (enabled.isValid()) {
        m_chbBackupFiles->setChecked(enabled.toBool());
        m_cbHours->setEnabled(enabled.toBool());
    }
    // The stored number is matched against the item data, so a stored 2 selects the entry for
    // kHours[2], which is 4 hours.
    const QVariant hours = settings->value(SettingsGroup::Backup, SettingsKey::TimeBetweenHourlyBackups);
    if (hours.isValid())
        m_cbHours->setCurrentData(hours.toInt(), Qt::UserRole, true);
}

// With no current row nothing is removed, but the click is still logged, with an empty path. The
// list itself is not edited here; it follows when the manager reports the new paths.
void PageBackupSettings::onBtnMinusClicked()
{
    const QModelIndex current = m_lvPaths->currentIndex();
    // The path is copied before the removal. A changed list reaches onExcludePathsChanged, which
    // resets the model and makes the index useless, while the log entry still needs the text.
    const QString path = current.isValid() ? m_pathsModel->data(current, Qt::DisplayRole).toString() : QString();
    if (current.isValid() && m_excludeItems) {
        m_wSettingsFooter->saving();
        m_excludeItems->removeExcludedPath(path);
        m_wSettingsFooter->changesSaved();
    }
    logEvent(QStringLiteral("Remove Directory Button Clicked ") + path);
}

// The click is logged before the chooser opens, so a cancelled choice is logged too. An empty
// result counts as cancelled.
void PageBackupSettings::onBtnPlusClicked()
{
    logEvent(QStringLiteral("Add Directory Button Clicked"));
    const QString folder = m_chooser(this, m_strSelectDirectory, QDir::homePath());
    if (folder.isEmpty() || !m_excludeItems)
        return;
    // The folder is compared in native form, so on Windows C:/Data is found as C:\Data. A folder
    // that is already listed ends the method before the footer shows any saving.
    if (m_pathsModel->stringList().contains(QDir::toNativeSeparators(folder), Qt::CaseSensitive))
        return;
    m_wSettingsFooter->saving();
    m_excludeItems->addExcludedPath(folder);
    m_wSettingsFooter->changesSaved();
}

// Follows the same sequence as the other handlers: announce saving, apply the change, report it
// saved, then log it.
void PageBackupSettings::onHourlyBackupCheckboxToggled(bool checked)
{
    m_wSettingsFooter->saving();
    m_cbHours->setEnabled(checked);
    if (SettingsManager* settings = settingsManager())
        settings->setValue(SettingsGroup::Backup, SettingsKey::HourlyBackupEnabled, checked);
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("Hourly backup checkbox ") + (checked ? QStringLiteral("checked") : QStringLiteral("unchecked")));
}

// Passes only the on or off flag to the manager. The chosen size is sent separately by the combo
// box handler, so unchecking the box does not send another size.
void PageBackupSettings::onSmallerThanCheckboxToggled(bool checked)
{
    m_wSettingsFooter->saving();
    m_cbSmallerThan->setEnabled(checked);
    if (m_excludeItems)
        m_excludeItems->setExcludeSmallerFilesEnabled(checked);
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("Smaller than checkbox ") + (checked ? QStringLiteral("checked") : QStringLiteral("unchecked")));
}

// Counterpart of onSmallerThanCheckboxToggled; the two limits are switched independently and can
// both be on.
void PageBackupSettings::onLargerThanCheckboxToggled(bool checked)
{
    m_wSettingsFooter->saving();
    m_cbLargerThan->setEnabled(checked);
    if (m_excludeItems)
        m_excludeItems->setExcludeLargerFilesEnabled(checked);
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("Larger than checkbox ") + (checked ? QStringLiteral("checked") : QStringLiteral("unchecked")));
}

// Hands over the complete list of types, not just the one that was added or removed. The log joins
// it with spaces, for example exe png.
void PageBackupSettings::onExtensionListChanged()
{
    const QStringList types = m_teFileTypes->getExtensionList();
    m_wSettingsFooter->saving();
    if (m_excludeItems)
        m_excludeItems->setExcludedFileTypes(types);
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("extension list changed to ") + types.join(QLatin1Char(' ')));
}

// Replaces the whole list, which resets the model and clears the view's current row. After an
// update, minus therefore does nothing until a row is picked again.
void PageBackupSettings::onExcludePathsChanged(QStringList excludePaths)
{
    m_pathsModel->setStringList(excludePaths);
}

// Stores the entry's position: choosing 4 hours writes 2, the value that loadBackupSettings looks
// up again.
void PageBackupSettings::onHoursComboBoxIndexChanged()
{
    m_wSettingsFooter->saving();
    if (SettingsManager* settings = settingsManager())
        settings->setValue(SettingsGroup::Backup, SettingsKey::TimeBetweenHourlyBackups,
                           m_cbHours->currentData(Qt::UserRole).toInt());
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("Hourly backup combo box changed to ") + m_cbHours->currentText());
}

// The item data was set in fillComboBoxes to the position in smallerThanOptions, so it must keep
// matching the order of that list.
void PageBackupSettings::onSmallerThanComboBoxIndexChanged()
{
    m_wSettingsFooter->saving();
    if (m_excludeItems)
        m_excludeItems->setExcludeSmallerFilesSizeIndex(m_cbSmallerThan->currentData(Qt::UserRole).toInt());
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("Smaller than combo box changed to ") + m_cbSmallerThan->currentText());
}

// The index refers to largerThanOptions, a separate list, and must not be mixed with the one for
// the smaller limit.
void PageBackupSettings::onLargerThanComboBoxIndexChanged()
{
    m_wSettingsFooter->saving();
    if (m_excludeItems)
        m_excludeItems->setExcludeLargerFilesSizeIndex(m_cbLargerThan->currentData(Qt::UserRole).toInt());
    m_wSettingsFooter->changesSaved();
    logEvent(QStringLiteral("Larger than combo box changed to ") + m_cbLargerThan->currentText());
}

// Clears the controls first and the stores afterwards. While the handlers are connected,
// unchecking a set box stores false through them, so the manager's defaults and the key removal
// must come later to have the last word.
void PageBackupSettings::resetBackupSettings()
{
    m_wSettingsFooter->saving();
    m_teFileTypes->clear();
    m_chbBackupFiles->setChecked(false);
    m_chbSmallerThan->setChecked(false);
    m_chbLargerThan->setChecked(false);
    for (OrvComboBox* combo : {m_cbHours, m_cbSmallerThan, m_cbLargerThan}) {
        combo->setCurrentIndex(0);
        // Paints the box at once instead of waiting for the event loop to get to it.
        combo->repaint();
    }
    if (m_excludeItems)
        m_excludeItems->restoreDefaults();
    if (SettingsManager* settings = settingsManager()) {
        // Removing the keys, rather than writing false or 0, returns them to the state of never
        // having been set, which loadBackupSettings skips.
        settings->remove(SettingsGroup::Backup, SettingsKey::HourlyBackupEnabled);
        settings->remove(SettingsGroup::Backup, SettingsKey::TimeBetweenHourlyBackups);
    }
    m_wSettingsFooter->changesSaved();
}

// Runs once during construction and again whenever the skin manager announces another skin, so it
// may only do things that can be repeated.
void PageBackupSettings::applyColorScheme()
{
    for (QLabel* heading : {m_lblHourlyBackup, m_lblDontBackupFilePaths, m_lblDontBackupFileSizes,
                            m_lblDontBackupFileTypes})
        GuiUtils::setCssClass(heading, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblLeaveUnchecked, QStringLiteral("orv_lighter_red"));
    for (QCheckBox* box : {m_chbLargerThan, m_chbBackupFiles, m_chbSmallerThan})
        GuiUtils::setCssClass(box, QStringLiteral("orv_checkbox orv_text"));
    GuiUtils::setCssClass(m_wPlusMinus, QStringLiteral("backup_settings orv_border splitter_item_bottom"));
    GuiUtils::setCssClass(m_btnPlus, QStringLiteral("unaccented_btn plus_minus_button splus_btn"));
    GuiUtils::setCssClass(m_btnMinus, QStringLiteral("unaccented_btn plus_minus_button sminus_btn"));
    GuiUtils::setCssClass(m_lvPaths->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_lvPaths, QStringLiteral("backup_settings list_view orv_border alternating_rows_view"));
    // Uses the same paragraph form as setTranslatedTexts; a change to one has to be made in the
    // other as well.
    m_lblHourlyBackup->setText(QStringLiteral("<p style=\"line-height:%1px\">%2</p>").arg(m_lineHeight).arg(tr("Hourly backup:")));
}

// The page's tracking name goes with each action, so the action texts need not name the page.
void PageBackupSettings::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
