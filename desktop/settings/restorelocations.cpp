/*
 * Works directly on the Restore group of the settings store and caches nothing, so each call sees
 * the present values. refresh() is the pass that cleans the store; the other methods read or write
 * values as they stand. Without a settings object, reads come back empty and writes are skipped.
 */
#include "settings/restorelocations.h"

#include <QFileInfo>

#include "settings/settingsmanager.h"

RestoreLocations::RestoreLocations(SettingsManager* settings)
    : m_settings(settings)
{
}

QStringList RestoreLocations::existingFolders(const QStringList& paths)
{
    QStringList kept;
    for (const QString& path : paths) {
        // A symbolic link to a folder passes, as QFileInfo follows it. Duplicates are kept.
        if (!path.isEmpty() && QFileInfo(path).isDir())
            kept.append(path);
    }
    return kept;
}

QStringList RestoreLocations::refresh()
{
    if (!m_settings)
        return {};
    const QStringList stored = m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).toStringList();
    const QStringList kept = existingFolders(stored);
    // With /a and /b stored and /b gone, /a alone is written back. When no folder was dropped from
    // a filled list, the store is not written.
    if (kept.isEmpty())
        m_settings->remove(SettingsGroup::Restore, SettingsKey::RestorePaths);
    else if (kept != stored)
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, kept);

    QStringList folders;
    const QString defaultFolder = m_settings->value(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath).toString();
    if (!defaultFolder.isEmpty())
        folders.append(defaultFolder);
    for (const QString& path : kept) {
        // The default folder may also be among the added ones; it then keeps its first place and
        // is not repeated.
        if (!folders.contains(path))
            folders.append(path);
    }
    // A choice of the default folder stays although no added folder is left: dropping it would
    // send later restores back to the original places.
    const QString chosen = selected();
    if (!chosen.isEmpty() && !folders.contains(chosen))
        m_settings->remove(SettingsGroup::Restore, SettingsKey::SelectedPath);
    return folders;
}

QStringList RestoreLocations::added() const
{
    return m_settings ? m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).toStringList()
                      : QStringList();
}

QString RestoreLocations::selected() const
{
    return m_settings ? m_settings->value(SettingsGroup::Restore, SettingsKey::SelectedPath).toString() : QString();
}

void RestoreLocations::setSelected(const QString& folder)
{
    if (!m_settings)
        return;
    if (folder.isEmpty())
        m_settings->remove(SettingsGroup::Restore, SettingsKey::SelectedPath);
    else
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, folder);
}

bool RestoreLocations::append(const QString& folder)
{
    // The folder is not looked up on disk here; refresh() drops it later if it does not exist.
    if (!m_settings || folder.isEmpty())
        return false;
    QStringList stored = m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).toStringList();
    if (stored.contains(folder, Qt::CaseSensitive))
        return false;
    stored.append(folder);
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, stored);
    return true;
}

void RestoreLocations::reset()
{
    if (!m_settings)
        return;
    // RestoreDefaultPath is left alone, so refresh() still offers the default folder afterwards.
    m_settings->remove(SettingsGroup::Restore, SettingsKey::SelectedPath);
    m_settings->remove(SettingsGroup::Restore, SettingsKey::RestorePaths);
}
