#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Offers to import a connected camera's photos and videos: a picture, a headline, two check
// boxes and the buttons "Never for this device", "Cancel" and "Start Import".
class DlgAutoImportContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgAutoImportContent(QWidget* parent = nullptr);

    void retranslateUi() override;

private slots:
    void applyColorScheme();
    void onImportOptionToggled(int id, bool checked);
    void onBtnNeverClicked();

private:
    QButtonGroup* m_importOptions = nullptr;
    QVBoxLayout* m_vlContent = nullptr;
    QLabel* m_lblHeaderPicture = nullptr;
    QLabel* m_lblHeader = nullptr;
    QLabel* m_lblSubHeader = nullptr;
    QGridLayout* m_glCheckboxes = nullptr;
    QCheckBox* m_chbImportPhotos = nullptr;
    QCheckBox* m_chbImportVideos = nullptr;
    QHBoxLayout* m_hlActionButtons = nullptr;
    OrvButton* m_btnNever = nullptr;
    OrvButton* m_btnCancel = nullptr;
    OrvButton* m_btnStartImport = nullptr;
};
