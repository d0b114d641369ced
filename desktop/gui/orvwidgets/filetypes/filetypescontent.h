#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class FileTypesDelegate;
class FileTypesModel;
class QListView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

// The panel of the file-types pop-up: the categories and types with check boxes, an area that
// opens to take extensions typed by the user, and a done button. Starts collapsed.
class FileTypesContent : public QWidget
{
    Q_OBJECT
public:
    // The model is not owned.
    FileTypesContent(FileTypesModel* model, QWidget* parent = nullptr);
    ~FileTypesContent() override;

    // Closes the add area and clears its text; nothing when it is closed.
    void collapse();
    void expand();
    bool isExpanded() const { return m_expanded; }
    void retranslate();
    void applyColorScheme();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Category of the panel's usage events; the drop-down button sets it.
    QString m_trackingName;

signals:
    void btnDoneClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onBtnExpandClicked(bool toggled);
    void onBtnAddClicked();
    void onBtnDoneClicked();

private:
    void addExtensions();
    void logEvent(const QString& label) const;

    FileTypesModel* m_model = nullptr;
    FileTypesDelegate* m_delegate = nullptr;
    QPixmap m_expandPixmap;
    QPixmap m_collapsePixmap;
    int m_addAreaHeight = 0;
    bool m_expanded = false;

    QVBoxLayout* m_verticalLayout = nullptr;
    QListView* m_lvExtsList = nullptr;
    QHBoxLayout* m_hlBtnDone = nullptr;
    QPushButton* m_btnDone = nullptr;
    QPushButton* m_btnExpand = nullptr;
    QWidget* m_wAddExtensions = nullptr;
    QLabel* m_lblFileExts = nullptr;
    QPlainTextEdit* m_pteNewExts = nullptr;
    QPushButton* m_btnAdd = nullptr;
};
