#include "gui/settings/pagerestoresettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"
#include "records/comboboxitem.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"

namespace {

const char* const kUiContext = "PageRestoreSettingsClass";
const char* const kProductName = "Orvane Backup";

SettingsManager* settingsManager()
{
    return OrvDeskCore::instance()->getSettingsManager();
}

QRadioButton* makeRadio(QWidget* parent, const char* name)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(GuiUtils::createFont(12, false, false));
    return button;
}

InfoIcon* makeInfoIcon(QWidget* parent, const char* name, QLabel* tip)
{
    auto* icon = new InfoIcon(parent);
    icon->setObjectName(QString::fromLatin1(name));
    icon->setTooltipOrientation(0);
    icon->setTooltipWidget(tip);
    return icon;
}

} // namespace

PageRestoreSettings::PageRestoreSettings(QWidget* parent)
    : IPage(parent)
    , m_locations(settingsManager())
    , m_chooser(chooseFolderWithDialog)
{
    buildForm();

    m_lblKeepNewerTip = new QLabel;
    m_lblKeepNewerTip->setObjectName(QStringLiteral("m_lblKeepNewerTip"));
    m_lblKeepNewerTip->setWordWrap(true);
    m_lblReplaceTip = new QLabel;
    m_lblReplaceTip->setObjectName(QStringLiteral("m_lblReplaceTip"));
    m_lblReplaceTip->setWordWrap(true);

    m_lblDefaultRestoreLocation->setFont(GuiUtils::createFont(11, true, false));
    m_lblWhenRestoreFileExists->setFont(GuiUtils::createFont(11, true, false));
    m_cbSelectLocation->setFont(GuiUtils::createFont(11, true, false));
    for (QRadioButton* button : {m_rbAlwaysPrompt, m_rbAlwaysKeepNewFile, m_rbDontReplace, m_rbAlwaysReplace})
        button->setFont(GuiUtils::createFont(12, false, false));
    m_btnSelectPath->setFont(GuiUtils::createFont(11, false, false));
    m_lblKeepNewerTip->setFont(GuiUtils::createFont(11, false, false));
    m_lblReplaceTip->setFont(GuiUtils::createFont(11, false, false));
    m_lblReplaceTip->setFixedWidth(GuiUtils::scaled(125));
    m_lineHeight = GuiUtils::scaled(18);

    applyColorScheme();
    retranslateUi();
    setTranslatedTexts();

    m_wInfoAlwaysKeepNewFileIcon = makeInfoIcon(this, "m_wInfoAlwaysKeepNewFileIcon", m_lblKeepNewerTip);
    m_hlAlwaysKeepNewFile->insertWidget(1, m_wInfoAlwaysKeepNewFileIcon);
    m_wInfoAlwaysReplace = makeInfoIcon(this, "m_wInfoAlwaysReplace", m_lblReplaceTip);
    m_hlAlwaysReplace->insertWidget(1, m_wInfoAlwaysReplace);

    m_fileExistsGroup.addButton(m_rbAlwaysPrompt, AlwaysPrompt);
    m_fileExistsGroup.addButton(m_rbAlwaysKeepNewFile, AlwaysKeepNewFile);
    m_fileExistsGroup.addButton(m_rbDontReplace, DontReplace);
    m_fileExistsGroup.addButton(m_rbAlwaysReplace, AlwaysReplace);

    connect(m_btnSelectPath, &QPushButton::clicked, this, &PageRestoreSettings::onBtnSelectPathClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageRestoreSettings::applyColorScheme);
    connect(m_wFooter, &SettingsFooter::restoreDefaultSettings, this, &PageRestoreSettings::onRestoreDefaultSettings);
    if (SettingsManager* settings = settingsManager()) {
        connect(settings, &SettingsManager::settingsLoaded, this, &PageRestoreSettings::updateLocationsFromSettings);
        connect(settings, &SettingsManager::settingsLoaded, this, &PageRestoreSettings::loadFileExistsOptionsSettings);
    }
    connect(m_cbSelectLocation, &OrvComboBox::currentIndexChanged, this, &PageRestoreSettings::onLocationIndexChanged);

    m_cbSelectLocation->setComboType(2);
    m_cbSelectLocation->setTrackingName(QStringLiteral("Restore location"));
}

