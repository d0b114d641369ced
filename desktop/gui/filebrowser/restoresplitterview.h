#pragma once

#include <QPersistentModelIndex>
#include <QPoint>

#include "gui/filebrowser/filesplitterviewbase.h"

class ContentFolderMenu;
class QAction;
class ReversedListProxy;

// The restore page's browser: the "File Info..." / "Restore Selected" / "Delete Selected" menu
// on the folder content, the Delete key, and the version links' clicks as screen positions for
// the versions pop-up.
class RestoreSplitterView : public FileSplitterViewBase
{
    Q_OBJECT
public:
    explicit RestoreSplitterView(QWidget* parent = nullptr);
    ~RestoreSplitterView() override;

    // Once the models are set. The path bar shows the page's path model from the root down.
    void initViews();

signals:
    // Global position below the middle of the link's arrow.
    void prevVersionsClicked(QModelIndex index, QPoint arrowTipPos);
    void itemRightClicked();
    void selFilesPrevVersionsClicked(QModelIndex index, QPoint arrowTipPos);
    void deleteFilesClicked();
    void restoreFilesClicked();
    void fileInfoClicked(QPersistentModelIndex index);

public slots:
    // The page reports whether any file is selected for restore.
    void onSelFilesEmpty(bool empty);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onSkinChanged();
    void onPrevVersionsClicked(const QModelIndex& index, const QPoint& pos);
    void onSelFilesPrevVersionsClicked(const QModelIndex& index, const QPoint& pos);
    void onMenuActionTriggered(QAction* action);
    void onCustomContextMenuRequest(const QPoint& pos);
    void clearContextMenuSelection();

private:
    ContentFolderMenu* m_menu = nullptr;
    ReversedListProxy* m_pathInBarOrder = nullptr;
    QPersistentModelIndex m_contextIndex;
    bool m_selFilesEmpty = true;
};
