#pragma once

#include "gui/wizards/wizardcontainer.h"

class InfoContainer;

// The first-run wizard: sign in or create the account, name this computer, the first backup.
// Escape does not dismiss it; closing it before the computer is named quits the application.
// When it hides while the application is not closing, the main window and the tray icon come
// up. A floating side panel can be docked to its right edge.
class WizardInitial : public WizardContainer
{
    Q_OBJECT
public:
    explicit WizardInitial(QWidget* parent = nullptr);
    ~WizardInitial() override;

    // The side panel, then the view (once every other manager and window exists).
    void initialize() override;
    void updateTitle(int pageId) override;

    // Hides without bringing up the main window (the core's signed-out and offline paths).
    void hideQuietly();

    // The checked size of the view's scan results as text (empty without results), and their
    // checked file count (0 without).
    Q_INVOKABLE QString getUsedSpace() const;
    Q_INVOKABLE int getNumberOfSelectedFiles() const;

    // Null until initialize().
    InfoContainer* infoContainer() const { return m_infoContainer; }

    // 1 once the start-up sequence has finished; while 0 the main window comes up with its
    // default geometry.
    int m_startupDone = 0;

signals:
    void infoContainerHidden();

public slots:
    void showInfoContainer();
    void hideInfoContainer();

protected:
    QString trackingName() const override { return QStringLiteral("WizardInitial"); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dockInfoContainer();

    InfoContainer* m_infoContainer = nullptr;
    int m_infoShadowMargin = 0;
    bool m_quietHide = false;
};
