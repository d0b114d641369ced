#pragma once

#include <QMainWindow>
#include <QString>

// Base of the main window. The volume signals are raised by the platform's removable-storage
// watcher with the mount path of the volume.
class IMainWindowBase : public QMainWindow
{
    Q_OBJECT
public:
    explicit IMainWindowBase(QWidget* parent = nullptr) : QMainWindow(parent) {}
    ~IMainWindowBase() override = default;

signals:
    void volumeAdded(QString drivePath);
    void volumeRemoved(QString drivePath);
};
