#pragma once

#include <QPointer>

#include <memory>

#include "startup/istartupui.h"

class DlgGeneralError;
class OrvDeskCore;
class OrvSplashScreen;

// The start-up sequence's windows, as the core owns them.
class DeskStartUpUi : public IStartUpUi
{
public:
    explicit DeskStartUpUi(OrvDeskCore* core);
    ~DeskStartUpUi() override;

    void showSplash(const QString& text) override;
    void deleteSplash() override;
    int execErrorDialog() override;
    bool isWizardVisible() const override;
    void showWizardPage(int pageId) override;
    void hideWizard() override;
    void setWizardStartupCompleted(int completed) override;
    void showMainWindow() override;
    void showTrayIcon() override;
    void resetApp() override;
    void closeApp() override;

    OrvSplashScreen* splash() const;

private:
    OrvDeskCore* m_core;
    QPointer<OrvSplashScreen> m_splash;
    QPointer<DlgGeneralError> m_errorDlg;
    // Expires with this object, for code that waited in a dialog's event loop.
    const std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
