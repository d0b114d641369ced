/*
 * A two-level tree of files and their versions, where a file's versions are fetched when index()
 * is first asked for its child. Until they arrive the file shows one placeholder row;
 * startRequest() queues the fetch and onGetFileVersionsDone() swaps the placeholder for the
 * answer. Check marks live in the records, while the model keeps running totals of count and size,
 * corrected by the difference each change makes. Indexes carry record addresses, so the file
 * records must outlive their stay in the model, up to the next setFiles() or clear().
 */
#include "gui/models/fileversionstreemodel.h"

#include <QDebug>

#include "gui/orvdeskcore.h"
#include "ipc/ipccommunicator.h"
#include "platform/linux/icongrabber.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetfileversionsunit.h"
#include "utils/utils.h"

using namespace model_roles;

namespace {

// A placeholder row carries its file's address with the lowest bit set; records are aligned,
// so no file or version address has it.
constexpr quintptr kPlaceholderTag = 1;

// With base 5, a delta of -8 gives 0 instead of wrapping to a huge number. A delta of -3 gives 2,
// because the unsigned addition wraps round to the right result.
quint64 clampedSum(quint64 base, qint64 delta)
{
    if (delta < 0 && quint64(-delta) > base)
        return 0;
    return base + quint64(delta);
}

// A path without a slash comes back whole; "/home/a.b/report" gives "report".
QString fileName(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

} // namespace

FileVersionsTreeModel::FileVersionsTreeModel(QObject* parent) : OrvBaseModel(parent)
{
    qRegisterMetaType<FileVersionsDataList>("FileVersionsDataList");
}

void FileVersionsTreeModel::setFiles(const FileVersionsTreeDataList& files)
{
    beginResetModel();
    forgetFiles();
    m_checkedCount = 0;
    m_checkedSize = 0;
    // A record may hold only one row, since m_rows maps its address to that row and parent()
    // relies on it. Null and repeated entries are skipped and do not count in the totals.
    for (FileVersionsTreeData* file : files) {
        if (!file || m_rows.contains(file))
            continue;
        m_rows.insert(file, m_files.size());
        m_files.append(file);
        m_checkedCount += uint(qMax(0, file->getMarkedVersionsCount()));
        m_checkedSize += quint64(qMax<qint64>(0, file->getMarkedSize()));
    }
    endResetModel();
    m_requestRows.clear(); // invalid now, so safe on any thread
    emit fileSelectionChanged(m_checkedSize, m_checkedCount);
}

void FileVersionsTreeModel::setupColumns(bool withCheckColumn)
{
    clearColumns();
    if (withCheckColumn)
        addColumn(CheckColumn, OrvTrString(), 60, false, false);
    // 60 + 352 = 412, so the Size column starts at the same place with or without the check
    // column.
    addColumn(FileColumn, OrvTrString(QT_TRANSLATE_NOOP("FileVersionsTreeModel", "File"), "FileVersionsTreeModel"),
              withCheckColumn ? 352 : 412, true, false);
    addColumn(SizeColumn, OrvTrString(QT_TRANSLATE_NOOP("FileVersionsTreeModel", "Size"), "FileVersionsTreeModel"), 95,
              true, false);
    retranslateHeaders();
}

void FileVersionsTreeModel::clear()
{
    beginResetModel();
    forgetFiles();
    endResetModel();
    m_requestRows.clear(); // invalid now, so safe on any thread
}

// Call it only between beginResetModel() and endResetModel(). The records are not deleted. An
// answer still under way for one of these files later finds its row invalid, and its versions are
// discarded.
void FileVersionsTreeModel::forgetFiles()
{
    m_files.clear();
    m_rows.clear();
    m_inFlight.clear();
    m_waitForOpen.clear();
    m_hovered = QPersistentModelIndex();
}

void FileVersionsTreeModel::setVersionsRunner(ResFileVersionsRunner* runner, IpcCommunicator* ipc)
{
    // A runner or communicator set here is used ahead of the core's; a null one makes
    // startRequest() fall back to the core.
    m_runner = runner;
    m_ipc = ipc;
}

FileVersionsTreeModel::Kind FileVersionsTreeModel::kindOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return Kind::None;
    // The tag is tested first, because a tagged id is not a usable pointer: a file at 0x1000 has
    // the placeholder id 0x1001. Files are recognised by looking up the address without reading
    // the record. Whatever remains is taken for a version.
    const quintptr id = index.internalId();
    if (id & kPlaceholderTag)
        return m_rows.contains(reinterpret_cast<const FileVersionsTreeData*>(id & ~kPlaceholderTag)) ? Kind::Placeholder
                                                                                                   : Kind::None;
    if (m_rows.contains(static_cast<const FileVersionsTreeData*>(index.internalPointer())))
        return Kind::File;
    return Kind::Version;
}

