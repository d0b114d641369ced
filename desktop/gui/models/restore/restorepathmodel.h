#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QPersistentModelIndex>
#include <QStringList>

// The path bar of the restore browser: the shown folder, its ancestors up to the top-level
// folder, then the root entry. When the bar is too narrow the middle entries fold into one
// collapsed entry and the top-level folder is elided; the shown folder keeps its full width.
class RestorePathModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        TextRole = Qt::UserRole + 3,        // 259
        FolderIndexRole = Qt::UserRole + 21, // 277: the folder's index in the RestoreModel
        ShownWidthRole = Qt::UserRole + 22,  // 278
        IconRole = Qt::UserRole + 23         // 279
    };

    explicit RestorePathModel(QObject* parent = nullptr);

    void setPath(const QPersistentModelIndex& folderIndex);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

public slots:
    void onWidthChanged(int width);

private:
    void addRootEntry();
    void appendEntry(int width, const QPersistentModelIndex& index, const QString& name);

    int m_rowHeight = 26;
    int m_minElidedWidth = 30;
    int m_collapsedWidth = 10;
    int m_spacing = 18;
    int m_rootWidth = 16;
    QFont m_font;
    QList<int> m_shownWidths;
    QList<int> m_fullWidths;
    QStringList m_names;
    QList<QPersistentModelIndex> m_indexes;
};
