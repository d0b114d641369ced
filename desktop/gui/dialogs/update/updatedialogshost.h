#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "update/iupdatehost.h"

// The update manager's host with the real dialogs; the job queue, the tray and closing the
// application are reached through the hooks the core gives it.
class UpdateDialogsHost : public IUpdateHost
{
public:
    struct Hooks
    {
        std::function<void()> requestReadyToUpdate;
        std::function<void()> resumeJobs;
        std::function<void()> closeApp;
        std::function<void()> showWindows; // main window and tray icon back; default: main window shown
        std::function<void()> hideTray;
    };

    explicit UpdateDialogsHost(Hooks hooks, QWidget* mainWindow = nullptr);

    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    void requestReadyToUpdate() override;
    void resumeJobs() override;
    bool execUpdateOffer(QWidget* parent, const QString& version, const QString& changeLog) override;
    bool execUpdateError() override;
    void showDownload(const QUrl& url, const QString& filePath, QObject* receiver, const char* acceptedSlot,
                      const char* rejectedSlot) override;
    void hideWindows() override;
    void showWindows() override;
    QWidget* mainWindow() const override { return m_mainWindow; }
    void closeApp() override;

private:
    Hooks m_hooks;
    QPointer<QWidget> m_mainWindow;
};