FileVersionsTreeData* FileVersionsTreeModel::fileOf(const QModelIndex& index) const
{
    switch (kindOf(index)) {
    case Kind::File: return static_cast<FileVersionsTreeData*>(index.internalPointer());
    case Kind::Placeholder: return reinterpret_cast<FileVersionsTreeData*>(index.internalId() & ~kPlaceholderTag);
    case Kind::Version: {
        // A version knows its file only through its parent link, so the version record must still
        // be alive here. The lookup rejects a file that has left the model.
        auto* file = static_cast<FileVersionsTreeData*>(
            static_cast<FileVersionsData*>(index.internalPointer())->getParent());
        return m_rows.contains(file) ? file : nullptr;
    }
    case Kind::None: break;
    }
    return nullptr;
}

QModelIndex FileVersionsTreeModel::fileIndex(FileVersionsTreeData* file, int column) const
{
    const int row = m_rows.value(file, -1);
    return row < 0 ? QModelIndex() : createIndex(row, column, file);
}

QModelIndex FileVersionsTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, m_files.at(row));
    if (kindOf(parent) != Kind::File)
        return QModelIndex();
    FileVersionsTreeData* file = static_cast<FileVersionsTreeData*>(parent.internalPointer());
    const FileVersionsDataList& versions = file->getVersions();
    if (!versions.isEmpty())
        return row < versions.size() ? createIndex(row, column, versions.at(row)) : QModelIndex();
    // The view asks for the placeholder on every paint of an open file: one request at a time.
    if (!m_inFlight.contains(file) && !m_waitForOpen.contains(file))
        const_cast<FileVersionsTreeModel*>(this)->startRequest(file);
    // Returned whether or not a request could be started, as rowCount() has promised this row.
    return createIndex(row, column, reinterpret_cast<quintptr>(file) | kPlaceholderTag);
}

void FileVersionsTreeModel::requestVersions(const QModelIndex& file)
{
    if (kindOf(file) != Kind::File)
        return;
    auto* record = static_cast<FileVersionsTreeData*>(file.internalPointer());
    // Opening the file lifts the wait left by a failed or empty answer, which makes this the way
    // to retry.
    m_waitForOpen.remove(record);
    if (record->getVersions().isEmpty() && !m_inFlight.contains(record))
        startRequest(record);
}

void FileVersionsTreeModel::startRequest(FileVersionsTreeData* file)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    ResFileVersionsRunner* runner = m_runner ? m_runner.data() : core->getFileVersionsRunner();
    IpcCommunicator* ipc = m_ipc ? m_ipc.data() : core->getIpcCommunicator();
    if (!runner) {
        qWarning() << "FileVersionsTreeModel: no runner for version requests";
        m_waitForOpen.insert(file);
        return;
    }
    // Marked before the signal below, so a slot that makes the view call index() again does not
    // start a second request.
    m_inFlight.insert(file);
    emit processingStarted();
    // A record without a snapshot date lists every version.
    const uint newest = file->getSecondDate() != 0 ? file->getSecondDate() : ResGetFileVersionsUnit::NO_LIMIT;
    const QPersistentModelIndex row(fileIndex(file));
    // Copies of a persistent index share one registration with the model, and the last copy to go
    // removes it. The copy kept here lasts until a reset has made it invalid, so a copy released
    // on another thread is not the one that touches the model.
    m_requestRows.append(row);
    auto* unit = new ResGetFileVersionsUnit(file->getPath(), m_deviceId, file->getMarkState() == 0, newest, row, ipc);
    // Queued, so the answer is handled later from the event loop of the model's thread and rows do
    // not change inside the index() call that started the request.
    connect(unit, &ResGetFileVersionsUnit::done, this, &FileVersionsTreeModel::onGetFileVersionsDone,
            Qt::QueuedConnection);
    runner->add(unit);
}

