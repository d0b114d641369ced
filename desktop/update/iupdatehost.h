#pragma once

#include <QString>
#include <QUrl>

class QObject;
class QWidget;

// What the update manager needs from the rest of the desktop application: the job queue, the
// windows and the update dialogs. The core wires the real one; tests script their own.
class IUpdateHost
{
public:
    virtual ~IUpdateHost() = default;

    // Job queue: hold it for an update (answered by readyToUpdate(bool)), and release it.
    virtual void requestReadyToUpdate() = 0;
    virtual void resumeJobs() = 0;

    // Modal offer of the version with its change log; true for "Update Now".
    virtual bool execUpdateOffer(QWidget* parent, const QString& version, const QString& changeLog) = 0;
    // Modal "Update Error" box; true for "Try Again".
    virtual bool execUpdateError() = 0;
    // Opens the download window for url into filePath. Its accepted() and rejected() must reach
    // the receiver's slots acceptedSlot and rejectedSlot (SLOT() strings).
    virtual void showDownload(const QUrl& url, const QString& filePath, QObject* receiver,
                              const char* acceptedSlot, const char* rejectedSlot) = 0;

    // Every top-level window and the tray icon away, and back (main window and tray).
    virtual void hideWindows() = 0;
    virtual void showWindows() = 0;
    virtual QWidget* mainWindow() const = 0;

    virtual void closeApp() = 0;
};
