#pragma once

#include <QPointer>

#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/views/ipage.h"
#include "orvjobs/orvbackupjob.h"

class BackupPageStatesWidget;
class OrvButton;
class OrvButtonWidget;
class OrvLoadingScreen;
class QHBoxLayout;
class QVBoxLayout;

// The one page of "New Backup": the header states, the backup browser and "Start Backup", which
// hands the selection to the job manager as a new backup job. While that job indexes, "Indexing
// Files..." covers the browser with the path being enumerated and a "Cancel" link. The browser's
// sources are the mounted volumes, built once the exclusions are loaded and kept in step with
// mounts, unmounts and exclusion changes. GUI thread only.
class PageBackup : public IPage
{
    Q_OBJECT
public:
    using VolumeSource = BackupSplitterWithHeader::VolumeSource;

    struct Ui
    {
        QVBoxLayout* m_vlPageContent = nullptr;
        BackupPageStatesWidget* m_wStatesWidget = nullptr;
        QWidget* m_wContent = nullptr;
        QVBoxLayout* m_vlContent = nullptr;
        BackupSplitterWithHeader* m_wBackupSplitterWithHeader = nullptr;
        QWidget* m_wBottom = nullptr;
        QHBoxLayout* m_hlBottom = nullptr;
        OrvButton* m_btnStartBackup = nullptr;
    };

    explicit PageBackup(QWidget* parent = nullptr);
    // The browser goes before the root it borrows items from; the job is left to its manager.
    ~PageBackup() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    // Ends the browser's long loops, empties it and drops the root.
    void resetOnLogout() override;
    void initOnLogin() override;

    // Mounted volumes for the root and the browser; DeviceInfo's list unless replaced.
    void setVolumeSource(VolumeSource source);

    const Ui& ui() const { return m_ui; }
    OrvLoadingScreen* processingScreen() const { return m_processingScreen; }
    OrvLoadingScreen* indexingScreen() const { return m_indexingScreen; }
    OrvButtonWidget* abortIndexingButton() const { return m_btnAbortIndexing; }
    // Null before the exclusions are loaded and after sign-out.
    OrvFsItem* rootItem() const { return m_rootItem; }
    // The job last started here, until it is indexed, cancelled or deleted by its manager.
    OrvBackupJob* backupJob() const { return m_backupJob; }

private slots:
    void onBtnStartBackupClicked();
    void setCssStyles();
    void onBackupJobIndexed();
    void onBackupJobEnumerationProgress(QString absFileName);
    void onBtnAbortIndexingClicked();
    void onSelectedFilesEmpty(bool isEmpty);
    void onCurrentStateChanged(int stateId);
    void onExcludeItemsLoaded();
    void onPathAdded(QString path);
    void onPathRemoved(QString path);

private:
    void setupUi();

    Ui m_ui;
    OrvFsItem* m_rootItem = nullptr;
    OrvLoadingScreen* m_processingScreen = nullptr;
    OrvLoadingScreen* m_indexingScreen = nullptr;
    OrvButtonWidget* m_btnAbortIndexing = nullptr;
    // The manager owns the job and may delete it (cancel, queue removal, sign-out) before it
    // reports that it is indexed: the guard turns null then.
    QPointer<OrvBackupJob> m_backupJob;
    VolumeSource m_volumeSource;
};