PageRestoreSettings::~PageRestoreSettings()
{
    delete m_lblKeepNewerTip;
    delete m_lblReplaceTip;
}

void PageRestoreSettings::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageRestoreSettingsClass"));
    resize(GuiUtils::scaled(608), GuiUtils::scaled(340));
    setWindowTitle(QString());

    m_glMain = new QGridLayout(this);
    m_glMain->setObjectName(QStringLiteral("m_glMain"));
    m_glMain->setHorizontalSpacing(GuiUtils::scaled(7));
    m_glMain->setVerticalSpacing(GuiUtils::scaled(40));
    m_glMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(32), GuiUtils::scaled(30), 0);

    m_lblDefaultRestoreLocation = new QLabel(this);
    m_lblDefaultRestoreLocation->setObjectName(QStringLiteral("m_lblDefaultRestoreLocation"));
    m_glMain->addWidget(m_lblDefaultRestoreLocation, 0, 1);
    m_locationSpacer = new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_glMain->addItem(m_locationSpacer, 0, 2);
    m_cbSelectLocation = new OrvComboBox(this);
    m_cbSelectLocation->setObjectName(QStringLiteral("m_cbSelectLocation"));
    m_cbSelectLocation->setFixedSize(GuiUtils::scaled(332), GuiUtils::scaled(30));
    m_glMain->addWidget(m_cbSelectLocation, 0, 3);
    m_btnSelectPath = new QPushButton(this);
    m_btnSelectPath->setObjectName(QStringLiteral("m_btnSelectPath"));
    m_btnSelectPath->setFixedSize(GuiUtils::scaled(34), GuiUtils::scaled(30));
    m_glMain->addWidget(m_btnSelectPath, 0, 4);

    m_glMain->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_lblWhenRestoreFileExists = new QLabel(this);
    m_lblWhenRestoreFileExists->setObjectName(QStringLiteral("m_lblWhenRestoreFileExists"));
    m_lblWhenRestoreFileExists->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_lblWhenRestoreFileExists->setWordWrap(true);
    m_glMain->addWidget(m_lblWhenRestoreFileExists, 1, 1);

    m_vlRadioBtns = new QVBoxLayout;
    m_vlRadioBtns->setObjectName(QStringLiteral("m_vlRadioBtns"));
    m_vlRadioBtns->setSpacing(GuiUtils::scaled(7));
    m_rbAlwaysPrompt = makeRadio(this, "m_rbAlwaysPrompt");
    m_rbAlwaysPrompt->setChecked(true);
    m_vlRadioBtns->addWidget(m_rbAlwaysPrompt);
    m_hlAlwaysKeepNewFile = new QHBoxLayout;
    m_hlAlwaysKeepNewFile->setObjectName(QStringLiteral("m_hlAlwaysKeepNewFile"));
    m_hlAlwaysKeepNewFile->setSpacing(GuiUtils::scaled(3));
    m_rbAlwaysKeepNewFile = makeRadio(this, "m_rbAlwaysKeepNewFile");
    m_hlAlwaysKeepNewFile->addWidget(m_rbAlwaysKeepNewFile);
    m_hlAlwaysKeepNewFile->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlRadioBtns->addLayout(m_hlAlwaysKeepNewFile);
    m_rbDontReplace = makeRadio(this, "m_rbDontReplace");
    m_vlRadioBtns->addWidget(m_rbDontReplace);
    m_hlAlwaysReplace = new QHBoxLayout;
    m_hlAlwaysReplace->setObjectName(QStringLiteral("m_hlAlwaysReplace"));
    m_hlAlwaysReplace->setSpacing(GuiUtils::scaled(3));
    m_rbAlwaysReplace = makeRadio(this, "m_rbAlwaysReplace");
    m_hlAlwaysReplace->addWidget(m_rbAlwaysReplace);
    m_hlAlwaysReplace->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlRadioBtns->addLayout(m_hlAlwaysReplace);
    m_glMain->addLayout(m_vlRadioBtns, 1, 3);

    m_glMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0, 1, 5);
    m_wFooter = new SettingsFooter(this);
    m_wFooter->setObjectName(QStringLiteral("m_wFooter"));
    m_glMain->addWidget(m_wFooter, 4, 0, 1, 5);

    setTabOrder(m_cbSelectLocation, m_btnSelectPath);
    setTabOrder(m_btnSelectPath, m_rbAlwaysPrompt);
    setTabOrder(m_rbAlwaysPrompt, m_rbDontReplace);
    setTabOrder(m_rbDontReplace, m_rbAlwaysReplace);
}

