#pragma once

#include <QMap>
#include <QMenu>

// Ids of the folder content menu's actions, also each action's data.
namespace ContentFolderMenuAction {
enum Id : quint8 { FileInfo = 0, RestoreSelected = 1, DeleteSelected = 2 };
}

// Context menu of the restore browser's folder content: file information, restore and delete of
// the selected items. The owner connects to triggered(QAction*) and tells the actions apart by
// their data; the menu only shows them and lets the owner enable them.
class ContentFolderMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ContentFolderMenu(QWidget* parent = nullptr);

    // An id without an action is ignored.
    void setActionEnabled(quint8 actionId, bool enabled);
    // Null for an id without an action.
    QAction* action(quint8 actionId) const { return m_actions.value(actionId); }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();

private:
    void retranslate();

    QMap<quint8, QAction*> m_actions;
};
