#include "orvjobs/backupgroupsmanager.h"

#include "ipc/ipccommunicator.h"
#include "utils/jsonprocessor.h"

BackupGroupsManager::BackupGroupsManager(IpcCommunicator* ipc, QObject* parent) : QObject(parent), m_ipc(ipc)
{
    if (m_ipc)
        connect(m_ipc, &IpcCommunicator::fileGroupsExtensionsResult, this,
                &BackupGroupsManager::onFileGroupsExtensionsResult);
}

void BackupGroupsManager::update()
{
    if (!m_ipc)
        return;
    m_waiting = true;
    m_ipc->fileGroupsExtensions();
}

void BackupGroupsManager::clear()
{
    m_groups.clear();
}

void BackupGroupsManager::onFileGroupsExtensionsResult(uint errorCode, QString response)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    if (errorCode == 0)
        m_groups = JsonProcessor::parseData(response.toUtf8()).toMap();
    emit backupGroupsUpdated(errorCode);
}
