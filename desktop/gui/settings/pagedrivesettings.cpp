/*
 * Builds a settings page with a folder picker, four radio choices and a footer. The constructor
 * creates and lays out the widgets first, then gives the picker its tracking name and starting
 * path, and finally applies the style classes. The styling step runs again on each skin change and
 * relies on the widgets made in the layout step.
 */
#include "gui/settings/pagedrivesettings.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/settings/settingsfooter.h"
#include "gui/skin/skinmanager.h"
#include "startup/pageid.h"

PageDriveSettings::PageDriveSettings(QWidget* parent)
    : IPage(parent)
{
    // Has to come first: the picker, labels and radios are null until it has run, and the lines
    // below use them.
    setupUi();
    m_wBrowseFolder->setTrackingName(trackingName());
    // locate() joins directory and file name with a slash, so home already ends in one and the
    // rest is appended directly: /home/user/ becomes /home/user/Orvane/Orvane Drive.
    const QString home = QStandardPaths::locate(QStandardPaths::HomeLocation, QString(), QStandardPaths::LocateDirectory);
    m_wBrowseFolder->setPath(QDir::toNativeSeparators(home + QStringLiteral("Orvane/Orvane Drive")));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageDriveSettings::setCssStyles);
    setCssStyles();
}

// Column 2 of the grid holds the captions, column 3 a fixed gap and column 4 the controls. The
// footer spans columns 0 to 5, so a new column beyond these needs a wider span there.
void PageDriveSettings::setupUi()
{
    setObjectName(QStringLiteral("PageDriveSettingsClass"));
    m_glMain = new QGridLayout(this);
    m_glMain->setObjectName(QStringLiteral("m_glMain"));
    m_glMain->setHorizontalSpacing(GuiUtils::scaled(7));
    m_glMain->setVerticalSpacing(GuiUtils::scaled(40));
    m_glMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(32), GuiUtils::scaled(30), 0);

    const QFont labelFont = GuiUtils::createFont(11, true, false);
    m_lblLocation = new QLabel(QStringLiteral("Orvane Drive location:"), this);
    m_lblLocation->setObjectName(QStringLiteral("m_lblLocation"));
    m_lblLocation->setFont(labelFont);
    m_glMain->addWidget(m_lblLocation, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 3);
    m_wBrowseFolder = new OrvBrowseFolder(this);
    m_wBrowseFolder->setObjectName(QStringLiteral("m_wBrowseFolder"));
    m_wBrowseFolder->setSizePolicy(QSizePolicy::Expanding, m_wBrowseFolder->sizePolicy().verticalPolicy());
    m_glMain->addWidget(m_wBrowseFolder, 0, 4);

    m_lblCameraIsConnected = new QLabel(QStringLiteral("When a camera is connected:"), this);
    m_lblCameraIsConnected->setObjectName(QStringLiteral("m_lblCameraIsConnected"));
    m_lblCameraIsConnected->setFont(labelFont);
    m_glMain->addWidget(m_lblCameraIsConnected, 2, 2, Qt::AlignLeft | Qt::AlignTop);

    // One parent makes the four radios exclusive; no group is needed.
    m_vlRadioBtns = new QVBoxLayout;
    m_vlRadioBtns->setObjectName(QStringLiteral("m_vlRadioBtns"));
    m_vlRadioBtns->setSpacing(GuiUtils::scaled(7));
    const QFont radioFont = GuiUtils::createFont(12, false, false);
    // Each entry holds the address of a member pointer, so the loop can both create the button and
    // store it in its member. The order of the entries is the order on screen.
    const struct {
        QRadioButton** radio;
        const char* name;
        const char* text;
    } radios[] = {{&m_rbPrompt, "m_rbPrompt", "Prompt to import content"},
                  {&m_rbImportPhotos, "m_rbImportPhotos", "Auto-import photos"},
                  {&m_rbImportPhotosVideos, "m_rbImportPhotosVideos", "Auto-import photos and videos"},
                  {&m_rbDoNothing, "m_rbDoNothing", "Do nothing"}};
    for (const auto& entry : radios) {
        *entry.radio = new QRadioButton(QLatin1String(entry.text), this);
        (*entry.radio)->setObjectName(QLatin1String(entry.name));
        (*entry.radio)->setFont(radioFont);
        m_vlRadioBtns->addWidget(*entry.radio);
    }
    // Exclusive radios cannot be cleared by a click, so checking one here means that exactly one
    // is set from the start.
    m_rbPrompt->setChecked(true);
    m_glMain->addLayout(m_vlRadioBtns, 2, 4);

    // The expanding row takes up the spare height and so keeps the footer at the bottom edge.
    m_glMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1, 1, 5);
    m_wSettingsFooter = new SettingsFooter(this);
    m_wSettingsFooter->setObjectName(QStringLiteral("m_wSettingsFooter"));
    m_glMain->addWidget(m_wSettingsFooter, 4, 0, 1, 6);
}

int PageDriveSettings::pageId() const
{
    return PageId::DriveSettings;
}

QString PageDriveSettings::trackingName() const
{
    return QStringLiteral("PageDriveSettings");
}

bool PageDriveSettings::isNavigable() const
{
    return false;
}

void PageDriveSettings::setCssStyles()
{
    for (QLabel* label : {m_lblLocation, m_lblCameraIsConnected})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    for (QRadioButton* radio : {m_rbPrompt, m_rbImportPhotos, m_rbImportPhotosVideos, m_rbDoNothing})
        GuiUtils::setCssClass(radio, QStringLiteral("orv_text orv_radio_btn orv_checked_blue"));
}
