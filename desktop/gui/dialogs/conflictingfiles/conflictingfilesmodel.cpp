/*
 * Keeps the list of clashing files and shows each file's stored action through its radio cells.
 * The column table given to the constructor links column ids to actions: data() compares the
 * stored action with that link, and setData() follows it to store a new one. The list is the only
 * record of the choices, so files() returns it with the edits in place. Hover and press marks are
 * left to OrvBaseModel.
 */
#include "gui/dialogs/conflictingfiles/conflictingfilesmodel.h"

#include <QDir>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "ipc/ipcrecordkeys.h"
#include "pathtags/tagmanager.h"
#include "platform/linux/icongrabber.h"
#include "utils/utils.h"

ConflictingFilesModel::ConflictingFilesModel(QObject* parent)
    : ConflictingFilesModel({{FileColumn, QT_TRANSLATE_NOOP("ConflictingFilesModel", "File(s)"), 242, -1},
                             {KeepBothColumn, QT_TRANSLATE_NOOP("ConflictingFilesModel", "Restore and Keep Both"), 80, 0},
                             {ReplaceColumn, QT_TRANSLATE_NOOP("ConflictingFilesModel", "Restore and Replace"), 80, 1},
                             {DontRestoreColumn, QT_TRANSLATE_NOOP("ConflictingFilesModel", "Don't Restore"), 80, 2}},
                            "ConflictingFilesModel", parent)
{
}

ConflictingFilesModel::ConflictingFilesModel(const QList<Column>& columns, const char* context, QObject* parent)
    : OrvBaseModel(parent)
{
    m_headerHeight = GuiUtils::scaled(40);
    for (int position = 0; position < columns.size(); ++position) {
        const Column& column = columns.at(position);
        addColumn(column.id, OrvTrString(column.title, context), column.width, false, false);
        // Columns without an action are shown but offer no choice. In the default layout the
        // choice columns run from position 1 to position 3.
        if (column.action < 0)
            continue;
        m_actionOfColumn.insert(column.id, column.action);
        if (m_firstChoiceColumn < 0)
            m_firstChoiceColumn = position;
        m_lastChoiceColumn = position;
    }
    retranslateHeaders();
}

void ConflictingFilesModel::setFiles(const RestoreFileDataList& files)
{
    beginResetModel();
    m_files = files;
    endResetModel();
}

int ConflictingFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_files.size();
}

QString ConflictingFilesModel::expandedPath(int row) const
{
    QString path = m_files.at(row).value(RestoreFileDataField::FilePath).toString();
    // Without a tag manager the stored path is returned as it is, with its tag.
    if (const TagManager* tags = OrvDeskCore::instance()->getTagManager())
        tags->expandToPath(path);
    return path;
}

QString ConflictingFilesModel::fileName(int row) const
{
    return QDir::fromNativeSeparators(expandedPath(row)).section(QLatin1Char('/'), -1);
}

QVariant ConflictingFilesModel::data(const QModelIndex& index, int role) const
{
    // The row check protects the at() calls below, which need a row inside the list.
    if (!index.isValid() || index.model() != this || index.row() >= m_files.size())
        return QVariant();
    // The id comes from the header, so the code below does not depend on the order of the columns.
    const uint id = headerData(index.column(), Qt::Horizontal, ColumnIdRole).toUInt();
    switch (role) {
    case ColumnIdRole: return id;
    case RadioStateRole: {
        const auto action = m_actionOfColumn.constFind(id);
        // With a stored action of 1, the Replace column returns 0 and the other two choice columns
        // return 2. A column without an action is missing from the hash and reads as unchecked.
        const bool checked = action != m_actionOfColumn.constEnd() &&
                             m_files.at(index.row()).value(RestoreFileDataField::Action).toInt() == *action;
        return checked ? 0 : 2;
    }
    case FileIconRole:
        // The extension of the name only: a dot in a folder name is no extension.
        return IconGrabber::getFileTypeIcon(Utils::getExtension(fileName(index.row())));
    case ExpandedPathRole: return expandedPath(index.row());
    default: return OrvBaseModel::data(index, role);
    }
}

bool ConflictingFilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.model() != this || index.row() >= m_files.size())
        return false;
    if (role != ChoiceRole)
        return OrvBaseModel::setData(index, value, role);
    if (index != pressedIndex())
        return false;
    bool isNumber = false;
    const int position = value.toInt(&isNumber);
    const uint id = headerData(position, Qt::Horizontal, ColumnIdRole).toUInt();
    const auto action = m_actionOfColumn.constFind(id);
    // toInt() gives 0 for a value that is no number, and 0 is a real position, hence the separate
    // flag. In the default layout position 2 leads to ReplaceColumn and action 1, while position 0
    // is the file column and is refused.
    if (!isNumber || action == m_actionOfColumn.constEnd())
        return false;
    m_files[index.row()].insert(RestoreFileDataField::Action, *action);
    // The signal covers the whole span of choice columns, because the radio that was checked
    // before must be redrawn along with the new one.
    emit dataChanged(this->index(index.row(), m_firstChoiceColumn), this->index(index.row(), m_lastChoiceColumn));
    return true;
}
