#include "gui/dialogs/fileversions/fileversionstreeview.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>

#include "gui/delegates/fileversionstreedelegate.h"
#include "gui/guiutils.h"
#include "gui/models/fileversionstreemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"

FileVersionsTreeView::FileVersionsTreeView(QWidget* parent)
    : AlternatingHoverTreeView(parent),
      m_expandPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/expand_15_15.svg"))),
      m_collapsePixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/collapse_15_15.svg"))),
      m_tickLength(GuiUtils::scaled(5)),
      m_penWidth(GuiUtils::scaled(1))
{
    m_header = new OrvHeaderView(this);
    m_model = new FileVersionsTreeModel(this);
    m_delegate = new FileVersionsTreeDelegate(this);
    m_loadingScreen = new OrvLoadingScreen(this);
    setIndentation(GuiUtils::scaled(25));
    // A file and its versions share one colour band.
    m_alternateByTopLevelRow = true;
    setAttribute(Qt::WA_MouseTracking);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHeader(m_header);
    setItemDelegate(m_delegate);
    setModel(m_model);
    m_header->setSectionsClickable(true);
    m_header->setStretchLastSection(true);
    m_header->setFirstSectionIndent(10);
    GuiUtils::fitSectionsToContents(m_header);
    applyColorScheme();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &FileVersionsTreeView::applyColorScheme);
    connect(this, &AlternatingHoverTreeView::treeViewLeft, m_model, &FileVersionsTreeModel::resetActiveCells);
    connect(m_model, &FileVersionsTreeModel::fileSelectionChanged, this, &FileVersionsTreeView::fileSelectionChanged);
    connect(m_model, &FileVersionsTreeModel::processingStarted, m_loadingScreen, &QWidget::show);
    connect(m_model, &FileVersionsTreeModel::processingDone, m_loadingScreen, &QWidget::hide);
    // Opening a file again lets a failed or empty request go out once more.
    connect(this, &QTreeView::expanded, m_model, &FileVersionsTreeModel::requestVersions);
}

void FileVersionsTreeView::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("orv_view_border"));
    GuiUtils::setCssClass(verticalScrollBar(), QStringLiteral("orv_scroll"));
    GuiUtils::setCssClass(horizontalScrollBar(), QStringLiteral("orv_scroll"));
    m_header->applyColorScheme();
    m_delegate->applyColorScheme();
    update();
}

void FileVersionsTreeView::setMode(int mode)
{
    m_mode = mode;
    m_model->setupColumns(mode == 1);
    setTreePosition(mode == 1 ? 1 : 0);
    m_header->setStretchLastSection(false);
    GuiUtils::fitSectionsToContents(m_header);
    m_header->setStretchLastSection(true);
    if (mode == 1)
        m_header->setSectionResizeMode(0, QHeaderView::Fixed);
}

void FileVersionsTreeView::setDeviceId(const QString& deviceId)
{
    m_model->setDeviceId(deviceId);
}

void FileVersionsTreeView::setFiles(const FileVersionsTreeDataList& files)
{
    m_model->setFiles(files);
}

void FileVersionsTreeView::showEvent(QShowEvent* event)
{
    AlternatingHoverTreeView::showEvent(event);
    scrollToTop();
}

void FileVersionsTreeView::hideEvent(QHideEvent* event)
{
    // A minimised window keeps its tree.
    if (!event->spontaneous()) {
        m_model->clear();
        m_loadingScreen->hide();
    }
    AlternatingHoverTreeView::hideEvent(event);
}

void FileVersionsTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_model->retranslateHeaders();
    else
        AlternatingHoverTreeView::changeEvent(event);
}

QVector<QLine> FileVersionsTreeView::connectorLines(const QRect& rect, bool lastVersion, int arrowWidth, int tick)
{
    const int x = rect.left() + rect.width() / 2 - qRound(arrowWidth * 0.5);
    const int middle = rect.top() + rect.height() / 2;
    const int bottom = lastVersion ? middle : rect.top() + rect.height();
    return {QLine(x, rect.top(), x, bottom), QLine(x, middle, x + tick, middle)};
}

void FileVersionsTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    painter->save();
    painter->setPen(QPen(Qt::black, m_penWidth, Qt::SolidLine));
    if (model()->rowCount(index) > 0) {
        const QPixmap& arrow = isExpanded(index) ? m_collapsePixmap : m_expandPixmap;
        painter->drawPixmap(rect.right() + 1 - arrow.width(), rect.top() + (rect.height() - arrow.height()) / 2, arrow);
    }
    const QModelIndex parent = index.parent();
    if (parent.isValid()) {
        const bool last = index.row() == model()->rowCount(parent) - 1;
        painter->drawLines(connectorLines(rect, last, m_expandPixmap.width(), m_tickLength));
    }
    painter->restore();
}
