#pragma once

#include <functional>

#include <QList>
#include <QMap>

#include "filesystem/volumesfreespace.h"
#include "gui/wizards/wizardcontainer.h"

// One volume checked for a recovery: what it must take against what it has.
struct RecoverySpaceData
{
    bool enoughSpace = true;
    QString path;
    quint64 requiredSpace = 0;
    quint64 availableSpace = 0;
};

// The disaster-recovery wizard window: holds the device's recovery data while a run lasts and
// checks the chosen location's free space. Hiding it brings the main window back.
class WizardDisasterRecovery : public WizardContainer
{
    Q_OBJECT
public:
    explicit WizardDisasterRecovery(QWidget* parent = nullptr);

    void setDevice(const QString& deviceId, const QString& deviceName);
    QString getDeviceId() const { return m_deviceId; }
    QString getDeviceName() const { return m_deviceName; }
    // Bytes per top-level root of the latest snapshot (by local path) and its file count.
    void setCloudSpace(const QMap<QString, quint64>& cloudSpace, int totalFilesCount);
    QMap<QString, quint64> getCloudSpace() const { return m_cloudSpace; }
    int getTotalFilesCount() const { return m_totalFilesCount; }
    quint64 getTotalSize() const;
    void setOriginalLocationAvailable(bool available) { m_originalLocationAvailable = available; }
    bool isOriginalLocationAvailable() const { return m_originalLocationAvailable; }
    void setBytesPerSec(quint64 bytesPerSec) { m_bytesPerSec = bytesPerSec; }
    quint64 getBytesPerSec() const { return m_bytesPerSec; }

    // The folder everything is recovered into; empty: each root's original location. Re-checks
    // the space.
    void setRecoveryLocation(const QString& path);
    QString recoveryLocation() const { return m_recoveryLocation; }
    void updateRecoverySpace();
    const QList<RecoverySpaceData>& recoverySpace() const { return m_recoverySpace; }
    bool hasEnoughSpace() const;

    // Where free space is read from; tests put their own volumes here.
    void setVolumeSources(std::function<QMap<QString, quint64>()> volumesFreeSpace,
                          std::function<FolderVolume(const QString&)> folderVolume);

    void updateTitle(int pageId) override;

protected:
    QString trackingName() const override { return QStringLiteral("WizardDisasterRecovery"); }
    void hideEvent(QHideEvent* event) override;

private:
    QString m_deviceId;
    QString m_deviceName;
    QMap<QString, quint64> m_cloudSpace;
    int m_totalFilesCount = -1;
    bool m_originalLocationAvailable = true;
    QList<RecoverySpaceData> m_recoverySpace;
    QString m_recoveryLocation;
    quint64 m_bytesPerSec = 0;
    std::function<QMap<QString, quint64>()> m_volumesFreeSpace = &getVolumesFreeSpace;
    std::function<FolderVolume(const QString&)> m_folderVolume = &getFolderVolume;
};
