#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

#include "gui/models/restore/restoremodel.h"
#include "processingunits/restoresearch.h"

class IProcessingUnit;

// The restore page's search results: a flat list of the restore tree's own nodes, so that
// checking a hit checks what the tree shows. Found items are put into the tree (missing folders
// created). The nodes belong to the tree: the list empties itself when the tree is about to
// reset, as that frees them. GUI thread only.
class RestoreSearchModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The tree's roles (RestoreModel::Role), plus the node's path.
    enum Role { PathRole = Qt::UserRole + 9 }; // 265

    // Searches over the tree's link and work-unit pool.
    explicit RestoreSearchModel(RestoreModel* restoreModel, QObject* parent = nullptr);
    ~RestoreSearchModel() override;

    void setDeviceId(const QString& deviceId);
    // A new search in place of any running one; sizes and times 0 set no limit.
    void search(const QString& text, qulonglong minSize, qulonglong maxSize, uint modifiedFrom, uint modifiedTo);
    // Stops the running search (its later pages never arrive here) and empties the list; the
    // nodes stay in the tree.
    void clear();
    bool isSearching() const { return m_searchTicket != 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // Before the page's rows go in; resultsCount counts them already.
    void searchResultsPageProcessed(int resultsCount, bool isLastPage, bool hasError);

private slots:
    void onPageProcessed(uint error, bool isLastPage, RestoreSearchPage items);

private:
    void onTreeAboutToReset();
    RestoreItemData* nodeAt(const QModelIndex& index) const;

    QPointer<RestoreModel> m_restoreModel;
    QList<RestoreItemData*> m_results;
    QPersistentModelIndex m_hoveredIndex;
    QString m_deviceId;
    // Only tells whether the unit is gone; it is stopped through the pool by its ticket.
    QPointer<IProcessingUnit> m_search;
    quint64 m_searchTicket = 0;
    QMetaObject::Connection m_searchConnection;
    // Pages of earlier searches that were already queued are dropped by this count.
    quint64 m_searchSerial = 0;
    bool m_inserting = false;
};
