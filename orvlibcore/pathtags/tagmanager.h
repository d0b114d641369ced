#pragma once

#include <QHash>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>

#include "device/orvvolumeinfo.h"

// Tags of the device-independent path form; every comparison with them is case-sensitive.
inline const QString MAC_HOME_TAG_STR = QStringLiteral(":home:");
inline const QString FLASH_TAG_STR = QStringLiteral(":flash:");
inline const QString WIN_TAG_EXPR = QStringLiteral("^:[a-zA-Z]:$");
inline const QString MAC_HOME_BASE_PATH = QStringLiteral("/Users/");
inline const QString SPEC_DIR_DESKTOP_TAG = QStringLiteral(":desktop:");
inline const QString SPEC_DIR_DOWNLOADS_TAG = QStringLiteral(":downloads:");
inline const QString SPEC_DIR_DOCUMENTS_TAG = QStringLiteral(":documents:");
inline const QString SPEC_DIR_MUSIC_TAG = QStringLiteral(":music:");
inline const QString SPEC_DIR_PICTURES_TAG = QStringLiteral(":picture:");
inline const QString SPEC_DIR_VIDEOS_TAG = QStringLiteral(":videos:");

// Turns local paths into the tagged form sent to the back end (":home:/...", ":flash:/...")
// and back. The volume list is read when the object is built (and on refresh()).
//
// Home rule: any path inside a user folder of this machine (the home folder's parent, such as
// "/home/", is the base; every user folder collapses, not only ours). When the home folder
// sits directly under "/" (e.g. "/root"), only the home folder itself collapses.
// Flash rule: a path inside a listed removable volume collapses that mount path; any other
// path is cut positionally at the first '/' at index 9 or later.
class TagManager
{
public:
    enum TagKind : quint8 { KindFlash = 0, KindDrive = 1, KindHome = 2, KindOther = 3 };
    using VolumeSource = std::function<OrvVolumeInfoList()>;

    TagManager();
    // Volumes from `source` instead of DeviceInfo::getMountedVolumes().
    explicit TagManager(VolumeSource source);

    void refresh();

    void collapseToTag(QString& path) const;
    void expandToPath(QString& path) const;
    quint8 determineTag(const QString& path) const;
    QString getTag(const QString& path) const;
    QString getSpecialDirTag(QStandardPaths::StandardLocation location) const;
    int getSpecialDirId(const QString& tag) const;

    // Single steps, without the checks of the general operations.
    void expandMacHomeToPath(QString& path) const;
    void expandFlashToPath(QString& path) const;
    void collapseMacHomeToTag(QString& path) const;
    void collapseMacFlashToTag(QString& path) const;
    void collapseWinFlashToTag(QString& path) const;
    void collapseWinDriveToTag(QString& path) const;
    void expandWinDriveToPath(QString& path) const;

private:
    bool isUnderHomeBase(const QString& path) const;
    QString removableRootOf(const QString& path) const;

    QStringList m_localRoots;
    QString m_flashRoot;
    QHash<QString, qint8> m_specialDirs;
    QStringList m_removableRoots;
    QString m_homeBase;
    VolumeSource m_volumeSource;
};
