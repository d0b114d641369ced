#pragma once

#include <QMetaObject>
#include <functional>

#include "gui/orvwidgets/idlgcontent.h"

class OrvButton;
class OrvDlgTitle;
class OrvLineEdit;
class PreserveFileStructWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The restore folder and the folder-structure choice. "Done" accepts only a folder that exists
// (named by an absolute path); otherwise a warning shows until the next keystroke. Every
// showing starts with an empty field and the check box from the user's setting; the accepted
// location stays until the next successful "Done".
class DlgRestoreLocationContent : public IDlgContent
{
    Q_OBJECT
public:
    // Asks for a folder (parent, caption, start folder); empty when the user cancelled.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit DlgRestoreLocationContent(QWidget* parent = nullptr);

    const QString& getRestoreLocation() const { return m_restoreLocation; }
    bool isPreserveFileStructure() const;
    bool isValidLocation() const;
    void showErrorWarnings();
    bool isErrorShown() const { return m_errorShown; }
    // The system's folder chooser unless replaced.
    void setFolderChooser(const FolderChooser& chooser) { m_folderChooser = chooser; }

    void retranslateUi() override;

    OrvLineEdit* locationEdit() const { return m_leRestoreLocation; }
    QLabel* warningLabel() const { return m_lblWarning; }
    OrvButton* browseButton() const { return m_btnBrowse; }
    OrvButton* doneButton() const { return m_btnDone; }
    OrvButton* cancelButton() const { return m_btnCancel; }
    PreserveFileStructWidget* preserveFileStructWidget() const { return m_wPreserveFileStruct; }
    OrvDlgTitle* titleWidget() const { return m_wTitle; }

public slots:
    void applyColorScheme();
    void onBtnBrowseClicked();
    void onBtnDoneClicked();
    void hideErrorWarnings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_restoreLocation;
    QString m_browseCaption;
    FolderChooser m_folderChooser;
    bool m_errorShown = false;
    QMetaObject::Connection m_textChangedConnection;

    QVBoxLayout* m_verticalLayout = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    QLabel* m_lblDescription = nullptr;
    QHBoxLayout* m_hlLineEdit = nullptr;
    OrvLineEdit* m_leRestoreLocation = nullptr;
    OrvButton* m_btnBrowse = nullptr;
    QLabel* m_lblWarning = nullptr;
    PreserveFileStructWidget* m_wPreserveFileStruct = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnCancel = nullptr;
    OrvButton* m_btnDone = nullptr;
};