int PageRestoreSettings::pageId() const
{
    return PageId::RestoreSettings;
}

QString PageRestoreSettings::trackingName() const
{
    return QStringLiteral("PageRestoreSettings");
}

bool PageRestoreSettings::isNavigable() const
{
    return false;
}

QRadioButton* PageRestoreSettings::optionButton(int id) const
{
    return qobject_cast<QRadioButton*>(m_fileExistsGroup.button(id));
}

void PageRestoreSettings::setFolderChooser(FolderChooser chooser)
{
    m_chooser = chooser ? std::move(chooser) : FolderChooser(chooseFolderWithDialog);
}

void PageRestoreSettings::retranslate()
{
    retranslateUi();
    setTranslatedTexts();
}

void PageRestoreSettings::retranslateUi()
{
    m_lblDefaultRestoreLocation->setText(QCoreApplication::translate(kUiContext, "Default Restore Location:"));
    m_cbSelectLocation->setText(QString());
    m_btnSelectPath->setText(QStringLiteral("..."));
    m_rbAlwaysPrompt->setText(QCoreApplication::translate(kUiContext, "Always Prompt"));
    m_rbAlwaysKeepNewFile->setText(QCoreApplication::translate(kUiContext, "Always Keep Newer File"));
    m_rbDontReplace->setText(QCoreApplication::translate(kUiContext, "Do Not Replace - Keep Both Files"));
    m_rbAlwaysReplace->setText(QCoreApplication::translate(kUiContext, "Always Replace (Not Recommended)"));
}

void PageRestoreSettings::setTranslatedTexts()
{
    m_lblWhenRestoreFileExists->setText(QStringLiteral("<p style=\"line-height:%1px\">%2</p>")
                                            .arg(m_lineHeight)
                                            .arg(tr("When the Restored File Already Exists:")));
    m_strOriginalLocation = tr("Original Location");
    m_strSelectFolder = tr("Select Folder");
    m_lblKeepNewerTip->setText(GuiUtils::withLineHeight(
        tr("Selecting this option will only overwrite local files if their modification date is older than the "
           "versions you select from %1. The overwritten local files may be permanently deleted.")
            .arg(QLatin1String(kProductName)),
        125));
    m_lblReplaceTip->setText(GuiUtils::withLineHeight(
        tr("Selecting this option will overwrite local files and automatically replace them with the versions you "
           "select from %1. <br> <b> THE OVERWRITTEN LOCAL FILES MAY BE PERMANENTLY DELETED! </b>")
            .arg(QLatin1String(kProductName)),
        125));
}

void PageRestoreSettings::resetOnLogout()
{
    disconnect(&m_fileExistsGroup, &QButtonGroup::idToggled, this, &PageRestoreSettings::onFileExistOptionToggled);
}

void PageRestoreSettings::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    updateLocationsFromSettings();
    m_wFooter->reset();
}

