/*
 * Shows a list it does not own and keeps the checks beside it as copies of the types, not as row
 * numbers, so they survive a reordering of the rows. A click takes two setData() calls: true marks
 * the press, and false on the same row toggles or removes the type. Clicks and checkFileTypes()
 * also log what changed, and the extension getters compare that log with the current checks. The
 * owner must call onBeginDataReset() before it changes the list and onEndDataReset() afterwards.
 */
#include "gui/models/filetypesmodel.h"

#include <QSize>

#include "gui/guiutils.h"
#include "utils/utils.h"

FileTypesModel::FileTypesModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_rowHeight(GuiUtils::scaled(25))
{
}

int FileTypesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_fileTypes)
        return 0;
    return m_fileTypes->size();
}

QString FileTypesModel::textOf(const FileTypeData& type)
{
    return type.isGroup() ? type.getName() : Utils::fromRawExtension(type.getName());
}

QVariant FileTypesModel::data(const QModelIndex& index, int role) const
{
    if (!m_fileTypes || !index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0
        || index.row() >= m_fileTypes->size())
        return QVariant();
    const FileTypeData& type = m_fileTypes->at(index.row());
    switch (role) {
    case PressedRole:
        return index.row() == m_pressedRow && !m_removePressed;
    case TextRole:
        return textOf(type);
    case IconRole:
        return type.getIcon();
    case CheckedRole:
        return m_checkedTypes.contains(type);
    case RemovableRole:
        return type.isCustom();
    case Qt::SizeHintRole:
        return QSize(0, m_rowHeight);
    default:
        return QVariant();
    }
}

bool FileTypesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_fileTypes || !index.isValid() || index.model() != this || index.row() >= m_fileTypes->size())
        return false;
    const int row = index.row();
    if (value.toBool()) {
        // A press with any role but RemoveRole counts as a press on the row itself. PressedRole
        // stays false for a remove press, so that one is not announced.
        m_removePressed = role == RemoveRole;
        m_pressedRow = row;
        if (role != RemoveRole)
            emit dataChanged(index, index);
        return true;
    }
    // A release away from the pressed row cancels the click: press row 2, release on row 4, and
    // nothing toggles. A release without a press also ends here, as the pressed row is then -1.
    if (row != m_pressedRow) {
        clearPress();
        return false;
    }
    // A copy, because a slot run by the signals below may change the list while the type is still
    // needed.
    const FileTypeData type = m_fileTypes->at(row);
    if (role == PressedRole) {
        const bool checked = !m_checkedTypes.contains(type);
        if (checked)
            m_checkedTypes.append(type);
        else
            m_checkedTypes.removeAll(type);
        // Logged before the signals, so a slot that calls the extension getters already sees this
        // change.
        recordChange(type, checked);
        emit selectionChanged();
        emit itemPressed(type.getName(), checked);
        clearPress();
        return true;
    }
    if (role == RemoveRole) {
        if (!m_removePressed) {
            clearPress();
            return false;
        }
        // Only a checked type leaves a change: deselecting the files of a type that was not
        // checked would drop files the user picked by hand.
        if (m_checkedTypes.removeAll(type) > 0) {
            recordChange(type, false);
            emit selectionChanged();
        }
        // The row itself stays until the list's owner removes it; only the check has gone by now.
        emit removeItemRequest(type);
        clearPress();
        return true;
    }
    clearPress();
    return true;
}

void FileTypesModel::setFileTypes(FileTypeDataList* list)
{
    beginResetModel();
    m_fileTypes = list;
    m_pressedRow = -1;
    m_removePressed = false;
    endResetModel();
    m_addedTypes.clear();
    m_removedTypes.clear();
    if (!m_checkedTypes.isEmpty()) {
        m_checkedTypes.clear();
        emit selectionChanged();
    }
}

// A known type is checked as the list's own entry and leaves items; an unknown one is checked
// ahead of getting a row. With "pdf" in the list, items "PDF" and "xyz" check "pdf" and "xyz", and
// only "xyz" is left to ask for.
void FileTypesModel::checkFileTypes(FileTypeDataList& items)
{
    for (auto it = items.begin(); it != items.end();) {
        const int row = m_fileTypes ? m_fileTypes->indexOf(*it) : -1;
        if (row >= 0) {
            const FileTypeData known = m_fileTypes->at(row);
            if (!m_checkedTypes.contains(known)) {
                m_checkedTypes.append(known);
                recordChange(known, true);
            }
            it = items.erase(it);
        } else {
            if (!m_checkedTypes.contains(*it)) {
                m_checkedTypes.append(*it);
                recordChange(*it, true);
            }
            ++it;
        }
    }
    if (items.isEmpty())
        emit dataChanged(QModelIndex(), QModelIndex());
    else
        emit addItemsRequest(items);
    emit selectionChanged();
}

