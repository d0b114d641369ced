#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

// A read-only path field with a "..." button beside it that asks the user for a folder.
class OrvBrowseFolder : public QWidget
{
    Q_OBJECT
public:
    // (parent, caption, start folder) -> the chosen folder, empty when cancelled.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit OrvBrowseFolder(QWidget* parent = nullptr);

    // Shown with the platform's separators.
    void setPath(const QString& path);
    QString path() const;
    // The category of the button's usage event; owners pass their own.
    void setTrackingName(const QString& name) { m_trackingName = name; }
    // Replaces the system's folder chooser; an empty function restores it.
    void setFolderChooser(FolderChooser chooser);
    QString dialogTitle() const { return m_dialogTitle; }

private slots:
    void onBtnSelectPathClicked();
    void applyColorScheme();

protected:
    void changeEvent(QEvent* event) override;

private:
    QHBoxLayout* m_hlContent = nullptr;
    QLineEdit* m_lePath = nullptr;
    QPushButton* m_btnSelectPath = nullptr;
    QString m_dialogTitle;
    QString m_trackingName;
    FolderChooser m_chooser;
};
