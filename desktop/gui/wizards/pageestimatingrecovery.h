#pragma once

#include <QMap>
#include <QMetaObject>
#include <QStringList>

#include <functional>

#include "device/orvvolumeinfo.h"
#include "gui/views/ipage.h"

class NetSpeedTester;
class OrvAnimation;
class QLabel;
class QVBoxLayout;
class ResDeviceLastSnapshotSizeUnit;
class WizardTitle;

// Disaster-recovery wizard: while an animation plays, measures the latest snapshot's bytes per
// root and the download speed side by side, hands both to the wizard and moves on once both are
// in. A failed size measurement offers to try again or ends the wizard.
class PageEstimatingRecovery : public IPage
{
    Q_OBJECT
public:
    // Makes the size unit of one estimate (parentless, not yet started).
    using SizeUnitFactory = std::function<ResDeviceLastSnapshotSizeUnit*(const QString& deviceId)>;

    explicit PageEstimatingRecovery(QWidget* parent = nullptr);
    ~PageEstimatingRecovery() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageEstimatingRecovery"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;
    void activate() override;
    void deactivate() override;

    // Every path is, ignoring case, the path of a mounted volume (the home folder's or a
    // removable one); true for no paths.
    static bool areVolumesMounted(const QStringList& paths);
    static bool areVolumesMounted(const QStringList& paths, const OrvVolumeInfoList& volumes);

    // Tests measure with units of their own.
    void setSizeUnitFactory(SizeUnitFactory factory);
    NetSpeedTester* speedTester() const { return m_netSpeedTester; }
    bool isSizeUnitRunning() const { return m_sizeUnitTicket != 0; }
    OrvAnimation* animation() const { return m_wAnimation; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void applyColorScheme();
    void onGetUsedCloudSpaceUnitDone(uint error, QMap<QString, quint64> cloudSpace, int totalFilesCount);
    void onDownloadSpeedCalced(qulonglong bytesPerSec);

private:
    void startGetUsedCloudSpaceUnit();
    void stopEstimate();
    int showErrorMessage();

    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QVBoxLayout* m_vlAnimation = nullptr;
    QLabel* m_lblPleaseWait = nullptr;
    OrvAnimation* m_wAnimation = nullptr;

    // The pool owns and deletes a running unit: it is reached only by its ticket (0: none).
    quint64 m_sizeUnitTicket = 0;
    QMetaObject::Connection m_sizeUnitConnection;
    NetSpeedTester* m_netSpeedTester = nullptr;
    bool m_cloudSpaceReceived = false;
    // Moves on at each activate() and deactivate(): an error dialog answered after its estimate
    // ended does nothing.
    quint64 m_estimateSerial = 0;
    SizeUnitFactory m_sizeUnitFactory;
};
