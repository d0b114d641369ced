#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>

#include "records/filetypedata.h"
#include "selection/backupgroupdata.h"

class IpcCommunicator;
class SettingsManager;
class TrackingManager;

// The backup categories (documents, music, pictures, favorites, videos, emails, others) with the
// extension lists the back end sends, and the file-type list built from them and the user's own
// extensions (user settings General/FileExtensions). Every registered file-type list model shows
// that list through a pointer and is reset around each change of it. Main thread only.
class BackupGroupsManager : public QObject
{
    Q_OBJECT
public:
    enum GroupId : quint8 {
        Documents = 1,
        Music = 2,
        Pictures = 3,
        Favorites = 4,
        Videos = 5,
        Emails = 6,
        Others = 7,
    };

    // Icon sizes left invalid give null category pixmaps. Any pointer may be null.
    explicit BackupGroupsManager(IpcCommunicator* ipc, SettingsManager* settings = nullptr,
                                 TrackingManager* tracking = nullptr, const QSize& largeIconSize = QSize(),
                                 const QSize& smallIconSize = QSize(), QObject* parent = nullptr);

    // Asks the service for the file-group extensions; backupGroupsUpdated(code) follows.
    void update();
    // Signed-out reset: no categories, no file types (registered models are reset around it).
    void clear();
    // A file-type list model (FileTypesModel) joins: its addItemsRequest(FileTypeDataList) and
    // removeItemRequest(FileTypeData) reach addItems()/removeItem(), this manager's
    // beginDataReset()/endDataReset() its onBeginDataReset()/onEndDataReset(), and it is handed
    // the file-type list through its setFileTypes(FileTypeDataList*) now and at every rebuild.
    // Reached by name through the meta-object; the model is not owned.
    void registerModel(QObject* model);

    const QMap<quint8, BackupGroupData>& getGroups() const { return m_groups; }
    const FileTypeDataList& getFileTypes() const { return m_fileTypes; }
    QSize largeIconSize() const { return m_largeIconSize; }
    QSize smallIconSize() const { return m_smallIconSize; }

    // The category id of a name in the back end's reply: 1 to 6 for the exact names, else 7.
    static quint8 groupIdOfKey(const QString& key);
    // The translated name shown for a category id ("Others" for 7 and anything unknown).
    static QString groupDisplayName(quint8 id);

public slots:
    void onFileGroupsExtensionsResult(uint errorCode, QString response);
    void addItems(FileTypeDataList items);
    void removeItem(FileTypeData item);

signals:
    void beginDataReset();
    void endDataReset();
    void backupGroupsUpdated(uint errCode);

private:
    void setGroup(quint8 id, const QStringList& extensions);
    void rebuildFileTypes();
    void handListTo(QObject* model);

    QMap<quint8, BackupGroupData> m_groups;
    FileTypeDataList m_fileTypes;
    QList<QPointer<QObject>> m_models;
    QSize m_largeIconSize;
    QSize m_smallIconSize;
    IpcCommunicator* m_ipc = nullptr;
    SettingsManager* m_settings = nullptr;
    TrackingManager* m_tracking = nullptr;
};