void FileTypesModel::clearChanges()
{
    m_addedTypes.clear();
    m_removedTypes.clear();
}

void FileTypesModel::clearSelection()
{
    if (m_checkedTypes.isEmpty())
        return;
    m_checkedTypes.clear();
    // Types can be checked while the list has no rows, and then there is no range to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    emit selectionChanged();
}

// A group gives its extensions, a single type its own name. With unique set, the first spelling
// wins: "JPG" followed by "jpg" gives only "JPG".
QStringList FileTypesModel::extensionsOf(const FileTypeDataList& types, bool unique)
{
    QStringList result;
    for (const FileTypeData& type : types) {
        const QStringList exts = type.isGroup() ? type.getExtensions() : QStringList{type.getName()};
        for (const QString& ext : exts) {
            if (!unique || !result.contains(ext, Qt::CaseInsensitive))
                result.append(ext);
        }
    }
    return result;
}

QStringList FileTypesModel::getSelectedFileTypes() const
{
    // The change list outlives clearSelection(), so it is filtered by what is checked now.
    // Example: "pdf" was checked before clearChanges(), then a group of "PDF" and "doc" is
    // checked. The checked extensions are "pdf" and "doc", so only "doc" is returned.
    const QStringList checked = extensionsOf(m_checkedTypes, true);
    QStringList selected;
    // A form differing in case means an earlier checked type brought the extension first.
    for (const QString& ext : extensionsOf(m_addedTypes, true)) {
        if (checked.contains(ext, Qt::CaseSensitive))
            selected.append(ext);
    }
    return selected;
}

QStringList FileTypesModel::getDeselectedFileTypes() const
{
    // Unchecking a group of "jpg" and "png" while the single type "jpg" is still checked returns
    // only "png".
    const QStringList stillCovered = extensionsOf(m_checkedTypes, true);
    QStringList deselected;
    for (const QString& ext : extensionsOf(m_removedTypes, false)) {
        if (!stillCovered.contains(ext, Qt::CaseInsensitive))
            deselected.append(ext);
    }
    return deselected;
}

QString FileTypesModel::getSelectedNames() const
{
    QStringList names;
    names.reserve(m_checkedTypes.size());
    for (const FileTypeData& type : m_checkedTypes)
        names.append(textOf(type));
    return names.join(QStringLiteral(", "));
}

void FileTypesModel::clearPress()
{
    if (m_pressedRow == -1)
        return;
    // The press is forgotten before the signal, so a view that reads PressedRole in response gets
    // false. The row may lie past the end if the list has shrunk since the press.
    const int row = m_pressedRow;
    m_pressedRow = -1;
    m_removePressed = false;
    if (row < rowCount())
        emit dataChanged(index(row), index(row));
}

void FileTypesModel::onBeginDataReset()
{
    beginResetModel();
}

void FileTypesModel::onEndDataReset()
{
    m_pressedRow = -1;
    m_removePressed = false;
    endResetModel();
    // Without a list nothing is known to have gone: typed types stay checked until one comes.
    if (!m_fileTypes)
        return;
    // The change lists are left alone: a vanished type may stay in m_addedTypes, but
    // getSelectedFileTypes() drops it because it is no longer checked.
    bool removed = false;
    for (auto it = m_checkedTypes.begin(); it != m_checkedTypes.end();) {
        if (!m_fileTypes->contains(*it)) {
            it = m_checkedTypes.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        emit selectionChanged();
}

void FileTypesModel::recordChange(const FileTypeData& type, bool checked)
{
    // Checking "pdf" puts it in the added list; unchecking it then takes it out again and leaves
    // the removed list empty, so the pair leaves no trace.
    FileTypeDataList& same = checked ? m_addedTypes : m_removedTypes;
    FileTypeDataList& opposite = checked ? m_removedTypes : m_addedTypes;
    if (opposite.contains(type))
        opposite.removeAll(type);
    else if (!same.contains(type))
        same.append(type);
}
