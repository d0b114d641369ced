#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace platform_linux {

// Watches the mount table and reports removable volumes (mounted under /media, /run/media or
// /mnt) as they come and go. Created by the main window as its child; its signals are forwarded
// to the window's volumeAdded/volumeRemoved.
class RemStorageManager : public QObject
{
    Q_OBJECT
public:
    explicit RemStorageManager(QObject* mainWindow);
    ~RemStorageManager() override;

    // Compares a mount table (mount paths) with the previous one and signals the differences.
    // Called on every change of the system's table; tests feed their own.
    void updateMounts(const QStringList& mountPaths);

    static bool isRemovableMountPath(const QString& path);

signals:
    void volumeAdded(QString drivePath);
    void volumeRemoved(QString drivePath);

private slots:
    void onMountTableChanged();

private:
    static QStringList currentMountPaths();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QSet<QString> m_volumes;
};

} // namespace platform_linux
