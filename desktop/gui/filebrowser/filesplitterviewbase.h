#pragma once

#include <QModelIndex>
#include <QWidget>

#include "platform/linux/osthemes.h"

class BackupRestoreTableDelegate;
class BrowseFoldersDelegate;
class BrowseFoldersView;
class FileSplitterSearchWidget;
class FolderContentDelegate;
class OrvHeaderView;
class OrvSelectionBar;
class PathDelegate;
class QAbstractItemModel;
class QAbstractItemView;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListView;
class QSplitter;
class QTableView;
class QVBoxLayout;
class SelectedFilesDelegate;
class UiScale;

// The three-pane file browser of the backup and restore pages: computer-name row and folder
// tree on the left; path bar, selection bar and folder content (icons or table) on the right;
// the selected files below. It owns views, delegates and the search bar but no model: the page
// hands its models in and answers the signals.
class FileSplitterViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit FileSplitterViewBase(QWidget* parent = nullptr);
    ~FileSplitterViewBase() override;

    // The path model needs a slot onWidthChanged(int): it is connected by signature.
    virtual void setModels(QAbstractItemModel* pathModel, QAbstractItemModel* folderContentListModel,
                           QAbstractItemModel* folderContentTableModel, QAbstractItemModel* selectedFilesModel,
                           QAbstractItemModel* browseFoldersModel);
    virtual void showSearchStatus(const QString& text);
    virtual void hideSearchStatus();
    // Header views and delegates read their skin colours again.
    virtual void applyColorScheme();

    // The icon list only: the page switches it between browsing and search results.
    void setFolderContentModel(QAbstractItemModel* model);
    QModelIndex browseFoldersCurrentIndex() const;
    void setFolderContentRootIndex(const QModelIndex& listRoot, const QModelIndex& tableRoot);
    // Selecting the current folder again ends a search: searchStopped() is emitted, since the
    // tree's current index does not change.
    void selectBrowseFolder(const QModelIndex& index);
    void setBrowseFoldersCurrentIndex(const QModelIndex& index);
    void updatePathViewWidth();
    void updateViews();
    void setSelectionBarVisible(bool visible);
    // Without echo: no selectionBarCheckChanged() follows.
    void setSelectionBarChecked(bool checked);
    // 0 icon list, 1 table; other values are ignored.
    void setViewMode(int viewMode);
    void adjustFolderContentColumns();
    void setComputerName(const QString& name);
    // Tri-state only while partially checked.
    void setComputerNameCheckState(Qt::CheckState state);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void updateSearchWidgetState(int count, bool isLastPage, bool hasError);

signals:
    void searchStopped();
    void searchTryAgainClicked();
    void searchOptionChanged();
    void pathViewWidthChanged(int newWidth);
    void pathViewCurrentChanged(QModelIndex index);
    void folderDoubleClicked(QModelIndex index);
    // The model has been written already.
    void folderCheckStateChanged(QModelIndex index);
    void browseFoldersCheckStateChanged(QModelIndex index);
    void browseFoldersCurrentChanged(QModelIndex current, QModelIndex previous);
    void computerNameCheckboxClicked(bool checked);
    void selFilesRemoveClicked(QModelIndex index);
    void selectionBarCheckChanged(bool checked);
    // The browser does not switch by itself: the page answers with setViewMode().
    void viewModeSwitched(int viewMode);

protected:
    struct Ui
    {
        QVBoxLayout* m_vlContent = nullptr;
        QSplitter* m_vSplitter = nullptr;
        QSplitter* m_hSplitter = nullptr;
        QWidget* m_wLeft = nullptr;
        QVBoxLayout* m_vlLeft = nullptr;
        QWidget* m_wComputerName = nullptr;
        QHBoxLayout* m_hlComputerName = nullptr;
        QCheckBox* m_cbComputerName = nullptr;
        QLabel* m_lblComputerIcon = nullptr;
        BrowseFoldersView* m_trvBrowseFolders = nullptr;
        QWidget* m_wRight = nullptr;
        QVBoxLayout* m_vlRight = nullptr;
        QListView* m_lvPath = nullptr;
        OrvSelectionBar* m_wSelection = nullptr;
        QListView* m_lvFolderContent = nullptr;
        QTableView* m_tbvFolderContent = nullptr;
        QTableView* m_tvSelectedFiles = nullptr;
    };

    // The content view shown now: the icon list when visible, else the table.
    QAbstractItemView* visibleContentView() const;
    // Both header views stretch their last section and go on the selected-files table and the
    // content table, fitted to their contents once.
    void installHeaderViews();
    // Sizes the information row's link label to its text at the search bar's width.
    void layoutSearchInfo();

    Ui m_ui;
    OrvHeaderView* m_selFilesHeader = nullptr;
    OrvHeaderView* m_contentHeader = nullptr;
    BrowseFoldersDelegate* m_browseFoldersDelegate = nullptr;
    PathDelegate* m_pathDelegate = nullptr;
    FolderContentDelegate* m_folderContentDelegate = nullptr;
    SelectedFilesDelegate* m_selectedFilesDelegate = nullptr;
    BackupRestoreTableDelegate* m_tableDelegate = nullptr;
    FileSplitterSearchWidget* m_searchWidget = nullptr;
    QWidget* m_searchInfoRow = nullptr;
    QLabel* m_lblSearchInfoIcon = nullptr;
    QLabel* m_lblSearchInfo = nullptr;
    QLabel* m_lblComputerName = nullptr;
    QWidget* m_listViewport = nullptr;
    QWidget* m_tableViewport = nullptr;
    const UiScale* m_scale = nullptr;

private slots:
    void onLinkHovered(const QString& link);
    void onComputerNameCheckboxClicked(bool checked);
    void onThemeChanged(os_themes::Themes theme);

private:
    void setupUi();
    void createParts();
    void applySizes();
    void setupViews();
    void setCssClasses();
    void connectSignals();
};
