#include "drive/orvdrivestate.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

#include "drive/orvdriveitem.h"
#include "drive/orvfschange.h"

OrvDriveState::OrvDriveState(const QString& drivePath)
    : m_drivePath(drivePath)
{
}

OrvDriveState::~OrvDriveState()
{
    delete m_root;
}

void OrvDriveState::initialize()
{
    delete m_root;
    m_root = new OrvDriveItem;
    m_root->name = m_drivePath;
    m_root->flags = OrvDriveItem::FolderFlag;

    // The stack's last item and the list's first path always name the same folder.
    QVector<OrvDriveItem*> folders{m_root};
    QList<QString> paths{m_drivePath};
    while (!paths.isEmpty()) {
        const QString path = paths.takeFirst();
        OrvDriveItem* folder = folders.takeLast();
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name | QDir::DirsFirst | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            auto* item = new OrvDriveItem;
            item->name = entry.fileName();
            if (entry.isDir()) {
                item->flags = OrvDriveItem::FolderFlag;
                // A linked folder is shown as a folder but not walked: a link to an ancestor never ends.
                if (!entry.isSymLink()) {
                    paths.prepend(entry.absoluteFilePath());
                    folders.append(item);
                }
            }
            item->parent = folder;
            folder->children.append(item);
        }
    }
}

void OrvDriveState::updateLocalChange(quint8 kind, const QString& fullPath, const QString& relativePath)
{
    if (!m_root)
        return;
    switch (kind) {
    case OrvFsChange::Removed:
        m_root->removeChildRelative(relativePath);
        break;
    case OrvFsChange::Modified:
        if (OrvDriveItem* item = m_root->getChildRelative(relativePath))
            item->setStatus(OrvDriveItem::Syncing);
        break;
    case OrvFsChange::Created: {
        const bool folder = QFileInfo(fullPath).isDir();
        m_root->createChildRelative(relativePath, folder)->setStatus(OrvDriveItem::Syncing);
        break;
    }
    default:
        break;
    }
}
