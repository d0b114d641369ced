/*
 * Adds a drop area, a Refresh menu and a search-place row to the shared file view. The row's text
 * is made in stages: colours are read from the skin, put into a template with the translated
 * words, and the search path is filled in last. A new skin repeats all the stages, a new language
 * all but the colours, and a new path only the last one. The drop area lies in the selected files'
 * viewport, and its owner decides when it is shown.
 */
#include "gui/filebrowser/backupsplitterview.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTableView>

#include "device/deviceinfo.h"
#include "gui/filebrowser/filesplittersearchwidget.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvdropwidget.h"
#include "gui/skin/skinmanager.h"

namespace {

// %1 text colour, %2 link colour, %3 lead-in, %4 link text, %5 the search path.
const char* const INFO_TEMPLATE =
    "<p><span style=\"color:%1;\">%3</span><span style=\"color:%1; font-weight: bold;\">%5</span>"
    "<a style=\"text-decoration:none; color:%2; font-weight: bold;\" href= dummy >%4</a></p>";
// In pixels, measured with infoFont().
const int PATH_ELIDE_WIDTH = 200;
const QString MENU_CLASS = QStringLiteral("folder_content_context_menu");

QFont infoFont()
{
    QFont font = GuiUtils::createFont(11, false, false);
    // Same weight as the bold path in the template, so that the measured width fits the drawn one.
    font.setWeight(75);
    return font;
}

QIcon refreshIcon()
{
    QIcon icon(GuiUtils::svgToPixmap(QStringLiteral(":/contextmenu/refresh_15_15.svg"), QSize(-1, -1)));
    icon.addPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/contextmenu/refresh_disabled_15_15.svg"), QSize(-1, -1)),
                   QIcon::Disabled);
    icon.addPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/contextmenu/refresh_white_15_15.svg"), QSize(-1, -1)),
                   QIcon::Active);
    return icon;
}

} // namespace

BackupSplitterView::BackupSplitterView(QWidget* parent)
    : FileSplitterViewBase(parent), m_infoMetrics(infoFont()), m_volumeSource(&DeviceInfo::getMountedVolumes)
{
    m_dropWidget = new OrvDropWidget(m_ui.m_tvSelectedFiles->viewport());
    m_dropWidget->setObjectName(QStringLiteral("m_wDrop"));
    // Made without a parent, so the destructor has to delete it.
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("m_menuRefresh"));
    GuiUtils::setCssClass(m_menu, MENU_CLASS);
    m_menu->setFont(GuiUtils::createFont(11, false, false));
    // The text is left empty here; retranslate() sets it on the menu's first action, so this one
    // must stay first.
    QAction* refresh = m_menu->addAction(refreshIcon(), QString());
    connect(refresh, &QAction::triggered, this, &BackupSplitterView::refreshTriggered);
    // Before retranslate(), which builds the template out of these colours.
    readColors();
    retranslate();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &BackupSplitterView::onSkinChanged);
}

BackupSplitterView::~BackupSplitterView()
{
    delete m_menu;
    // A guarded pointer: if the viewport has already deleted its child this is null, and deleting
    // null does nothing.
    delete m_dropWidget.data();
}

void BackupSplitterView::initViews()
{
    installHeaderViews();

    m_folderContentDelegate->setMode(FolderContentDelegate::BackupMode);

    QWidget* viewport = selectedFilesViewport();
    // A second call finds the layout and leaves it alone. The unique connections below serve the
    // same end, so that one right click does not open the menu twice.
    if (!viewport->layout()) {
        auto* layout = new QHBoxLayout(viewport);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_dropWidget);
        m_dropWidget->setLayoutMargins(20, 15, 20, 15);
    }

    m_lblSearchInfo->setFont(GuiUtils::createFont(11, false, false));
    m_menu->setFont(GuiUtils::createFont(11, false, false));
    m_infoMetrics = QFontMetrics(infoFont());

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_ui.m_lvFolderContent),
                                    static_cast<QAbstractItemView*>(m_ui.m_tbvFolderContent)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, &BackupSplitterView::onCustomContextMenuRequested,
                Qt::UniqueConnection);
    }
}

