#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include "filesystem/orvfsitem.h"

// One backup category (documents, music, pictures...) with the file items the scan found for it
// and running totals: the size of all items, and the size and number of the checked ones.
// The items belong to the scanned tree, not to this record; copies share them.
class BackupGroupData
{
public:
    BackupGroupData() = default;

    quint8 getId() const { return m_id; }
    void setId(quint8 id) { m_id = id; }
    const QString& getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    quint64 getCheckedSize() const { return m_checkedSize; }
    quint64 getTotalSize() const { return m_totalSize; }
    const QStringList& getExtensions() const { return m_extensions; }
    void setExtensions(const QStringList& extensions) { m_extensions = extensions; }
    const QPixmap& getLargeIcon() const { return m_largeIcon; }
    void setLargeIcon(const QPixmap& icon) { m_largeIcon = icon; }
    const QPixmap& getSmallIcon() const { return m_smallIcon; }
    void setSmallIcon(const QPixmap& icon) { m_smallIcon = icon; }
    const OrvFsItemList& getItems() const { return m_items; }
    quint32 getCheckedCount() const { return m_checkedCount; }

    void addItem(OrvFsItem* item);
    // Removes every occurrence; totals drop only by what the removed entries had added.
    void removeItem(OrvFsItem* item);
    void recalculateTotalSize();
    // Call after an item's state changed: 2 counts it as checked, anything else as not.
    void onItemCheckChanged(OrvFsItem* item);
    // Checks or unchecks every item and re-derives their folders once each.
    void setAllChecked(bool checked);
    void clearItems();

    // 2 when every item is checked (an empty category too), 0 when none, else 1.
    int getCheckState() const;
    OrvFsItemList getCheckedItems() const;
    // Clones of the checked items, in list order; the caller owns them.
    OrvFsItemList cloneCheckedItems() const;

private:
    quint8 m_id = 0;
    QString m_name;
    quint64 m_checkedSize = 0;
    quint64 m_totalSize = 0;
    QStringList m_extensions;
    QPixmap m_largeIcon;
    QPixmap m_smallIcon;
    OrvFsItemList m_items;
    quint32 m_checkedCount = 0;
};
