/*
 * Computes each value from the role and the row number, so no row data is stored here. Roles it
 * does not handle go to the base model, which is how the mouse state written by the delegate is
 * read back.
 */
#include "gui/views/drive/sharedlinksmodel.h"

#include <QIcon>

#include "platform/linux/icongrabber.h"

SharedLinksModel::SharedLinksModel(QObject* parent) : OrvBaseModel(parent)
{
    addColumn(CheckColumn, OrvTrString(), 55, false, false);
    // The item column sits under the title "Size".
    addColumn(NameColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedLinksModel", "Size"), "SharedLinksModel"), 355, true,
              false);
    addColumn(DateColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedLinksModel", "Date Created"), "SharedLinksModel"), 235,
              true, true);
    addColumn(ActionsColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedLinksModel", "Actions"), "SharedLinksModel"), 245,
              true, false);
}

SharedLinksModel::~SharedLinksModel() = default;

int SharedLinksModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : SampleRows;
}

QVariant SharedLinksModel::data(const QModelIndex& index, int role) const
{
    // No list is indexed below, so the row is not compared with SampleRows.
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case ColumnIdRole: {
        const QVariant id = OrvBaseModel::headerData(index.column(), Qt::Horizontal, ColumnIdRole);
        return id.isValid() ? QVariant(id.toInt()) : QVariant();
    }
    case NameRole: return QStringLiteral("My Folder");
    // Row 3, the fourth, is the only ticked one.
    case CheckRole: return index.row() == 3 ? 0 : 2;
    case IconRole: return IconGrabber::getFolderIcon();
    // Answered empty here so that these two roles do not reach the base model.
    case Qt::UserRole + 6:
    case Qt::UserRole + 7: return QVariant();
    case DateTextRole:
        return index.row() == 0 ? QStringLiteral("Today, 01:15 PM") : QStringLiteral("Feb 18, 2015  11:15 PM");
    default: return OrvBaseModel::data(index, role);
    }
}
