#pragma once

#include <QString>
#include <QStringList>

class SettingsManager;

// The restore locations of the signed-in user (group Restore): the default restore folder, the
// folders the user added (RestorePaths) and the chosen one (SelectedPath; absent means each
// file's original location). The restore settings page and the restore page build their lists
// and keep the store by these rules. GUI thread; the store is not owned.
class RestoreLocations
{
public:
    explicit RestoreLocations(SettingsManager* settings);

    // Drops added folders that are gone or no longer folders (RestorePaths is rewritten, or
    // removed when none is left) and drops SelectedPath when it names none of the folders then
    // offered. Returns those folders: the default one (when set; not checked on disk), then the
    // added ones in stored order, each once.
    QStringList refresh();
    // The added folders as stored (RestorePaths), in order.
    QStringList added() const;
    // The chosen folder; empty for the original location.
    QString selected() const;
    // An empty folder chooses the original location.
    void setSelected(const QString& folder);
    // Appends the folder to RestorePaths; false, and nothing stored, when it is listed already
    // (case-sensitive).
    bool append(const QString& folder);
    // Back to the original location and no added folders.
    void reset();

    // The paths that exist and are folders, in order.
    static QStringList existingFolders(const QStringList& paths);

private:
    SettingsManager* m_settings = nullptr;
};
