#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

// The breadcrumb of the backup browser: the root entry, then one entry per folder from the
// top-level source item down to the current folder. When the bar is too narrow, the outer
// folders fold into one ellipsis entry and the inner ones are shortened to a minimum width.
class PathModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 3,       // 259
        PathIndexRole = Qt::UserRole + 21, // 277: the folder's index in the model given to setPath
        PathWidthRole = Qt::UserRole + 22, // 278: the display width
        PathIconRole = Qt::UserRole + 23   // 279
    };

    // Lengths of the narrowing walk, already scaled.
    struct FitMetrics
    {
        int spacing;     // added to an entry's text width for its item width
        int foldedWidth; // the ellipsis entry
        int minWidth;    // a shortened entry; entries this narrow are never shortened
    };

    explicit PathModel(QObject* parent = nullptr);

    // Rebuilds the entries for the folder at index and its ancestors; an invalid index leaves
    // the root entry alone.
    void setPath(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Resets shown to full, then narrows entries 1.. until the total fits in width. Entry 0
    // is never narrowed. Returns the last row the walk reached (0 when nothing was narrowed).
    static int fitWidths(const QList<int>& full, QList<int>& shown, int width, const FitMetrics& metrics);

public slots:
    void onWidthChanged(int width);

private:
    void appendRootEntry();

    int m_rowHeight;
    int m_rootWidth;
    FitMetrics m_metrics;
    QFont m_font;
    QList<int> m_shownWidths;
    QList<int> m_fullWidths;
    QStringList m_names;
    QList<QPersistentModelIndex> m_indexes;
};
