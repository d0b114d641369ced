#pragma once

#include <QButtonGroup>

#include "gui/settings/folderchooser.h"
#include "gui/views/ipage.h"
#include "settings/restorelocations.h"

class InfoIcon;
class OrvComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;
class SettingsFooter;

// The settings window's restore page: the default restore location ("Original Location", the
// default restore folder, folders added with "...") and what a restore does with a file that
// already exists. Every change is stored at once in group Restore; the restore flow and the
// restore page read the same keys.
class PageRestoreSettings : public IPage
{
    Q_OBJECT
public:
    // Ids of the existing-file choice, as stored in CheckedRadioButtonId.
    enum FileExistsOption { AlwaysPrompt = 0, AlwaysKeepNewFile = 1, DontReplace = 2, AlwaysReplace = 3 };

    explicit PageRestoreSettings(QWidget* parent = nullptr);
    ~PageRestoreSettings() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    void resetOnLogout() override;

    // Null brings the system dialog back.
    void setFolderChooser(FolderChooser chooser);

    OrvComboBox* locationBox() const { return m_cbSelectLocation; }
    QPushButton* selectPathButton() const { return m_btnSelectPath; }
    QRadioButton* optionButton(int id) const;
    int checkedOption() const { return m_fileExistsGroup.checkedId(); }
    SettingsFooter* footer() const { return m_wFooter; }
    InfoIcon* keepNewerInfoIcon() const { return m_wInfoAlwaysKeepNewFileIcon; }
    InfoIcon* replaceInfoIcon() const { return m_wInfoAlwaysReplace; }
    QLabel* keepNewerExplanation() const { return m_lblKeepNewerTip; }
    QLabel* replaceExplanation() const { return m_lblReplaceTip; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onBtnSelectPathClicked();
    void onLocationIndexChanged(int index);
    void onRestoreDefaultSettings();
    void onFileExistOptionToggled(int id, bool checked);
    bool addLocation(const QString& text);
    void applyColorScheme();
    void loadFileExistsOptionsSettings();
    void updateLocationsFromSettings();

private:
    void buildForm();
    void retranslateUi();
    void setTranslatedTexts();
    // "Original Location" and the folders of the store's list, none current.
    void fillLocations(const QStringList& folders);
    void logEvent(const QString& action) const;

    RestoreLocations m_locations;
    FolderChooser m_chooser;
    int m_lineHeight = 18;
    QButtonGroup m_fileExistsGroup;
    QString m_strOriginalLocation;
    QString m_strSelectFolder;
    QLabel* m_lblKeepNewerTip = nullptr;
    QLabel* m_lblReplaceTip = nullptr;

    QGridLayout* m_glMain = nullptr;
    QLabel* m_lblDefaultRestoreLocation = nullptr;
    QSpacerItem* m_locationSpacer = nullptr;
    OrvComboBox* m_cbSelectLocation = nullptr;
    QPushButton* m_btnSelectPath = nullptr;
    QLabel* m_lblWhenRestoreFileExists = nullptr;
    QVBoxLayout* m_vlRadioBtns = nullptr;
    QRadioButton* m_rbAlwaysPrompt = nullptr;
    QHBoxLayout* m_hlAlwaysKeepNewFile = nullptr;
    QRadioButton* m_rbAlwaysKeepNewFile = nullptr;
    InfoIcon* m_wInfoAlwaysKeepNewFileIcon = nullptr;
    QRadioButton* m_rbDontReplace = nullptr;
    QHBoxLayout* m_hlAlwaysReplace = nullptr;
    QRadioButton* m_rbAlwaysReplace = nullptr;
    InfoIcon* m_wInfoAlwaysReplace = nullptr;
    SettingsFooter* m_wFooter = nullptr;
};
