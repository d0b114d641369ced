#pragma once

#include <QObject>
#include <QVariantMap>

class IpcCommunicator;

// The backup categories (file groups by extension) as the back end hands them out. This form
// keeps the parsed reply; the category objects come with the file-selection models.
class BackupGroupsManager : public QObject
{
    Q_OBJECT
public:
    explicit BackupGroupsManager(IpcCommunicator* ipc, QObject* parent = nullptr);

    // Asks for the file-group extensions; backupGroupsUpdated(code) follows.
    void update();
    void clear();

    QVariantMap groups() const { return m_groups; }

signals:
    void backupGroupsUpdated(uint errCode);

private slots:
    void onFileGroupsExtensionsResult(uint errorCode, QString response);

private:
    IpcCommunicator* m_ipc = nullptr;
    QVariantMap m_groups;
    bool m_waiting = false;
};
