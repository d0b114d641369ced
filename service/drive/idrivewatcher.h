#pragma once

#include <QObject>

#include "drive/orvfschange.h"

// What the drive worker asks of a folder watcher: change records for the watched folder.
class IDriveWatcher : public QObject
{
    Q_OBJECT
public:
    enum Error { StartUpFailed = 1 };
    Q_ENUM(Error)

    explicit IDriveWatcher(QObject* parent = nullptr);
    ~IDriveWatcher() override;

signals:
    // The records of one rescanned folder (possibly none).
    void newChanges(OrvFsChangeList changes);
    void error(IDriveWatcher::Error error);

public slots:
    virtual void startUp() {}
    virtual void cleanUp() {}
    virtual void addFolder(const QString& path) { Q_UNUSED(path) }
    virtual void removeFolder(const QString& path) { Q_UNUSED(path) }
};