void FileVersionsTreeModel::onGetFileVersionsDone(uint error, QPersistentModelIndex selectedIndex,
                                                  FileVersionsBatch answer, qulonglong)
{
    // Emitted ahead of the early returns, so failed and outdated answers also balance their
    // processingStarted().
    emit processingDone();
    const FileVersionsDataList fileVersions = takeHanded(answer);
    // The answer's versions are ours: whatever is not inserted is deleted here.
    FileVersionsTreeData* file = kindOf(selectedIndex) == Kind::File ? fileOf(selectedIndex) : nullptr;
    // A repeated pointer would be deleted twice or fill two rows, so nulls and repeats are dropped
    // first.
    FileVersionsDataList versions;
    for (FileVersionsData* version : qAsConst(fileVersions)) {
        if (version && !versions.contains(version))
            versions.append(version);
    }
    if (error != 0 || versions.isEmpty()) {
        if (error != 0)
            qWarning() << "TODO: No error handling" << error;
        qDeleteAll(versions);
        if (file) {
            m_inFlight.remove(file);
            // Without this wait the next paint would call index() and send the same request again,
            // over and over. An answer with no versions is treated like an error here.
            m_waitForOpen.insert(file);
        }
        return;
    }
    // The file left the model while the request ran, or it has its versions already.
    if (!file || !file->getVersions().isEmpty()) {
        qDeleteAll(versions);
        if (file)
            m_inFlight.remove(file);
        return;
    }

    // Noted before setVersions() changes them, because addDelta() needs the earlier figures.
    const int count = file->getMarkedVersionsCount();
    const qint64 size = file->getMarkedSize();
    const QModelIndex parent = fileIndex(file);
    // The view must see the row count go from 1 to 0 and then to the number of versions, for
    // example 1, 0, 3. Between the two steps the file still has no versions, and m_settling is
    // what makes rowCount() answer 0 instead of 1.
    beginRemoveRows(parent, 0, 0);
    m_settling = file;
    endRemoveRows();
    beginInsertRows(parent, 0, versions.size() - 1);
    file->setVersions(versions);
    // Cleared only after the versions are set; any earlier, rowCount() would count the placeholder
    // again.
    m_settling = nullptr;
    endInsertRows();
    // Only now: the placeholder must not ask again while the rows change.
    m_inFlight.remove(file);
    // The loaded versions may not add up to what the record knew before: the totals follow.
    if (addDelta(file, count, size))
        emit fileSelectionChanged(m_checkedSize, m_checkedCount);
    emitFileChanged(file);
}

QModelIndex FileVersionsTreeModel::parent(const QModelIndex& child) const
{
    const Kind kind = kindOf(child);
    if (kind != Kind::Version && kind != Kind::Placeholder)
        return QModelIndex();
    // A version whose file is no longer in the model gets an invalid parent, since fileOf()
    // returns null and fileIndex() finds no row for it.
    return fileIndex(fileOf(child));
}

int FileVersionsTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_files.size();
    if (parent.column() != 0 || kindOf(parent) != Kind::File)
        return 0;
    const auto* file = static_cast<const FileVersionsTreeData*>(parent.internalPointer());
    if (!file->getVersions().isEmpty())
        return file->getVersions().size();
    // The placeholder counts as a child, so a file whose versions are not loaded can still be
    // opened, which is what triggers the request.
    return file == m_settling ? 0 : 1;
}

QVariant FileVersionsTreeModel::columnId(int column) const
{
    return OrvBaseModel::headerData(column, Qt::Horizontal, ColumnIdRole);
}

QVariant FileVersionsTreeModel::data(const QModelIndex& index, int role) const
{
    const Kind kind = kindOf(index);
    if (kind == Kind::None)
        return QVariant();
    if (role == ColumnIdRole)
        return columnId(index.column());
    // The column is not compared, so all cells of the hovered row report it together.
    if (role == HoverRole)
        return m_hovered.isValid() && m_hovered.row() == index.row() && m_hovered.parent() == index.parent();
    switch (kind) {
    case Kind::File: {
        const auto* file = static_cast<const FileVersionsTreeData*>(index.internalPointer());
        switch (role) {
        case Qt::ToolTipRole: return file->getDisplayPath();
        case NameRole: return fileName(file->getPath());
        case CheckRole: return file->getMarkState();
        // The name only: a dot in a folder name is no extension.
        case IconRole: return IconGrabber::getFileTypeIcon(Utils::getExtension(fileName(file->getPath())));
        // A negative size would turn into a huge number in the unsigned type, so it reads as 0.
        case SizeRole: return quint64(qMax<qint64>(0, file->getMarkedSize()));
        default: break;
        }
        break;
    }
    case Kind::Version: {
        const auto* version = static_cast<const FileVersionsData*>(index.internalPointer());
        switch (role) {
        // A version is either checked (0) or unchecked (2); the partial state 1 arises only for
        // files and the header.
        case CheckRole: return version->isMarked() ? 0 : 2;
        case SizeRole: return quint64(qMax<qint64>(0, version->getSize()));
        case VersionDateRole: return version->getDate();
        default: break;
        }
        break;
    }
    case Kind::Placeholder:
        switch (role) {
        // -1 is none of the three check states.
        case CheckRole: return -1;
        case SizeRole: return quint64(0);
        case VersionDateRole: return QDateTime();
        default: break;
        }
        break;
    case Kind::None: break;
    }
    return OrvBaseModel::data(index, role);
}