void BackupSplitterView::retranslate()
{
    m_dropWidget->setText(tr("Drag and Drop here..."));
    m_menu->actions().first()->setText(tr("Refresh"));
    buildTemplate();
    updateInfoText();
}

void BackupSplitterView::setSearchPath(const QString& path)
{
    m_searchPath = path;
    // The text is renewed before the layout call, so that the row is laid out for the new path and
    // not for the old one.
    updateInfoText();
    layoutSearchInfo();
}

void BackupSplitterView::showSearchStatus(const QString& text)
{
    // An empty path means that the search has no folder limit, so the row is not shown. With two
    // volumes mounted and the path set to one of them the row does appear, because the other
    // volume is left out.
    if (!m_searchPath.isEmpty()) {
        const OrvVolumeInfoList volumes = m_volumeSource ? m_volumeSource() : OrvVolumeInfoList();
        // A search over the whole only volume is no limited search: nothing to say.
        if (!(volumes.size() == 1 && volumes.first().getPath() == m_searchPath))
            m_searchInfoRow->show();
    }
    FileSplitterViewBase::showSearchStatus(text);
}

void BackupSplitterView::showDropWidget()
{
    m_dropWidget->show();
}

void BackupSplitterView::hideDropWidget()
{
    m_dropWidget->hide();
}

void BackupSplitterView::setDropHighlighted(bool hover)
{
    m_dropWidget->setHovered(hover);
}

QWidget* BackupSplitterView::selectedFilesViewport() const
{
    return m_ui.m_tvSelectedFiles->viewport();
}

void BackupSplitterView::setVolumeSource(VolumeSource source)
{
    m_volumeSource = std::move(source);
}

void BackupSplitterView::onSkinChanged()
{
    applyColorScheme();
    // The order counts: the template takes in the colours, and the label text is made from the
    // template.
    readColors();
    buildTemplate();
    updateInfoText();
    GuiUtils::setCssClass(m_menu, MENU_CLASS);
}

void BackupSplitterView::onCustomContextMenuRequested(const QPoint& pos)
{
    // While the search widget shows, the content is a list of results and not a folder that could
    // be refreshed.
    if (m_searchWidget->isVisible())
        return;
    // Both content views share this slot. The position is relative to the viewport of the view
    // that was clicked, which is the visible one, so that viewport must do the mapping.
    QWidget* viewport = m_ui.m_lvFolderContent->isVisible() ? m_listViewport : m_tableViewport;
    m_menu->popup(viewport->mapToGlobal(pos));
}

void BackupSplitterView::readColors()
{
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_textColor = skin->getColor(QStringLiteral("[text]")).name();
        m_linkColor = skin->getColor(QStringLiteral("[action_blue]")).name();
    }
}

void BackupSplitterView::buildTemplate()
{
    // The four arguments are filled in together, in one pass, and %5 stays open. updateInfoText()
    // can thus put in a new path without building the rest again.
    m_infoTemplate = QString::fromLatin1(INFO_TEMPLATE)
                         .arg(m_textColor, m_linkColor, tr("You are now searching in") + QLatin1Char(' '),
                              QLatin1Char(' ') + tr("Search everywhere..."));
}

void BackupSplitterView::updateInfoText()
{
    // The path is a folder name from disk: shortened first, then escaped, so markup in it shows
    // as text and adds no link.
    const QString shown = m_infoMetrics.elidedText(m_searchPath, Qt::ElideMiddle, PATH_ELIDE_WIDTH);
    // Escaping after shortening also keeps entities whole: a name with "<" becomes "&lt;", and
    // cutting that in the middle would leave broken text. arg() fills %5 here, the only marker
    // left.
    m_lblSearchInfo->setText(m_infoTemplate.arg(shown.toHtmlEscaped()));
}
