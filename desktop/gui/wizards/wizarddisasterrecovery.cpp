/*
 * Holds the data of one recovery (device, size per root, target location) and judges whether it
 * fits. ViewDisasterRecovery reads these values and drives the pages. The space list is a
 * snapshot: updateRecoverySpace() fills it and hasEnoughSpace() only reads it.
 */
#include "gui/wizards/wizarddisasterrecovery.h"

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/tray/orvtray.h"
#include "gui/wizards/viewdisasterrecovery.h"

WizardDisasterRecovery::WizardDisasterRecovery(QWidget* parent) : WizardContainer(parent)
{
    updateTitle(0);
    setView(new ViewDisasterRecovery(this));
}

void WizardDisasterRecovery::setDevice(const QString& deviceId, const QString& deviceName)
{
    m_deviceId = deviceId;
    m_deviceName = deviceName;
}

// Does not touch the space list; new sizes count there from the next updateRecoverySpace().
void WizardDisasterRecovery::setCloudSpace(const QMap<QString, quint64>& cloudSpace, int totalFilesCount)
{
    m_cloudSpace = cloudSpace;
    m_totalFilesCount = totalFilesCount;
}

quint64 WizardDisasterRecovery::getTotalSize() const
{
    quint64 total = 0;
    for (quint64 bytes : m_cloudSpace)
        total += bytes;
    return total;
}

void WizardDisasterRecovery::setRecoveryLocation(const QString& path)
{
    m_recoveryLocation = path;
    updateRecoverySpace();
}

void WizardDisasterRecovery::updateRecoverySpace()
{
    m_recoverySpace.clear();
    auto entry = [](const QString& path, quint64 required, quint64 available) {
        RecoverySpaceData data;
        data.enoughSpace = required <= available;
        data.path = path;
        data.requiredSpace = required;
        data.availableSpace = available;
        return data;
    };
    // An empty location means that each root goes back to its own volume and is checked
    // separately. A root missing from the free-space map counts as 0 free: 20 bytes for D:/
    // without an entry are not enough.
    if (m_recoveryLocation.isEmpty()) {
        const QMap<QString, quint64> freeSpace = m_volumesFreeSpace();
        for (auto it = m_cloudSpace.cbegin(); it != m_cloudSpace.cend(); ++it)
            m_recoverySpace.append(entry(it.key(), it.value(), freeSpace.value(it.key(), 0)));
        return;
    }
    // The volume that really holds the folder, wherever it is mounted.
    const FolderVolume volume = m_folderVolume(m_recoveryLocation);
    // With a chosen folder everything lands on one volume, so roots of 30 and 20 need 50 there.
    m_recoverySpace.append(entry(volume.rootPath, getTotalSize(), volume.freeBytes));
}

// True for an empty list too, so it means something only after updateRecoverySpace().
bool WizardDisasterRecovery::hasEnoughSpace() const
{
    for (const RecoverySpaceData& data : m_recoverySpace) {
        if (!data.enoughSpace)
            return false;
    }
    return true;
}

// The new functions are first used at the next updateRecoverySpace(); the present list stays.
void WizardDisasterRecovery::setVolumeSources(std::function<QMap<QString, quint64>()> volumesFreeSpace,
                                              std::function<FolderVolume(const QString&)> folderVolume)
{
    m_volumesFreeSpace = std::move(volumesFreeSpace);
    m_folderVolume = std::move(folderVolume);
}

void WizardDisasterRecovery::updateTitle(int pageId)
{
    Q_UNUSED(pageId)
    setTitle(OrvTrString("Orvane Backup Disaster Recovery", "WizardDisasterRecovery"));
}

void WizardDisasterRecovery::hideEvent(QHideEvent* event)
{
    // The base class deactivates the view first; then the main window and tray icon hidden by
    // showEvent() return.
    WizardContainer::hideEvent(event);
    OrvDeskCore* core = OrvDeskCore::instance();
    if (MainWindow* window = core ? core->getMainWindow() : nullptr)
        window->showWindow(false);
    if (OrvTray* tray = core ? core->getTray() : nullptr)
        tray->showTrayIcon();
}
