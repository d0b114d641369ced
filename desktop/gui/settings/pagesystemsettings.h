#pragma once

#include <QPixmap>
#include <QTimer>

#include "gui/settings/igeneralsettingspage.h"

class InfoIcon;
class OrvAnimatedLabel;
class OrvButton;
class OrvComboBox;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// "System Settings": the interface language, the tray icon's look and the version with the
// manual update check. Every choice acts at once; the page reports nothing to the footer.
class PageSystemSettings : public IGeneralSettingsPage
{
    Q_OBJECT
public:
    static constexpr int NoteTimeoutMs = 10000;

    explicit PageSystemSettings(QWidget* parent = nullptr);
    ~PageSystemSettings() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    // English, the tray's stored look removed (mono again); no footer signal.
    void restoreDefaultSettings() override;

    OrvComboBox* languageBox() const { return m_cbLanguage; }
    OrvComboBox* iconOverlaysBox() const { return m_cbIconOverlays; }
    QRadioButton* coloredButton() const { return m_rbColored; }
    QRadioButton* monoButton() const { return m_rbMono; }
    OrvButton* checkForUpdatesButton() const { return m_btnCheckForUpdates; }
    OrvButton* updateAvailableButton() const { return m_btnUpdateAvailable; }
    OrvButton* stopButton() const { return m_btnStopOrvane; }
    QLabel* loadingIcon() const;
    QLabel* statusIcon() const { return m_lblIcon; }
    QLabel* versionLabel() const { return m_lblOrvaneVersion; }
    InfoIcon* infoIcon() const { return m_wInfoIcon; }
    QLabel* updateNote() const { return m_updateNote; }
    const QTimer& noteTimer() const { return m_tooltipTimer; }
    // The pictures the status icon switches between.
    const QPixmap& warningPicture() const { return m_warningPixmap; }
    const QPixmap& checkPicture() const { return m_checkPixmap; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void applyColorScheme();
    void onBtnCheckForUpdatesClicked();
    void onBtnStopOrvaneClicked();
    void onTrayIconOptionChecked(int id, bool checked);
    void onLangIndexChanged(int idx);
    void onIconOverlaysIndexChanged(int idx);
    void onVersionChecked(bool hasUpdate);
    void onUpdateAvailable(bool available);
    void onBtnUpdateAvailableClicked();

private:
    // Language and tray look from their owners, with notification.
    void refresh();
    void setTranslatedTexts();
    void logEvent(const QString& action) const;

    QLabel* m_updateNote = nullptr;
    QTimer m_tooltipTimer;
    QPixmap m_warningPixmap;
    QPixmap m_checkPixmap;
    QButtonGroup* m_trayLook = nullptr;

    QVBoxLayout* m_vlMain = nullptr;
    QLabel* m_lblSelectLanguage = nullptr;
    OrvComboBox* m_cbLanguage = nullptr;
    QSpacerItem* m_languageSpacer = nullptr;
    QLabel* m_lblIconOverlay = nullptr;
    QHBoxLayout* m_hlIconOverlays = nullptr;
    QCheckBox* m_chbEnableIconOverlay = nullptr;
    OrvComboBox* m_cbIconOverlays = nullptr;
    QLabel* m_lblTrayIcon = nullptr;
    QHBoxLayout* m_hlIconSettings = nullptr;
    QRadioButton* m_rbColored = nullptr;
    QRadioButton* m_rbMono = nullptr;
    QLabel* m_lblCurrentVersion = nullptr;
    QHBoxLayout* m_hlVersion = nullptr;
    OrvAnimatedLabel* m_lblLoadingIcon = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblOrvaneVersion = nullptr;
    OrvButton* m_btnCheckForUpdates = nullptr;
    OrvButton* m_btnUpdateAvailable = nullptr;
    InfoIcon* m_wInfoIcon = nullptr;
    QLabel* m_lblStopOrvActivities = nullptr;
    QHBoxLayout* m_hlStopOrvane = nullptr;
    OrvButton* m_btnStopOrvane = nullptr;
};
