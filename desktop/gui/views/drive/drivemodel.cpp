/*
 * Keeps a tree of DatedPathNode objects in step with the service and serves it to the view through
 * custom roles. A new connection replaces the root and asks for the whole state. The reply is
 * merged in under one model reset, and later notices go through applyChange, which signals single
 * rows and cells so the view keeps its expanded folders. Model indexes carry raw node pointers, so
 * a node may be freed only inside a reset or a row removal. The hovered node is a raw pointer too
 * and has to be cleared at the same points.
 */
#include "gui/views/drive/drivemodel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMimeData>
#include <QStandardPaths>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcrecordkeys.h"
#include "platform/linux/icongrabber.h"
#include "selection/datedpathnode.h"

namespace {

// Accepts the path as bytes, read as UTF-8, or as a string. An invalid value gives an empty
// string, which splitPath turns into an empty list, meaning the drive root.
QString pathOf(const DriveNotification& notice)
{
    const QVariant value = notice.value(DriveNotificationKey::Path);
    if (value.type() == QVariant::ByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace

DriveModel::DriveModel(QObject* parent) : OrvBaseModel(parent)
{
    m_ipc = OrvDeskCore::instance()->getIpcCommunicator();
    if (m_ipc) {
        // These connections are matched by their text at run time: renaming a slot or its argument
        // type still compiles, but the connection then fails with only a warning.
        connect(m_ipc, SIGNAL(driveNotifications(DriveNotificationList)), this,
                SLOT(onDriveNotifications(DriveNotificationList)));
        connect(m_ipc, SIGNAL(driveCurrentState(DriveNotificationList)), this,
                SLOT(onDriveCurrentState(DriveNotificationList)));
        connect(m_ipc, SIGNAL(connected()), this, SLOT(onIpcConnected()));
        connect(m_ipc, SIGNAL(disconnected()), this, SLOT(onIpcDisconnected()));
    }
    // A column's position is not its id: the check box has id 1 but stands at position 0, and the
    // name has id 7 at position 1. ColumnIdRole translates from position to id, columnIndex() from
    // id to position.
    addColumn(CheckColumn, OrvTrString("", "DriveModel"), 55, false, false);
    addColumn(NameColumn, OrvTrString(QT_TRANSLATE_NOOP("DriveModel", "Name"), "DriveModel"), 270, true, true);
    addColumn(SizeColumn, OrvTrString(QT_TRANSLATE_NOOP("DriveModel", "Size"), "DriveModel"), 80, true, false);
    addColumn(StatusColumn, OrvTrString(QT_TRANSLATE_NOOP("DriveModel", "Status"), "DriveModel"), 70, false, false);
    addColumn(DateColumn, OrvTrString(QT_TRANSLATE_NOOP("DriveModel", "Last Modified"), "DriveModel"), 200, true,
              false);
    addColumn(SharingColumn, OrvTrString(QT_TRANSLATE_NOOP("DriveModel", "Sharing"), "DriveModel"), 215, false,
              false);
    // An unnamed root exists from the start because node() returns it for invalid indexes, even
    // before the first connection.
    m_root = new DatedPathNode;
}

DriveModel::~DriveModel()
{
    delete m_root;
}

// The invalid index stands for the root, which has no row of its own. That is why rowCount()
// without a parent counts the top-level entries.
DatedPathNode* DriveModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<DatedPathNode*>(index.internalPointer()) : m_root;
}

const DatedPathNode* DriveModel::nodeOf(const QModelIndex& index) const
{
    return node(index);
}

QModelIndex DriveModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    DatedPathNode* child = node(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

// A top-level entry has m_root as its parent node and so reports an invalid index. For
// "Docs/a.txt", the parent of "a.txt" is "Docs" at its row under the root, in column 0.
QModelIndex DriveModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    DatedPathNode* parentNode = node(child)->getParent();
    if (!parentNode || parentNode == m_root)
        return QModelIndex();
    const DatedPathNode* grandParent = parentNode->getParent();
    return createIndex(grandParent ? grandParent->indexOf(parentNode) : -1, 0, parentNode);
}

int DriveModel::rowCount(const QModelIndex& parent) const
{
    return node(parent)->childCount();
}

// Goes by the nodes present, not by the folder kind, so an empty folder shows no expander.
bool DriveModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

// Answers only the model's own roles. Standard ones such as Qt::DisplayRole fall to the default
// and give an empty value.
QVariant DriveModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const DatedPathNode* item = node(index);
    switch (role) {
    case ColumnIdRole: {
        const QVariant id = OrvBaseModel::headerData(index.column(), Qt::Horizontal, ColumnIdRole);
        return id.isValid() ? QVariant(id.toInt()) : QVariant();
    }
    case NameRole: return item->getName();
    case CheckStateRole: return int(item->getCheckState());
    case IconRole:
        return item->isFolder() ? IconGrabber::getFolderIcon() : IconGrabber::getFileTypeIcon(item->getExtension());
    case IsFolderRole: return item->isFolder();
    case SizeRole: return QVariant::fromValue<quint64>(item->getSize());
    case MouseStateRole: return m_mouseState;
    case HasLinkRole: return item->hasLink();
    case HasVersionsRole: return item->hasVersions();
    case DateTextRole: {
        // Without a language manager the date falls back to the default locale's short format.
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        if (language)
            return language->dateTimeToString(item->getDate());
        return QLocale().toString(item->getDate(), QLocale::ShortFormat);
    }
    case HoveredRowRole: return item == m_hoveredNode;
    case StatusRole: return int(item->getStatus());
    case HasCollaboratorsRole: return item->hasCollaborators();
    default: return QVariant();
    }
}

bool DriveModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    DatedPathNode* item = node(index);
    switch (role) {
    case CheckStateRole:
        item->setCheckState(quint8(value.toInt()));
        item->updateParentsCheckState();
        // The header's check box shows the root's state, which a tick further down can change
        // through updateParentsCheckState, so section 0 is announced as well.
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        emit dataChanged(index, index);
        return true;
    case MouseStateRole:
        m_mouseState = value.toInt();
        emit dataChanged(index, index);
        return true;
    case HoveredRowRole:
        // False clears the hover whichever row the index names. When the mouse moves between rows,
        // false for the old row must therefore come before true for the new one.
        m_hoveredNode = value.toBool() ? item : nullptr;
        emit dataChanged(index, index);
        return true;
    default: return false;
    }
}

