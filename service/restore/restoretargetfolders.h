#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

class RestoreFileMaker;

// The target folders of one restore, each held open once it was reached from its root without
// following a link: the next file in the same folder is placed relative to it without walking
// down again. A folder removed since is walked to anew, so a link put in its place is refused as
// before. Lives in the restore thread for one restore.
class RestoreTargetFolders
{
public:
    static constexpr int MAX_OPEN = 256;

    RestoreTargetFolders() = default;
    ~RestoreTargetFolders();
    RestoreTargetFolders(const RestoreTargetFolders&) = delete;
    RestoreTargetFolders& operator=(const RestoreTargetFolders&) = delete;

    // The open folder reached from root, or -1; it stays this object's. Unchecked: not looked
    // at for having been removed since (the caller finds that out from what it does there).
    // root is the restore's root as given, not cleaned: only a key.
    int find(const QString& root, QStringView folder, bool unchecked = false);
    // Takes over fd, open on the folder reached from root.
    void keep(const QString& root, QStringView folder, int fd);

    // What makes the restore's download files ahead in these folders, or null; not owned.
    void setFileMaker(RestoreFileMaker* maker) { m_maker = maker; }
    RestoreFileMaker* fileMaker() const { return m_maker; }

private:
    static QString keyOf(const QString& root, QStringView folder);
    // Open and not removed since.
    static bool stillThere(int fd);
    void remember(const QString& root, QStringView folder, int fd);
    void closeAll();

    QHash<QString, int> m_open;
    // The folder found or kept last, one of m_open (-1: none).
    QString m_lastRoot;
    QString m_lastFolder;
    int m_lastFd = -1;
    RestoreFileMaker* m_maker = nullptr;
};