bool FileVersionsTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (kindOf(index) == Kind::None)
        return false;
    // A check is taken only for the index that was pressed, and 0 is the value that checks; any
    // other number unchecks.
    if (role == CheckRole && index == pressedIndex())
        return toggle(index, value.toInt() == 0);
    if (role == HoverRole) {
        m_hovered = value.toBool() ? QPersistentModelIndex(index) : QPersistentModelIndex();
        emit dataChanged(this->index(index.row(), 0, index.parent()),
                         this->index(index.row(), columnCount() - 1, index.parent()));
        return true;
    }
    return OrvBaseModel::setData(index, value, role);
}

bool FileVersionsTreeModel::toggle(const QModelIndex& index, bool check)
{
    const Kind kind = kindOf(index);
    FileVersionsTreeData* file = fileOf(index);
    // A placeholder reports the click as handled although it has nothing to mark.
    if (!file || kind == Kind::Placeholder)
        return true;
    // Figures from before the change, for addDelta(). If one of three 10-byte versions is marked
    // and the whole file gets checked, the totals grow by 2 versions and 20 bytes.
    const int count = file->getMarkedVersionsCount();
    const qint64 size = file->getMarkedSize();
    if (kind == Kind::Version)
        file->setVersionMarked(index.row(), check);
    else
        file->setAllVersionsMarked(check);
    addDelta(file, count, size);
    emit fileSelectionChanged(m_checkedSize, m_checkedCount);
    // The header's check state is worked out from all files, so one toggle can change it.
    emit headerDataChanged(Qt::Horizontal, index.column(), index.column());
    emitFileChanged(file);
    return true;
}

// The arguments are the file's figures before the change; the record already holds the new ones.
// Going from 3 marked versions to 1 takes a total of 7 down to 5. Returns false when neither
// figure moved.
bool FileVersionsTreeModel::addDelta(const FileVersionsTreeData* file, int count, qint64 size)
{
    const int countDelta = file->getMarkedVersionsCount() - count;
    const qint64 sizeDelta = file->getMarkedSize() - size;
    if (countDelta == 0 && sizeDelta == 0)
        return false;
    m_checkedCount = uint(clampedSum(m_checkedCount, countDelta));
    m_checkedSize = clampedSum(m_checkedSize, sizeDelta);
    return true;
}

void FileVersionsTreeModel::emitFileChanged(FileVersionsTreeData* file)
{
    const int last = columnCount() - 1;
    if (last < 0)
        return;
    emit dataChanged(fileIndex(file, 0), fileIndex(file, last));
    const int versions = file->getVersions().size();
    // Checked first because index() on a file without versions would start a request.
    if (versions > 0) {
        const QModelIndex parent = fileIndex(file);
        emit dataChanged(index(0, 0, parent), index(versions - 1, last, parent));
    }
}

QVariant FileVersionsTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role != CheckRole)
        return OrvBaseModel::headerData(section, orientation, role);
    int checked = 0;
    // One partly checked file settles the answer. Otherwise the fully checked ones are counted:
    // states 0, 0, 2 give 2 of 3, so the header is partial (1). With no files, 0 equals 0 and the
    // header reads as checked.
    for (const FileVersionsTreeData* file : m_files) {
        if (file->getMarkState() == 1)
            return 1;
        if (file->getMarkState() == 0)
            ++checked;
    }
    if (checked == m_files.size())
        return 0;
    return checked == 0 ? 2 : 1;
}

bool FileVersionsTreeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal)
        return false;
    if (role != CheckRole)
        return true; // rows keep the caller's order
    checkAll(value.toInt() == 0);
    emit headerDataChanged(Qt::Horizontal, section, section);
    emit fileSelectionChanged(m_checkedSize, m_checkedCount);
    return true;
}

void FileVersionsTreeModel::checkAll(bool check)
{
    // The totals are rebuilt from zero rather than adjusted, so unchecking everything leaves both
    // at exactly 0.
    m_checkedCount = 0;
    m_checkedSize = 0;
    for (FileVersionsTreeData* file : qAsConst(m_files)) {
        file->setAllVersionsMarked(check);
        if (check) {
            m_checkedCount += uint(qMax(0, file->getMarkedVersionsCount()));
            m_checkedSize += quint64(qMax<qint64>(0, file->getMarkedSize()));
        }
    }
    // A second pass, so a slot that reads other rows or the header finds every record and both
    // totals already updated.
    for (FileVersionsTreeData* file : qAsConst(m_files))
        emitFileChanged(file);
}

Qt::ItemFlags FileVersionsTreeModel::flags(const QModelIndex& index) const
{
    // Not the base's: file rows do have children.
    return QAbstractItemModel::flags(index);
}