void PageRestoreSettings::fillLocations(const QStringList& folders)
{
    m_cbSelectLocation->clear();
    addLocation(m_strOriginalLocation);
    for (const QString& folder : folders)
        addLocation(folder);
}

void PageRestoreSettings::updateLocationsFromSettings()
{
    fillLocations(m_locations.refresh());
    const QString chosen = m_locations.selected();
    if (!chosen.isEmpty())
        m_cbSelectLocation->setCurrentData(chosen, ComboBoxItem::TextRole, false);
}

bool PageRestoreSettings::addLocation(const QString& text)
{
    return m_cbSelectLocation->addItem(text, QIcon(), QVariant());
}

void PageRestoreSettings::onBtnSelectPathClicked()
{
    logEvent(QStringLiteral("Select Path Button Clicked"));
    const QString answer = m_chooser(this, m_strSelectFolder, QDir::homePath());
    if (answer.isEmpty())
        return;
    m_wFooter->saving();
    const QString path = QDir::toNativeSeparators(answer);
    if (!addLocation(path)) {
        m_wFooter->reset();
    } else {
        m_locations.append(path);
        m_wFooter->changesSaved();
    }
    m_cbSelectLocation->setCurrentData(path, ComboBoxItem::TextRole, true);
}

void PageRestoreSettings::onLocationIndexChanged(int index)
{
    m_wFooter->saving();
    m_locations.setSelected(index > 0 ? m_cbSelectLocation->itemData(index, ComboBoxItem::TextRole).toString()
                                      : QString());
    m_wFooter->changesSaved();
    logEvent(QStringLiteral("Location index changed to ") + QString::number(index));
}

void PageRestoreSettings::onFileExistOptionToggled(int id, bool checked)
{
    if (!checked)
        return;
    m_wFooter->saving();
    if (SettingsManager* settings = settingsManager())
        settings->setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, id);
    m_wFooter->changesSaved();
    static const char* const actions[] = {"Always prompt", "Keep new file", "Dont replace", "Always replace"};
    if (id >= AlwaysPrompt && id <= AlwaysReplace)
        logEvent(QLatin1String(actions[id]) + QStringLiteral(" radio btn selected"));
}

void PageRestoreSettings::loadFileExistsOptionsSettings()
{
    // Whatever was connected before: checking the stored choice must not store it again.
    resetOnLogout();
    QRadioButton* button = m_rbAlwaysPrompt;
    if (SettingsManager* settings = settingsManager()) {
        bool ok = false;
        const int id = settings->value(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId).toInt(&ok);
        // An id that names no button shows "Always Prompt", which is also how the restore reads it.
        if (ok && optionButton(id))
            button = optionButton(id);
    }
    button->setChecked(true);
    connect(&m_fileExistsGroup, &QButtonGroup::idToggled, this, &PageRestoreSettings::onFileExistOptionToggled,
            Qt::UniqueConnection);
}

void PageRestoreSettings::onRestoreDefaultSettings()
{
    m_wFooter->saving();
    m_locations.reset();
    fillLocations(m_locations.refresh());
    m_rbAlwaysPrompt->setChecked(true);
    m_wFooter->changesSaved();
    logEvent(QStringLiteral("Restore Default Settings button clicked."));
}

void PageRestoreSettings::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblDefaultRestoreLocation, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblWhenRestoreFileExists, QStringLiteral("orv_text"));
    for (QRadioButton* button : {m_rbAlwaysPrompt, m_rbAlwaysKeepNewFile, m_rbDontReplace, m_rbAlwaysReplace})
        GuiUtils::setCssClass(button, QStringLiteral("orv_radio_btn orv_text orv_checked_blue"));
    GuiUtils::setCssClass(m_btnSelectPath, QStringLiteral("unaccented_btn"));
}

void PageRestoreSettings::logEvent(const QString& action) const
{
    GuiUtils::logUsageEvent(trackingName(), action);
}