QVariant DriveModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == CheckStateRole)
        return int(m_root->getCheckState());
    return OrvBaseModel::headerData(section, orientation, role);
}

bool DriveModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != CheckStateRole)
        return false;
    // Sets the root to ticked or empty, not partly ticked: 0 stays 0, while 1 and 2 both become 2.
    m_root->setCheckState(value.toInt() != 0 ? 2 : 0);
    emit dataChanged(QModelIndex(), QModelIndex());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags DriveModel::flags(const QModelIndex& index) const
{
    // The invalid index is the empty space below the rows, and a drop there counts as one on the
    // drive root. Among the rows only folders take drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (node(index)->isFolder())
        result |= Qt::ItemIsDropEnabled;
    return result;
}

bool DriveModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && data->hasUrls();
}

bool DriveModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    return true;
}

void DriveModel::onIpcConnected()
{
    const QString root = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // The old tree is deleted inside the reset because existing indexes point into it. The root
    // gets its name before the state is requested, since the paths used for disk look-ups start
    // from it.
    beginResetModel();
    delete m_root;
    m_root = new DatedPathNode;
    m_root->setName(root);
    m_hoveredNode = nullptr;
    endResetModel();
    if (m_ipc)
        m_ipc->driveGetCurrentState();
}

// The last known tree stays on display while disconnected; the next connection replaces it.
void DriveModel::onIpcDisconnected() {}

bool DriveModel::splitPath(const DriveNotification& notice, QStringList& parts)
{
    const QString path = pathOf(notice);
    // Empty parts are dropped, so with "/" as separator "/Docs//a.txt" gives "Docs" and "a.txt".
    // An empty path succeeds with no parts, and callers must be ready for the root as target.
    parts = path.split(QDir::separator(), Qt::SkipEmptyParts);
    for (const QString& part : qAsConst(parts)) {
        // Parts are joined onto the drive root for disk look-ups: none may climb out of it.
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            qWarning().noquote() << "Drive notice with a relative part ignored:" << path;
            return false;
        }
    }
    return true;
}

// A path that is not on disk yields an invalid date, size 0 and no folder flag. The size is held
// at zero or above before the cast, as a negative value would turn into a huge unsigned one.
void DriveModel::readFromDisk(DatedPathNode* target, const QString& path)
{
    const QFileInfo info(path);
    target->setDate(info.lastModified());
    target->setFolder(info.isDir());
    target->setSize(quint64(qMax<qint64>(0, info.size())));
}

DatedPathNode* DriveModel::childNamed(const DatedPathNode* parent, const QString& name)
{
    for (DatedPathNode* child : parent->getChildren()) {
        if (child->getName() == name)
            return child;
    }
    return nullptr;
}

void DriveModel::onDriveCurrentState(DriveNotificationList list)
{
    // One reset covers the whole list, so nodes can be appended without row signals. The list is
    // merged: existing nodes are reused, and those it does not name stay.
    beginResetModel();
    m_hoveredNode = nullptr;
    for (const DriveNotification& notice : qAsConst(list)) {
        QStringList parts;
        if (!splitPath(notice, parts))
            continue;
        DatedPathNode* target = m_root;
        for (int i = 0; i < parts.size(); ++i) {
            DatedPathNode* found = childNamed(target, parts.at(i));
            if (!found) {
                found = new DatedPathNode;
                found->setName(parts.at(i));
                // Only parts before the last are known to be folders. For "Docs/a.txt", "Docs" is
                // marked here, while the kind of "a.txt" is read from disk below. A later notice
                // for "Docs" itself finds this node and fills in the rest.
                if (i + 1 < parts.size())
                    found->setFolder(true);
                target->appendChild(found);
            }
            target = found;
        }
        readFromDisk(target, target->getPath());
        target->setStatus(quint8(notice.value(DriveNotificationKey::Status).toUInt()));
        target->setHasLink(notice.value(DriveNotificationKey::HasLink).toBool());
        target->setHasCollaborators(notice.value(DriveNotificationKey::HasCollaborators).toBool());
        target->setHasVersions(notice.value(DriveNotificationKey::HasVersions).toBool());
    }
    endResetModel();
}

