#pragma once

#include <QString>
#include <QStringList>

class RestoreLocations;
class SettingsManager;

// What the restore page's location selector offers after a (re)load of the restore settings,
// and which entry it shows. The stored lists are cleaned by RestoreLocations' rules; the page
// adds the folders chosen while the program runs (not stored).
//
// Which entry is shown: the saved choice (SelectedPath), unless the user picked an entry since
// (keepSavedLocation false) that is still offered as the original location, a folder added in
// this run or a saved folder; an entry offered only as the default folder does not outlive a
// reload. When the shown entry is no longer offered, the saved choice wins again from then on.
struct RestoreLocationOffer
{
    // Entries in order, the original location first, each once.
    QStringList entries;
    // The entry to show: one of entries.
    QString current;
    // The folders of this run that still exist, in order.
    QStringList sessionPaths;
    bool keepSavedLocation = true;
    // The folder-structure choice applies: a folder is shown, not the original location.
    bool folderChosen = false;

    static RestoreLocationOffer build(RestoreLocations& locations, const QString& originalLocation,
                                      const QString& previousEntry, const QStringList& sessionPaths,
                                      bool keepSavedLocation);

    // PreserveFileStructure; true, and written, when it was never stored.
    static bool readPreserveFileStructure(SettingsManager* settings);
};
