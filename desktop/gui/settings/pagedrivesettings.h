#pragma once

#include "gui/views/ipage.h"

class OrvBrowseFolder;
class QGridLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class SettingsFooter;

// Where the synced drive folder lives and what to do when a camera is connected. Display only:
// nothing is read from a store, a choice is not kept and restoring the defaults does nothing.
class PageDriveSettings : public IPage
{
    Q_OBJECT
public:
    explicit PageDriveSettings(QWidget* parent = nullptr);

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    // The texts are fixed.
    void retranslate() override {}

private slots:
    void setCssStyles();

private:
    void setupUi();

    QGridLayout* m_glMain = nullptr;
    QLabel* m_lblLocation = nullptr;
    OrvBrowseFolder* m_wBrowseFolder = nullptr;
    QLabel* m_lblCameraIsConnected = nullptr;
    QVBoxLayout* m_vlRadioBtns = nullptr;
    QRadioButton* m_rbPrompt = nullptr;
    QRadioButton* m_rbImportPhotos = nullptr;
    QRadioButton* m_rbImportPhotosVideos = nullptr;
    QRadioButton* m_rbDoNothing = nullptr;
    SettingsFooter* m_wSettingsFooter = nullptr;
};
