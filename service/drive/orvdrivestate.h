#pragma once

#include <QObject>
#include <QString>

struct OrvDriveItem;

// The drive worker's sorted picture of the drive folder: a folder bit and a sync status per item.
class OrvDriveState : public QObject
{
    Q_OBJECT
public:
    // drivePath ends with one separator.
    explicit OrvDriveState(const QString& drivePath);
    ~OrvDriveState() override;

    // Scans the drive folder (a tree built before is dropped); links are items without children.
    void initialize();
    // Applies one change record: kind is an OrvFsChange::Type value.
    void updateLocalChange(quint8 kind, const QString& fullPath, const QString& relativePath);

    OrvDriveItem* getRoot() const { return m_root; }
    QString getDrivePath() const { return m_drivePath; }

private:
    QString m_drivePath;
    OrvDriveItem* m_root = nullptr;
};
