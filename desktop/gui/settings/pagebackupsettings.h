/*
 * Declares a form that owns its widgets through Qt's parent links but borrows the managers that
 * hold the data. Its slots fall into two groups: those connected for the page's whole life, and
 * the check box and combo box handlers that connectHandlers and disconnectHandlers switch on and
 * off around loading and logout. Code that sets a control while the second group is on also stores
 * the value.
 */
#pragma once

#include <QStringList>

#include "gui/settings/folderchooser.h"
#include "gui/views/ipage.h"

class ExcludeItemsManager;
class InfoIcon;
class OrvComboBox;
class OrvExtTextEdit;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QStringListModel;
class QVBoxLayout;
class SettingsFooter;

// The settings window's backup page: the file types, folders and small or large file sizes that
// backups leave out, edited through the core's exclusions manager, which stores them. The form's
// hourly-backup row is built but never shown, and nothing acts on its two keys.
class PageBackupSettings : public IPage
{
    Q_OBJECT
public:
    // The core instance must exist before the page is created. The exclude-items manager is taken
    // from it once, so one that appears later is not picked up.
    explicit PageBackupSettings(QWidget* parent = nullptr);
    ~PageBackupSettings() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    void resetOnLogout() override;

    // Null brings the system dialog back.
    void setFolderChooser(FolderChooser chooser);

    // These accessors return widgets the page keeps owning. They are set once the constructor has
    // run and must not be deleted or used after the page is gone.
    OrvExtTextEdit* fileTypesEdit() const { return m_teFileTypes; }
    QListView* pathsView() const { return m_lvPaths; }
    QPushButton* plusButton() const { return m_btnPlus; }
    QPushButton* minusButton() const { return m_btnMinus; }
    QCheckBox* smallerThanBox() const { return m_chbSmallerThan; }
    QCheckBox* largerThanBox() const { return m_chbLargerThan; }
    // Available although the constructor hides it, as is the combo box that belongs to it.
    QCheckBox* hourlyBox() const { return m_chbBackupFiles; }
    OrvComboBox* smallerThanCombo() const { return m_cbSmallerThan; }
    OrvComboBox* largerThanCombo() const { return m_cbLargerThan; }
    OrvComboBox* hoursCombo() const { return m_cbHours; }
    InfoIcon* pathsInfoIcon() const { return m_wDontBackupFilePathsIcon; }
    QLabel* pathsTooltip() const { return m_lblPathsTooltip; }
    SettingsFooter* footer() const { return m_wSettingsFooter; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onBtnMinusClicked();
    void onBtnPlusClicked();
    void onHourlyBackupCheckboxToggled(bool checked);
    void onSmallerThanCheckboxToggled(bool checked);
    void onLargerThanCheckboxToggled(bool checked);
    void onExtensionListChanged();
    void onExcludePathsChanged(QStringList excludePaths);
    void onHoursComboBoxIndexChanged();
    void onSmallerThanComboBoxIndexChanged();
    void onLargerThanComboBoxIndexChanged();
    void onExcludeItemsLoaded();
    void applyColorScheme();
    void loadBackupSettings();
    void resetBackupSettings();

private:
    // Meant to run once, from the constructor: a second call would create another set of widgets
    // and overwrite the pointers to the first.
    void buildForm();
    void retranslateUi();
    void setTranslatedTexts();
    // Refills the three boxes; the entries current before stay current, without a signal.
    void fillComboBoxes();
    void connectHandlers();
    void disconnectHandlers();
    void logEvent(const QString& action) const;

    // The 18 is a base value that the constructor replaces with its scaled size, in pixels.
    int m_lineHeight = 18;
    // A display copy of the manager's paths; changing it directly would store nothing.
    QStringListModel* m_pathsModel = nullptr;
    QString m_strSelectDirectory;
    QLabel* m_lblPathsTooltip = nullptr;
    // Not owned and possibly null, so the handlers a user can trigger test it first.
    ExcludeItemsManager* m_excludeItems = nullptr;
    // Called with the parent widget, the title and the starting folder; returns an empty string
    // when nothing was chosen.
    FolderChooser m_chooser;

    QGridLayout* m_glMain = nullptr;
    QLabel* m_lblHourlyBackup = nullptr;
    QHBoxLayout* m_hlHourlyBackup = nullptr;
    QCheckBox* m_chbBackupFiles = nullptr;
    OrvComboBox* m_cbHours = nullptr;
    QLabel* m_lblDontBackupFileTypes = nullptr;
    OrvExtTextEdit* m_teFileTypes = nullptr;
    QHBoxLayout* m_hlDontBackupFilePaths = nullptr;
    QVBoxLayout* m_vlDontBackupFilePaths = nullptr;
    InfoIcon* m_wDontBackupFilePathsIcon = nullptr;
    QLabel* m_lblDontBackupFilePaths = nullptr;
    QVBoxLayout* m_vlFilePaths = nullptr;
    QListView* m_lvPaths = nullptr;
    QWidget* m_wPlusMinus = nullptr;
    QPushButton* m_btnPlus = nullptr;
    QPushButton* m_btnMinus = nullptr;
    QVBoxLayout* m_vlDontBackupFileSizes = nullptr;
    QLabel* m_lblDontBackupFileSizes = nullptr;
    QLabel* m_lblLeaveUnchecked = nullptr;
    QGridLayout* m_glFileSizes = nullptr;
    QCheckBox* m_chbSmallerThan = nullptr;
    OrvComboBox* m_cbSmallerThan = nullptr;
    QCheckBox* m_chbLargerThan = nullptr;
    OrvComboBox* m_cbLargerThan = nullptr;
    SettingsFooter* m_wSettingsFooter = nullptr;
};
