#pragma once

#include "gui/wizards/wizardcontainer.h"

// The first-run wizard: sign in or create the account, name this computer. When it hides
// while the application is not closing, the main window and the tray icon come up.
class WizardInitial : public WizardContainer
{
    Q_OBJECT
public:
    explicit WizardInitial(QWidget* parent = nullptr);

    // Hides without bringing up the main window (the core's signed-out and offline paths).
    void hideQuietly();

    // 1 once the start-up sequence has finished; while 0 the main window comes up with its
    // default geometry.
    int m_startupCompleted = 0;

protected:
    QString trackingName() const override { return QStringLiteral("WizardInitial"); }
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_quietHide = false;
};
