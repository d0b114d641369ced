#pragma once

#include <QFrame>
#include <QSet>

#include "filesystem/orvfsitem.h"

class BackupSplitterWithHeader;
class OrvSizeGrip;
class QLabel;
class QVBoxLayout;

// The setup wizard's panel for what the first backup takes beyond the scanned categories: a
// title above the backup browser with header (mode 1) over the scan's tree. It passes the
// browser's selection signals on, turns its file-type operations into the loading screen, and
// adds removable volumes as sources while a tree is shown. The tree belongs to the scan results.
class AddMoreFilesWidget : public QFrame
{
    Q_OBJECT
public:
    explicit AddMoreFilesWidget(QWidget* parent = nullptr);
    ~AddMoreFilesWidget() override;

    QSize sizeHint() const override { return minimumSizeHint(); }

    // A null root is ignored.
    void setRootItem(OrvFsItem* root);
    void setSelectedItems(const QSet<OrvFsItem*>& items);
    void updateViews();
    // After it no root is kept: volume events are ignored until the next setRootItem().
    void reset();

    OrvFsItem* rootItem() const { return m_rootItem; }
    BackupSplitterWithHeader* browser() const { return m_ui.m_wBackupSplitterWithHeader; }
    OrvSizeGrip* sizeGrip() const { return m_sizeGrip; }

    // Read by the wizard page before it hides its own loading screen.
    bool m_fileTypesOperationRunning = false;

signals:
    void itemSelectionChanged(OrvFsItem* item);
    void itemsSelectionChanged(OrvFsItemList items);
    void loadingScreenNeeded();
    void loadingScreenNotNeeded();
    void itemsChanged(uchar change, OrvFsItemList items, int remainingItems);

public slots:
    void applyColorScheme();
    void onFileTypesOperationStarted();
    void onFileTypesOperationFinished();
    void onFlashDriveAdded(QString flashDrivePath);
    void onFlashDriveRemoved(QString flashDrivePath);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Ui
    {
        QVBoxLayout* m_vlContent = nullptr;
        QLabel* m_lblTitle = nullptr;
        BackupSplitterWithHeader* m_wBackupSplitterWithHeader = nullptr;
    };

    void setupUi();
    void retranslateUi();

    Ui m_ui;
    OrvFsItem* m_rootItem = nullptr;
    OrvSizeGrip* m_sizeGrip = nullptr;
};
