/*
 * Keeps two linked collections: the categories by id, and the flat list of file types that the
 * registered models display. A service reply fills the categories through setGroup, then
 * rebuildFileTypes derives the flat list from them and the stored user extensions. Requests from a
 * model go through addItems and removeItem, which update the settings and the flat list together,
 * so the next rebuild gives the same user entries. Changes to the flat list sit between
 * beginDataReset and endDataReset, because the models read it in place.
 */
#include "orvjobs/backupgroupsmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIcon>

#include "ipc/ipccommunicator.h"
#include "platform/linux/icongrabber.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "utils/jsonprocessor.h"

namespace {

const char* const kContext = "BackupGroupsManager";

// Fixed facts of one category: key is the name expected in the reply, name the untranslated
// display text, icon the stem of the resource file name.
struct GroupInfo
{
    quint8 id;
    const char* key;
    const char* name;
    const char* icon;
};

// Ids 1 to 6; Others (7) has no reply key and no icon.
const GroupInfo kGroups[] = {
    {BackupGroupsManager::Documents, "documents", QT_TRANSLATE_NOOP("BackupGroupsManager", "Documents"), "documents"},
    {BackupGroupsManager::Music, "music", QT_TRANSLATE_NOOP("BackupGroupsManager", "Music"), "music"},
    {BackupGroupsManager::Pictures, "pictures", QT_TRANSLATE_NOOP("BackupGroupsManager", "Pictures"), "pictures"},
    {BackupGroupsManager::Favorites, "favorites", QT_TRANSLATE_NOOP("BackupGroupsManager", "Favorites"), "favorites"},
    {BackupGroupsManager::Videos, "videos", QT_TRANSLATE_NOOP("BackupGroupsManager", "Videos"), "videos"},
    {BackupGroupsManager::Emails, "emails", QT_TRANSLATE_NOOP("BackupGroupsManager", "Emails"), "emails"},
};
const char* const kOthersName = QT_TRANSLATE_NOOP("BackupGroupsManager", "Others");

// Gives null for Others and for unknown ids, so callers need a fallback.
const GroupInfo* groupInfo(quint8 id)
{
    for (const GroupInfo& info : kGroups) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

QPixmap groupPixmap(const GroupInfo* info, int side, const QSize& size)
{
    if (!info || !size.isValid())
        return QPixmap();
    // The side length fills both %2 places: "documents" with 42 gives
    // ":/groups/documents_42_42.svg".
    const QString path = QStringLiteral(":/groups/%1_%2_%2.svg").arg(QLatin1String(info->icon)).arg(side);
    return QIcon(path).pixmap(size, QIcon::Normal, QIcon::Off);
}

} // namespace

BackupGroupsManager::BackupGroupsManager(IpcCommunicator* ipc, SettingsManager* settings, TrackingManager* tracking,
                                         const QSize& largeIconSize, const QSize& smallIconSize, QObject* parent)
    : QObject(parent)
    , m_largeIconSize(largeIconSize)
    , m_smallIconSize(smallIconSize)
    , m_ipc(ipc)
    , m_settings(settings)
    , m_tracking(tracking)
{
    if (m_ipc)
        connect(m_ipc, &IpcCommunicator::fileGroupsExtensionsResult, this,
                &BackupGroupsManager::onFileGroupsExtensionsResult);
}

quint8 BackupGroupsManager::groupIdOfKey(const QString& key)
{
    for (const GroupInfo& info : kGroups) {
        if (key == QLatin1String(info.key))
            return info.id;
    }
    return Others;
}

QString BackupGroupsManager::groupDisplayName(quint8 id)
{
    const GroupInfo* info = groupInfo(id);
    return QCoreApplication::translate(kContext, info ? info->name : kOthersName);
}

void BackupGroupsManager::update()
{
    if (m_ipc)
        m_ipc->fileGroupsExtensions();
}

void BackupGroupsManager::clear()
{
    // The registered models read their rows through a pointer to this list.
    emit beginDataReset();
    m_groups.clear();
    m_fileTypes.clear();
    emit endDataReset();
}

void BackupGroupsManager::registerModel(QObject* model)
{
    // A second registration would connect the signals twice, and each added item would then be
    // handled twice.
    if (!model || m_models.contains(model))
        return;
    m_models.append(model);
    // String-based connections are checked only at run time, hence the collected result. Below,
    // connect stands before "&& ok" so that it still runs after an earlier one has failed.
    bool ok = connect(model, SIGNAL(addItemsRequest(FileTypeDataList)), this, SLOT(addItems(FileTypeDataList)));
    ok = connect(model, SIGNAL(removeItemRequest(FileTypeData)), this, SLOT(removeItem(FileTypeData))) && ok;
    ok = connect(this, SIGNAL(beginDataReset()), model, SLOT(onBeginDataReset())) && ok;
    ok = connect(this, SIGNAL(endDataReset()), model, SLOT(onEndDataReset())) && ok;
    if (!ok)
        qWarning() << "A file-type model lacks a signal or slot of the category manager:" << model->metaObject()->className();
    // A drop-down created after the categories arrived shows them without waiting for a reply.
    handListTo(model);
}

void BackupGroupsManager::onFileGroupsExtensionsResult(uint errorCode, QString response)
{
    // On an error the named categories keep their earlier extensions, but the list is still
    // rebuilt and the signal still carries the code.
    if (errorCode == 0) {
        const QVariantMap reply = JsonProcessor::parseData(response.toUtf8()).toMap();
        // A category the reply leaves out keeps its earlier entry, since only the keys present are
        // written.
        for (auto it = reply.cbegin(); it != reply.cend(); ++it) {
            const quint8 id = groupIdOfKey(it.key());
            // Others is reset below whatever the reply lists for unknown names.
            if (id != Others)
                setGroup(id, it.value().toStringList());
        }
    }
    setGroup(Others, QStringList());
    rebuildFileTypes();
    emit backupGroupsUpdated(errorCode);
}

// Only the names of non-group items go into the log and the settings, while the displayed list
// receives all items.
void BackupGroupsManager::addItems(FileTypeDataList items)
{
    QStringList names;
    for (const FileTypeData& item : qAsConst(items)) {
        if (!item.isGroup())
            names.append(item.getName());
    }
    if (m_tracking)
        m_tracking->logEvent(5, QString::fromLatin1(kContext),
                             QStringLiteral("Adding the following file types: ") + names.join(QStringLiteral(", ")),
                             QString());
    if (m_settings) {
        QStringList stored = m_settings->value(SettingsGroup::General, SettingsKey::FileExtensions).toStringList();
        for (const QString& name : qAsConst(names)) {
            // Case matters: "jpg" and "JPG" are stored as two extensions, but a repeated "jpg"
            // only once.
            if (!stored.contains(name, Qt::CaseSensitive))
                stored.append(name);
        }
        m_settings->setValue(SettingsGroup::General, SettingsKey::FileExtensions, stored);
    }
    emit beginDataReset();
    m_fileTypes.append(items);
    emit endDataReset();
}

void BackupGroupsManager::removeItem(FileTypeData item)
{
    const QString name = item.getName();
    if (m_tracking)
        m_tracking->logEvent(5, QString::fromLatin1(kContext), QStringLiteral("Removing file type: ") + name,
                             QString());
    if (m_settings) {
        const QVariant value = m_settings->value(SettingsGroup::General, SettingsKey::FileExtensions);
        if (value.isValid()) {
            QStringList stored = value.toStringList();
            stored.removeAll(name);
            // When the last extension goes, the key itself is removed instead of an empty list
            // being stored.
            if (stored.isEmpty())
                m_settings->remove(SettingsGroup::General, SettingsKey::FileExtensions);
            else
                m_settings->setValue(SettingsGroup::General, SettingsKey::FileExtensions, stored);
        }
    }
    emit beginDataReset();
    // Runs backwards because removeAt shifts later entries down: going forwards, removing index 1
    // would move entry 2 to index 1 and the loop would skip it.
    for (int i = m_fileTypes.size() - 1; i >= 0; --i) {
        if (m_fileTypes.at(i).getName() == name)
            m_fileTypes.removeAt(i);
    }
    emit endDataReset();
}

// Replaces the whole entry for the id. Others has no table row, so info is null and both of its
// icons are null pixmaps.
void BackupGroupsManager::setGroup(quint8 id, const QStringList& extensions)
{
    const GroupInfo* info = groupInfo(id);
    BackupGroupData group;
    group.setId(id);
    group.setName(groupDisplayName(id));
    group.setExtensions(extensions);
    group.setLargeIcon(groupPixmap(info, 42, m_largeIconSize));
    group.setSmallIcon(groupPixmap(info, 18, m_smallIconSize));
    m_groups.insert(id, group);
}

// QMap iterates by ascending key, so the categories come first in id order, followed by the user's
// extensions in stored order, marked custom and with id -1. The new list is complete before the
// reset begins, which keeps the reset itself to one assignment.
void BackupGroupsManager::rebuildFileTypes()
{
    FileTypeDataList types;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        if (it.key() == Others)
            continue;
        FileTypeData type(it.key(), it->getName(), QIcon(it->getSmallIcon()), it->getExtensions());
        type.setCustom(false);
        types.append(type);
    }
    if (m_settings) {
        const QVariant value = m_settings->value(SettingsGroup::General, SettingsKey::FileExtensions);
        if (value.isValid()) {
            for (const QString& extension : value.toStringList()) {
                FileTypeData type(-1, extension, IconGrabber::getFileTypeIcon(extension), QStringList());
                type.setCustom(true);
                types.append(type);
            }
        }
    }
    emit beginDataReset();
    m_fileTypes = types;
    emit endDataReset();
    // The guarded pointers turn null when a model is destroyed, so models need not unregister.
    for (const QPointer<QObject>& model : qAsConst(m_models)) {
        if (model)
            handListTo(model);
    }
}

void BackupGroupsManager::handListTo(QObject* model)
{
    // The call goes by name, so the slot must be called setFileTypes and take exactly this pointer
    // type. The pointer refers to the member itself, whose address stays the same across rebuilds;
    // a model must not use it after this manager is gone.
    if (!QMetaObject::invokeMethod(model, "setFileTypes", Qt::DirectConnection, Q_ARG(FileTypeDataList*, &m_fileTypes)))
        qWarning() << "A file-type model cannot take the file-type list:" << model->metaObject()->className();
}
