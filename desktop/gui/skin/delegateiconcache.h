#pragma once

#include <QHash>
#include <QPair>
#include <QPixmap>
#include <QSize>

class QAbstractItemModel;
class QModelIndex;

// Ready check-box and radio-button pixmaps for item delegates, rendered once at the scale in
// force when the cache is built, so painting a row copies a pixmap instead of rendering SVG.
// Kinds: 0 checked, 1 partly checked (check boxes only), 2 unchecked; mouse states: 0 normal,
// 1 active (button held), 2 hover. GUI thread only; read-only after construction.
class DelegateIconCache
{
public:
    DelegateIconCache();
    ~DelegateIconCache();

    // Null for a pair that is not cached.
    QPixmap checkBoxPixmap(int kind, uint state) const;
    QPixmap radioButtonPixmap(int kind, uint state) const;
    QSize checkBoxSize() const { return m_checkBoxSize; }
    QSize radioButtonSize() const { return m_radioButtonSize; }
    // The core cache's check-box size; 16 x 16 scaled while the core has no cache.
    static QSize coreCheckBoxSize();

    // The delegates' click on a check column: checked (0) becomes unchecked (2), anything else
    // checked. The value is read through the index's own model (none reads as 0).
    static void toggleCheckValue(QAbstractItemModel* model, const QModelIndex& index, int role);

private:
    using Key = QPair<int, uint>;

    QSize m_checkBoxSize;
    QSize m_radioButtonSize;
    QHash<Key, QPixmap> m_checkBoxPixmaps;
    QHash<Key, QPixmap> m_radioButtonPixmaps;
};
