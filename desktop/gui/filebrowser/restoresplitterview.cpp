#include "gui/filebrowser/restoresplitterview.h"

#include <QAction>
#include <QKeyEvent>
#include <QListView>
#include <QTableView>

#include "gui/delegates/backuprestoretabledelegate.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/filebrowser/selectedfilesdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/reversedlistproxy.h"
#include "gui/orvdeskcore.h"
#include "gui/restore/contentfoldermenu.h"
#include "gui/skin/skinmanager.h"

RestoreSplitterView::RestoreSplitterView(QWidget* parent) : FileSplitterViewBase(parent)
{
    m_menu = new ContentFolderMenu;
    m_menu->setObjectName(QStringLiteral("m_menuContent"));
    m_ui.m_lvFolderContent->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui.m_tbvFolderContent->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(m_menu, &QMenu::aboutToHide, this, &RestoreSplitterView::clearContextMenuSelection);
    connect(m_menu, &QMenu::triggered, this, &RestoreSplitterView::onMenuActionTriggered);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &RestoreSplitterView::onSkinChanged);
    connect(m_ui.m_lvFolderContent, &QWidget::customContextMenuRequested, this,
            &RestoreSplitterView::onCustomContextMenuRequest);
    connect(m_ui.m_tbvFolderContent, &QWidget::customContextMenuRequested, this,
            &RestoreSplitterView::onCustomContextMenuRequest);
    connect(m_folderContentDelegate, &FolderContentDelegate::prevVersionsClicked, this,
            &RestoreSplitterView::onPrevVersionsClicked, Qt::DirectConnection);
    connect(m_tableDelegate, &BackupRestoreTableDelegate::prevVersionsClicked, this,
            &RestoreSplitterView::onPrevVersionsClicked, Qt::DirectConnection);
    connect(m_folderContentDelegate, &FolderContentDelegate::itemRightClicked, this,
            &RestoreSplitterView::itemRightClicked, Qt::DirectConnection);
    connect(m_tableDelegate, &BackupRestoreTableDelegate::itemRightClicked, this,
            &RestoreSplitterView::itemRightClicked, Qt::DirectConnection);
    connect(m_selectedFilesDelegate, &SelectedFilesDelegate::prevVersionsClicked, this,
            &RestoreSplitterView::onSelFilesPrevVersionsClicked, Qt::DirectConnection);
}

RestoreSplitterView::~RestoreSplitterView()
{
    delete m_menu;
}

void RestoreSplitterView::initViews()
{
    installHeaderViews();
    // The restore path model lists the current folder first; the bar reads from the root down.
    QAbstractItemModel* path = m_ui.m_lvPath->model();
    if (path && path != m_pathInBarOrder) {
        if (!m_pathInBarOrder)
            m_pathInBarOrder = new ReversedListProxy(this);
        m_pathInBarOrder->setSourceModel(path);
        m_ui.m_lvPath->setModel(m_pathInBarOrder);
    }
}

void RestoreSplitterView::onSelFilesEmpty(bool empty)
{
    m_selFilesEmpty = empty;
    m_menu->setActionEnabled(ContentFolderMenuAction::RestoreSelected, !empty);
    m_menu->setActionEnabled(ContentFolderMenuAction::DeleteSelected, !empty);
}

void RestoreSplitterView::keyPressEvent(QKeyEvent* event)
{
    if (!m_selFilesEmpty && event->key() == Qt::Key_Delete)
        emit deleteFilesClicked();
    FileSplitterViewBase::keyPressEvent(event);
}

void RestoreSplitterView::onSkinChanged()
{
    applyColorScheme();
}

void RestoreSplitterView::onPrevVersionsClicked(const QModelIndex& index, const QPoint& pos)
{
    emit prevVersionsClicked(index, visibleContentView()->viewport()->mapToGlobal(pos));
}

void RestoreSplitterView::onSelFilesPrevVersionsClicked(const QModelIndex& index, const QPoint& pos)
{
    emit selFilesPrevVersionsClicked(index, m_ui.m_tvSelectedFiles->viewport()->mapToGlobal(pos));
}

void RestoreSplitterView::onMenuActionTriggered(QAction* action)
{
    if (!action || !action->data().isValid())
        return;
    switch (action->data().toInt()) {
    case ContentFolderMenuAction::DeleteSelected: emit deleteFilesClicked(); break;
    case ContentFolderMenuAction::RestoreSelected: emit restoreFilesClicked(); break;
    case ContentFolderMenuAction::FileInfo: emit fileInfoClicked(m_contextIndex); break;
    default: break;
    }
}

void RestoreSplitterView::onCustomContextMenuRequest(const QPoint& pos)
{
    QAbstractItemView* view = visibleContentView();
    m_contextIndex = view->indexAt(pos);
    m_menu->setActionEnabled(ContentFolderMenuAction::FileInfo,
                             m_contextIndex.isValid() && !m_contextIndex.data(FileItemRole::IsFolderRole).toBool());
    m_menu->popup(view->viewport()->mapToGlobal(pos));
}

void RestoreSplitterView::clearContextMenuSelection()
{
    // An index of a model the view no longer shows is not written into the one it shows.
    QAbstractItemModel* model = visibleContentView()->model();
    if (model && (!m_contextIndex.isValid() || m_contextIndex.model() == model))
        model->setData(m_contextIndex, false, FileItemRole::ContextHighlightRole);
}
