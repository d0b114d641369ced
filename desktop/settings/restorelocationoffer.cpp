/*
 * Merges the stored folders and those of this run into the selector's list, decides which entry is
 * shown, and reads the folder-structure preference.
 */
#include "settings/restorelocationoffer.h"

#include "settings/restorelocations.h"
#include "settings/settingsmanager.h"

RestoreLocationOffer RestoreLocationOffer::build(RestoreLocations& locations, const QString& originalLocation,
                                                 const QString& previousEntry, const QStringList& sessionPaths,
                                                 bool keepSavedLocation)
{
    RestoreLocationOffer offer;
    // refresh() has to come first: it removes vanished folders and a stale choice from the store,
    // so that added() and selected() read cleaned values.
    const QStringList offered = locations.refresh();
    const QStringList saved = locations.added();
    offer.sessionPaths = RestoreLocations::existingFolders(sessionPaths);

    offer.entries.append(originalLocation);
    for (const QString& path : offered + offer.sessionPaths) {
        if (!path.isEmpty() && !offer.entries.contains(path))
            offer.entries.append(path);
    }

    QString chosen = locations.selected();
    offer.keepSavedLocation = keepSavedLocation;
    const bool previousKept = !previousEntry.isEmpty()
        && (previousEntry == originalLocation || offer.sessionPaths.contains(previousEntry)
            || saved.contains(previousEntry));
    // With keepSavedLocation false and "/x" added in this run, "/x" is shown. If "/x" has since
    // been deleted and is in neither list, the choice from selected() stands and the flag goes
    // back to true.
    if (previousKept) {
        if (!keepSavedLocation)
            chosen = previousEntry;
    } else {
        offer.keepSavedLocation = true;
    }
    // No saved choice (or one no longer offered) shows the original location.
    offer.current = offer.entries.contains(chosen) ? chosen : originalLocation;
    offer.folderChosen = offer.current != originalLocation;
    return offer;
}

bool RestoreLocationOffer::readPreserveFileStructure(SettingsManager* settings)
{
    // Without a settings object the default is returned and nothing is written.
    if (!settings)
        return true;
    if (!settings->contains(SettingsGroup::Restore, SettingsKey::PreserveFileStructure)) {
        settings->setValue(SettingsGroup::Restore, SettingsKey::PreserveFileStructure, true);
        return true;
    }
    return settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure).toBool();
}
