#pragma once

#include "gui/orvwidgets/idlgcontent.h"
#include "platform/linux/osthemes.h"

class FileVersionsTreeData;
class OrvButton;
class OrvDlgTitle;
class OrvElidedLabel;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

// The question of the delete-file dialog: the file's icon, name, size and version count under a
// warning that the deletion cannot be undone, with "Do Not Delete" and "Yes, Delete File".
class DlgDeleteFileContent : public IDlgContent
{
    Q_OBJECT
public:
    static constexpr const char* TRACKING_CATEGORY = "DlgDeleteFileContent";

    // Reads the entry's path and marked size; no pointer to it is kept.
    DlgDeleteFileContent(FileVersionsTreeData* item, QWidget* parent = nullptr);

    void retranslateUi() override;

private slots:
    void applyColorScheme();
    void onBtnDontDeleteClicked();
    void onBtnDeleteFileClicked();
    void onThemeChanged(os_themes::Themes theme);

private:
    void setupUi();
    void setFileData(const QString& fileName, qint64 size);
    void showFileIcon(const QString& fileName);
    void retranslate();

    QGridLayout* m_glDlgDeleteFileContent = nullptr;
    OrvDlgTitle* m_cdtTitle = nullptr;
    QSpacerItem* m_vsTitleGap = nullptr;
    QGridLayout* m_glFile = nullptr;
    QLabel* m_lblFileIcon = nullptr;
    QSpacerItem* m_hsIconGap = nullptr;
    OrvElidedLabel* m_lblFileName = nullptr;
    QSpacerItem* m_vsNameGap = nullptr;
    QLabel* m_lblFileSize = nullptr;
    QSpacerItem* m_hsSizeGap = nullptr;
    QLabel* m_lblFileSizeEdit = nullptr;
    QLabel* m_lblFileVersions = nullptr;
    QLabel* m_lblFileVersionEdit = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnKeepFile = nullptr;
    QSpacerItem* m_hsButtonGap = nullptr;
    OrvButton* m_btnDeleteFile = nullptr;
};
