#pragma once

#include "gui/orvwidgets/idlgcontent.h"
#include "records/fileversionsdata.h"

class OrvButton;
class OrvDlgTitle;
class OrvHeaderView;
class PreviousVersionsDelegate;
class PreviousVersionsModel;
class QLabel;
class QTreeView;
class QVBoxLayout;

// The versions of one file with one of them selected, and the accept button. Two wordings:
// the file versions the restore browser shows (false) and the previous versions (true).
class DlgPreviousVersionsContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgPreviousVersionsContent(bool previousVersions, QWidget* parent = nullptr);
    ~DlgPreviousVersionsContent() override;

    // Shown as written, never as markup.
    void setFileName(const QString& fileName);
    QString fileName() const { return m_fileName; }
    // The model owns the records from now on; records of the previous list that are not in
    // this one are deleted.
    void setVersions(const FileVersionsDataList& versions, int selectedIndex);
    FileVersionsData* getSelectedVersion() const;

    OrvDlgTitle* titleRow() const { return m_wTitle; }
    QLabel* subtitleLabel() const { return m_lblSubtitle; }
    QTreeView* versionsView() const { return m_tvVersions; }
    PreviousVersionsModel* versionsModel() const { return m_model; }
    OrvButton* acceptButton() const { return m_btnAccept; }

public slots:
    void applyColorScheme();
    void onBtnAcceptClicked();
    void retranslateUi() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTexts();

    QString m_fileName;
    bool m_previousVersions = false;
    OrvHeaderView* m_header = nullptr;
    PreviousVersionsDelegate* m_delegate = nullptr;
    PreviousVersionsModel* m_model = nullptr;

    QVBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_titleLayout = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QTreeView* m_tvVersions = nullptr;
    OrvButton* m_btnAccept = nullptr;
};
