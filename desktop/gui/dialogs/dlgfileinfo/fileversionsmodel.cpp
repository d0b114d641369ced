/*
 * Keeps the version records as owned pointers and serves them as table rows. data() answers three
 * custom roles and nothing else, so a view without the matching delegate would show empty cells. A
 * record given to setVersions() lives until a later list leaves it out, clearVersions() runs or
 * the model is destroyed.
 */
#include "gui/dialogs/dlgfileinfo/fileversionsmodel.h"

#include "gui/guiutils.h"
#include "gui/models/modelroles.h"

namespace {

constexpr const char* kContext = "FileVersionsModel";

} // namespace

FileVersionsModel::FileVersionsModel(QObject* parent)
    : OrvBaseModel(parent)
{
    addColumn(DateColumn, OrvTrString(QT_TRANSLATE_NOOP("FileVersionsModel", "File Versions"), kContext),
              GuiUtils::scaled(390), true, false);
    addColumn(SizeColumn, OrvTrString(QT_TRANSLATE_NOOP("FileVersionsModel", "Version Size"), kContext),
              GuiUtils::scaled(100), true, false);
}

FileVersionsModel::~FileVersionsModel()
{
    clearVersions();
}

void FileVersionsModel::setVersions(const FileVersionsDataList& versions)
{
    beginResetModel();
    // A record handed in again is kept, not freed under the new list.
    for (FileVersionsData* old : qAsConst(m_versions)) {
        // With A and B held and B and C given, only A is deleted.
        if (!versions.contains(old))
            delete old;
    }
    m_versions = versions;
    endResetModel();
}

void FileVersionsModel::clearVersions()
{
    qDeleteAll(m_versions);
    m_versions.clear();
}

int FileVersionsModel::rowCount(const QModelIndex&) const
{
    return m_versions.size();
}

QVariant FileVersionsModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return QVariant();
    // Turns the column's position into its id, which the delegate uses to choose what to draw.
    if (role == ColumnIdRole)
        return headerData(index.column(), Qt::Horizontal, model_roles::ColumnIdRole);
    if (role != VersionSizeRole && role != VersionDateRole)
        return QVariant();
    // A row past the end gives null here, and so an empty value, not an access outside the list.
    const FileVersionsData* version = m_versions.value(index.row(), nullptr);
    if (!version)
        return QVariant();
    // A negative size counts as 0; cast directly to unsigned, -1 would become an enormous number.
    if (role == VersionSizeRole)
        return qulonglong(qMax<qint64>(version->getSize(), 0));
    return version->getDate();
}
