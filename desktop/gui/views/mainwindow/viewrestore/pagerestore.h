#pragma once

#include <QList>
#include <QString>

#include "gui/views/ipage.h"

class RestoreItemData;
class RestoreModel;
class SelectedFilesRestoreModel;

// The "My Backups" page: one device of the account, one of its snapshots, and the files and
// folders of that snapshot chosen for restore or deletion.
class PageRestore : public IPage
{
    Q_OBJECT
public:
    explicit PageRestore(QWidget* parent = nullptr);
    ~PageRestore() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    void activate() override;
    void deactivate() override;
    void resetOnLogout() override;

    const QString& deviceId() const { return m_deviceId; }
    // Seconds since 1970 of the snapshot shown; 0 = the latest.
    uint snapshotDate() const { return m_snapshotDate; }
    uint latestSnapshotDate() const { return m_latestSnapshotDate; }
    // Connected to the account's device list.
    bool isActive() const { return m_isActive; }

    // Clones of the listed selected items, owned by the caller.
    QList<RestoreItemData*> getSelectedItems() const;

public slots:
    // Asks the account for its devices again (after a delete); the answer rebuilds the selector.
    void updateUserDevicesList();

private:
    RestoreModel* m_restoreModel = nullptr;
    SelectedFilesRestoreModel* m_selectedFilesModel = nullptr;
    QString m_deviceId;
    uint m_snapshotDate = 0;
    uint m_latestSnapshotDate = 0;
    bool m_isActive = false;
};
