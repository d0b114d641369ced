#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>

#include "filesystem/orvfsitem.h"
#include "selection/backupgroupdata.h"

// The first-run scan sorted into backup categories: a private copy of the category map in which
// each category collects its files with their totals, and the root of the scanned tree, which
// dies with the last holder of rootPointer(). The category totals are read and written under the
// results' mutex: the wizard page reads them while the selection changer's thread updates them.
class OrvScannerResults : public QObject
{
    Q_OBJECT
public:
    // Change codes of applyItemChange().
    enum ItemChange : quint8 { ItemAdded = 0, ItemRemoved = 1, ItemResized = 2, ItemDeleted = 3 };

    explicit OrvScannerResults(const QMap<quint8, BackupGroupData>& groups, QObject* parent = nullptr);

    // A newly found file: its category id is written into it, it is checked unless it falls to
    // Others, and it joins its category.
    void addItem(OrvFsItem* file);
    // A scanned root folder goes under the root item, which owns it.
    void appendToRoot(OrvFsItem* folder);
    // After a file's check state changed: its category's checked size and count follow.
    void onItemCheckChanged(OrvFsItem* file);
    // 0 adds a file to its category (a folder joins none), 1 and 3 remove the item, 2 re-adds
    // the category's sizes; any other code changes nothing.
    void applyItemChange(quint8 change, OrvFsItem* item);

    // Copies of the checked files of every category, in category order; the caller owns them.
    OrvFsItemList getCheckedItemsCopy() const;
    quint64 getCheckedSize() const;
    int getCheckedItemsCount() const;

    QMap<quint8, BackupGroupData>& groups() { return m_groups; }
    const QMap<quint8, BackupGroupData>& groups() const { return m_groups; }
    OrvFsItem* rootItem() const { return m_root; }
    QSharedPointer<OrvFsItem> rootPointer() const { return m_rootHolder; }

    // The category of a file name by its extension: the lowest id listing it (ignoring case),
    // else Others (7), which is created when the map lacks it.
    quint8 groupIdOf(const QString& fileName);

private:
    quint8 groupIdOfLocked(const QString& fileName);

    mutable QMutex m_mutex;
    QMap<quint8, BackupGroupData> m_groups;
    OrvFsItem* m_root = nullptr;
    QSharedPointer<OrvFsItem> m_rootHolder;
};
