#pragma once

#include <QPersistentModelIndex>
#include <QSize>

#include <memory>

#include "gui/orvwidgets/idlgcontent.h"
#include "platform/linux/osthemes.h"
#include "records/fileversionsdata.h"

class FileVersionsDelegate;
class FileVersionsModel;
class OrvButton;
class OrvDlgTitle;
class OrvElidedLabel;
class OrvHeaderView;
class OrvLoadingScreen;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QTableView;
class QVBoxLayout;
class RestoreItemData;

// The content of the file-information dialog: icon, name, creation date, total backup size,
// type and default application of one backed-up file, and the list of its versions. A file
// with several versions has them listed by the service under the "Processing..." overlay.
class DlgFileInfoContent : public IDlgContent
{
    Q_OBJECT
public:
    // Reads the item once; no pointer to it is kept.
    DlgFileInfoContent(const QString& deviceId, RestoreItemData* item, QWidget* parent = nullptr);
    ~DlgFileInfoContent() override;

    void retranslateUi() override;
    // Hands the versions to the model (which owns them from then on) and fits the table.
    void setFileVersions(const FileVersionsDataList& versions);

private slots:
    void applyColorScheme();
    void onGetFileVersionsDone(quint32 error, QPersistentModelIndex index, FileVersionsDataList fileVersions,
                               qulonglong totalSize);
    void onThemeChanged(os_themes::Themes theme);

private:
    struct VersionsMailbox;

    void setupUi();
    void initFileInfo(const QString& deviceId, RestoreItemData* item);
    void requestVersions(const QString& path, const QString& deviceId);
    void showExtensionIcon(const QString& extension);
    void updateFileType(const QString& fileName, const QString& extension);
    void updateOpensWith(const QString& fileName);
    void retranslate();
    void fitTable();

    QString m_fileTypeTemplate;
    QString m_notAvailable;
    QString m_unknownType;
    QString m_notSpecified;
    QSize m_programIconSize;
    QSize m_extensionIconSize;
    OrvHeaderView* m_headerView = nullptr;
    OrvLoadingScreen* m_loadingScreen = nullptr;
    FileVersionsDelegate* m_delegate = nullptr;
    FileVersionsModel* m_model = nullptr;
    // Where the versions unit's answer goes; it outlives this content and drops what comes late.
    std::shared_ptr<VersionsMailbox> m_mailbox;

    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* m_hlTitle = nullptr;
    OrvDlgTitle* m_cdtTitle = nullptr;
    QGridLayout* m_glFileInfo = nullptr;
    QLabel* m_lblExtensionIcon = nullptr;
    OrvElidedLabel* m_lblFileName = nullptr;
    QLabel* m_lblDateCreated = nullptr;
    QLabel* m_lblDateCreatedValue = nullptr;
    QLabel* m_lblTotalBackupSize = nullptr;
    QLabel* m_lblTotalBackupSizeValue = nullptr;
    QLabel* m_lblFileType = nullptr;
    QLabel* m_lblFileTypeValue = nullptr;
    QLabel* m_lblOpensWith = nullptr;
    QHBoxLayout* m_hlOpenWith = nullptr;
    QLabel* m_lblProgramIcon = nullptr;
    QLabel* m_lblOpensWithValue = nullptr;
    QSpacerItem* m_vsInfoGap = nullptr;
    QTableView* m_tvFileVersions = nullptr;
    QSpacerItem* m_vsButtonGap = nullptr;
    OrvButton* m_btnClose = nullptr;
};