void DriveModel::onDriveNotifications(DriveNotificationList list)
{
    for (const DriveNotification& notice : qAsConst(list))
        applyChange(notice);
}

// Climbs from node to the root, so node must still be alive when this is called. A null node gives
// false at once.
bool DriveModel::containsNode(const DatedPathNode* subtree, const DatedPathNode* node)
{
    for (const DatedPathNode* n = node; n; n = n->getParent()) {
        if (n == subtree)
            return true;
    }
    return false;
}

// Walks the path from the root, adding a row for each missing part, then applies the flagged
// changes to the last node. Throughout the walk, current is the column 0 index of target, and
// invalid while target is the root.
void DriveModel::applyChange(const DriveNotification& notice)
{
    QStringList parts;
    if (!splitPath(notice, parts))
        return;
    const uint flags = notice.value(DriveNotificationKey::Flags).toUInt();

    DatedPathNode* target = m_root;
    QModelIndex current;
    for (const QString& part : qAsConst(parts)) {
        DatedPathNode* found = childNamed(target, part);
        if (!found) {
            found = new DatedPathNode;
            found->setName(part);
            target->setDate(QFileInfo(target->getPath()).lastModified());
            // Parented before it is listed, so its path is the parent's joined with the part.
            found->setParent(target);
            readFromDisk(found, found->getPath());
            // The row is worked out before beginInsertRows, which must announce the same row that
            // insertChild then fills.
            const int row = target->getInsertPosition(found);
            beginInsertRows(current, row, row);
            target->insertChild(row, found);
            endInsertRows();
        }
        // Has to follow endInsertRows: index() checks the row against the child count and would
        // return an invalid index for a row not yet inserted.
        current = index(target->indexOf(found), 0, current);
        target = found;
    }

    // Removal ends the handling, so other flags in the same notice are ignored. The root itself is
    // never removed.
    if (flags & DriveChangeFlag::Removed) {
        if (target == m_root)
            return;
        DatedPathNode* parentNode = target->getParent();
        const int row = parentNode->indexOf(target);
        beginRemoveRows(current.parent(), row, row);
        // Comes before the delete because containsNode follows parent pointers. It also catches a
        // hovered entry deep inside a removed folder.
        if (containsNode(target, m_hoveredNode))
            m_hoveredNode = nullptr;
        delete parentNode->takeChild(row);
        parentNode->setDate(QFileInfo(parentNode->getPath()).lastModified());
        endRemoveRows();
        return;
    }
    if (target == m_root)
        return;
    // The flags are independent and several may be set. A field is written only when its flag is
    // set, so a notice without a value does not reset it.
    if (flags & DriveChangeFlag::LinkChanged) {
        target->setHasLink(notice.value(DriveNotificationKey::HasLink).toBool());
        announceCell(target, current, SharingColumn);
    }
    if (flags & DriveChangeFlag::CollaboratorsChanged) {
        target->setHasCollaborators(notice.value(DriveNotificationKey::HasCollaborators).toBool());
        announceCell(target, current, SharingColumn);
    }
    if (flags & DriveChangeFlag::StatusChanged) {
        target->setStatus(quint8(notice.value(DriveNotificationKey::Status).toUInt()));
        announceCell(target, current, StatusColumn);
    }
    if (flags & DriveChangeFlag::VersionsChanged) {
        target->setHasVersions(notice.value(DriveNotificationKey::HasVersions).toBool());
        announceCell(target, current, DateColumn);
    }
    if (flags & DriveChangeFlag::Modified) {
        // Only date and size are read again; the folder kind stays as it was when the node was
        // added.
        const QFileInfo info(target->getPath());
        target->setDate(info.lastModified());
        target->setSize(quint64(qMax<qint64>(0, info.size())));
        announceCell(target, current, SizeColumn);
        announceCell(target, current, DateColumn);
    }
}

// Takes a column id, not a position: SharingColumn is id 9 but the sixth column, position 5. All
// cells of a row share one node pointer, so the row number and target are enough to build the
// index.
void DriveModel::announceCell(DatedPathNode* target, const QModelIndex& rowIndex, uint columnId)
{
    const QModelIndex cell = createIndex(rowIndex.row(), columnIndex(columnId), target);
    emit dataChanged(cell, cell);
}
