#pragma once

#include <QPointer>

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
};
