#pragma once

#include <QVariant>

#include "gui/orvwidgets/idlgcontent.h"
#include "platform/linux/osthemes.h"
#include "records/fileversionstreedata.h"

class FileVersionsTreeView;
class OrvButton;
class OrvDlgTitle;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The files to delete for good as a versions tree, the total size of what stays checked,
// "Do Not Delete" (the default button, rejects) and "Yes, Delete Selected" (accepts, enabled
// while something is checked, never taken by Return).
class DlgDeleteMultipleFilesContent : public IDlgContent
{
    Q_OBJECT
public:
    DlgDeleteMultipleFilesContent(const FileVersionsTreeDataList& files, const QString& deviceId,
                                  QWidget* parent = nullptr);

    quint64 getTotalSize() const { return m_totalSize; }
    uint getSelVersionsCount() const { return m_selVersionsCount; }
    Q_INVOKABLE QVariant getTotalSizeVar() const { return QVariant::fromValue(qulonglong(m_totalSize)); }

    FileVersionsTreeView* treeView() const { return m_tvFileVersions; }
    OrvDlgTitle* titleRow() const { return m_wTitle; }

public slots:
    void onFileSelectionChanged(qulonglong totalSize, uint selVersionsCount);
    void applyColorScheme();
    void onBtnDontDeleteClicked();
    void onBtnDeleteSelectedClicked();
    void onThemeChanged(os_themes::Themes theme);
    void retranslateUi() override;

private:
    void setDesignerTexts();
    void setCodeTexts();

    quint64 m_totalSize = 0;
    uint m_selVersionsCount = 0;

    QVBoxLayout* m_vlContent = nullptr;
    QVBoxLayout* m_vlTitle = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    QLabel* m_lblDescription = nullptr;
    FileVersionsTreeView* m_tvFileVersions = nullptr;
    QHBoxLayout* m_hlOptions = nullptr;
    QLabel* m_lblTotalSize = nullptr;
    QLabel* m_lblTotalSizeValue = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnDontDelete = nullptr;
    OrvButton* m_btnDeleteSelected = nullptr;
};
