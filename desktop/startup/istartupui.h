#pragma once

#include <QString>

// The windows the start-up sequence drives: splash screen, error box, setup wizard, main window
// and tray. The desktop core implements it with the real windows; tests script their own.
class IStartUpUi
{
public:
    // Results of the error box.
    enum ErrorChoice { Close = 0, Retry = 1 };

    virtual ~IStartUpUi() = default;

    // Creates the splash screen when there is none, sets its text and shows it.
    virtual void showSplash(const QString& text) = 0;
    virtual void deleteSplash() = 0;
    // Modal "Error" box: Retry / Close; any other value when it was closed otherwise.
    virtual int execErrorDialog() = 0;

    virtual bool isWizardVisible() const = 0;
    // A PageId of the setup wizard.
    virtual void showWizardPage(int pageId) = 0;
    virtual void hideWizard() = 0;
    virtual void setWizardStartupCompleted(int completed) = 0;

    virtual void showMainWindow() = 0;
    virtual void showTrayIcon() = 0;

    // Signed-out state of the whole GUI.
    virtual void resetApp() = 0;
    virtual void closeApp() = 0;
};
