#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include "records/fileversionsdata.h"

class DlgPreviousVersions;
class FileVersionsListDelegate;
class FileVersionsListModel;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;
class RestoreItemData;

// Narrow pop-up of the restore browser listing a file's newest versions by date. Clicking one
// makes it the tree item's current version; "View All" opens the full list when there are more.
//
// The pop-up owns the version records it is given, from setVersions on. It frees them when it
// hides while its versions dialog is not up, when it gets a new list and when it goes. The
// dialog only ever holds copies, so nothing it keeps can be freed twice.
class TooltipFileVersions : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipFileVersions(QWidget* parent = nullptr);
    ~TooltipFileVersions() override;

    // Versions newest first; the item is not owned and must outlive the list.
    void setVersions(const FileVersionsDataList& versions, RestoreItemData* item);

    int currentIndex() const { return m_currentIndex; }
    const FileVersionsDataList& versions() const { return m_versions; }
    QListView* versionsView() const { return m_lvVersions; }
    FileVersionsListModel* versionsModel() const { return m_model; }
    FileVersionsListDelegate* versionsDelegate() const { return m_delegate; }
    DlgPreviousVersions* versionsDialog() const;
    QLabel* separatorLabel() const { return m_lblSeparator; }
    QWidget* currentVersionStrip() const { return m_wCurrentVersion; }
    QLabel* currentVersionLabel() const { return m_lblCurrentVersionDate; }
    QPushButton* viewAllButton() const { return m_btnViewAll; }

signals:
    void currentVersionChanged();

private slots:
    void applyColorScheme();
    void onBtnViewAllClicked();
    void onVersionClicked(const QModelIndex& index);

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslate();
    // Version `position` of that list and every older one become the item's; out of range or
    // already current changes nothing.
    void chooseVersion(const FileVersionsDataList& versions, int position);
    // Frees the records and empties the list and the rows.
    void releaseVersions();

    int m_currentIndex = -1;
    RestoreItemData* m_item = nullptr;
    FileVersionsDataList m_versions;
    // Counts lists given, so a choice made in the dialog is dropped when a new list came meanwhile.
    quint64 m_listSerial = 0;
    FileVersionsListModel* m_model = nullptr;
    FileVersionsListDelegate* m_delegate = nullptr;
    // Parented to the main window, which may delete it first.
    QPointer<DlgPreviousVersions> m_dlgVersions;

    QVBoxLayout* m_vlMain = nullptr;
    QListView* m_lvVersions = nullptr;
    QLabel* m_lblSeparator = nullptr;
    QWidget* m_wCurrentVersion = nullptr;
    QHBoxLayout* m_hlCurrentVersion = nullptr;
    QLabel* m_lblCurrentVersionIcon = nullptr;
    QLabel* m_lblCurrentVersionDate = nullptr;
    QPushButton* m_btnViewAll = nullptr;
};
