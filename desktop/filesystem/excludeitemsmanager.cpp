/*
 * Keeps the exclusion settings, writes the user's changes to the settings store and hands them to
 * the scanners as one ExcludeFilter. A change is made to the members under m_filterMutex, then
 * applyFilter() builds a fresh filter and passes it to every registered scanner. The mutex is
 * released before signals and before applyFilter(), because excludeFilter() locks it again and it
 * is not recursive. When the store reports settingsLoaded, loadFromSettings() replaces the members
 * and pushes once.
 */
#include "filesystem/excludeitemsmanager.h"

#include <QDir>

#include "filesystem/ifsscanner.h"
#include "settings/settingsmanager.h"
#include "utils/utils.h"

// Split at the commas by setDefaultPaths(), so a path that contains a comma cannot be listed here.
const QString ExcludeItemsManager::DEFAULT_EXCLUDE_PATHS =
    QStringLiteral("$HOME/Library,$HOME/.Trash,$HOME/.config,$HOME/.bash_sessions");

namespace {

constexpr quint64 KB = 1024;
constexpr quint64 GB = 1024ull * 1024 * 1024;

} // namespace

// The option lists are declared before the chosen sizes in the class and must stay so: members are
// built in that order, and first() needs a filled list.
ExcludeItemsManager::ExcludeItemsManager(SettingsManager* settings, QObject* parent)
    : QObject(parent)
    , m_smallerOptions{{1 * KB, QStringLiteral("1 KB")},
                       {5 * KB, QStringLiteral("5 KB")},
                       {10 * KB, QStringLiteral("10 KB")},
                       {20 * KB, QStringLiteral("20 KB")}}
    , m_largerOptions{{5 * GB, QStringLiteral("5 GB")},
                      {10 * GB, QStringLiteral("10 GB")},
                      {20 * GB, QStringLiteral("20 GB")},
                      {30 * GB, QStringLiteral("30 GB")}}
    , m_smallerSize(m_smallerOptions.first())
    , m_largerSize(m_largerOptions.first())
    , m_settings(settings)
{
    connect(m_settings, &SettingsManager::settingsLoaded, this, &ExcludeItemsManager::loadFromSettings);
}

ExcludeItemsManager::~ExcludeItemsManager() = default;

// Makes /data/docs/ and /data/docs the same entry, so adding, finding and removing a path agree on
// its spelling.
QString ExcludeItemsManager::normalizePath(const QString& path)
{
    QString normalized = QDir::toNativeSeparators(path);
    if (normalized.endsWith(QDir::separator()))
        normalized.chop(1);
    return normalized;
}

void ExcludeItemsManager::loadFromSettings()
{
    const QVariant paths = m_settings->value(SettingsGroup::Backup, SettingsKey::ExcludePaths);
    if (paths.isValid()) {
        {
            // The inner block ends the lock before the signal, since a directly connected slot may
            // call excludeFilter().
            QMutexLocker locker(&m_filterMutex);
            m_excludedPaths = paths.toStringList();
        }
        emit excludePathsChanged(m_excludedPaths);
    } else if (!m_settings->contains(SettingsGroup::Backup, SettingsKey::ExcludePaths)) {
        // A stored empty list reads back without a value but is present: the user removed
        // every path, and the defaults must not come back.
        setDefaultPaths();
    }

    // A store without types or a flag has none of them on: what a previous user's store held must
    // not leave files of this user out of the backups.
    const QVariant types = m_settings->value(SettingsGroup::Backup, SettingsKey::ExcludeFileTypes);
    {
        QMutexLocker locker(&m_filterMutex);
        // A missing key gives an invalid variant, which converts to an empty list and so clears
        // the types loaded before.
        m_excludedFileTypes = types.toStringList();
    }

    loadLimit(SettingsKey::ExcludeSmallerFilesEnabled, SettingsKey::ExcludeSmallerFilesSize,
              m_smallerOptions, m_excludeSmaller, m_smallerSize);
    loadLimit(SettingsKey::ExcludeLargerFilesEnabled, SettingsKey::ExcludeLargerFilesSize,
              m_largerOptions, m_excludeLarger, m_largerSize);

    // Pushed once after all parts are read, so the scanners do not see a mix of old and new
    // values. It also covers setDefaultPaths(), which does not push by itself.
    applyFilter();
    emit excludeItemsLoaded();
}

// The references are to members that form the filter, hence the lock held until the end. The flag
// is read before locking.
void ExcludeItemsManager::loadLimit(SettingsKey enabledKey, SettingsKey sizeKey,
                                    const QList<ExcludeSizeOption>& options, bool& enabled,
                                    ExcludeSizeOption& chosen)
{
    const QVariant flag = m_settings->value(SettingsGroup::Backup, enabledKey);
    QMutexLocker locker(&m_filterMutex);
    if (!flag.isValid()) {
        // The chosen size stays: it counts only once the flag is on again.
        enabled = false;
        return;
    }
    enabled = flag.toBool();
    bool ok = false;
    // The store holds a position in the option list, not bytes: 2 means 10 KB for the smaller
    // limit and 20 GB for the larger one. Reordering the options would change the meaning of
    // stored settings.
    const int index = m_settings->value(SettingsGroup::Backup, sizeKey).toInt(&ok);
    // A value that is not a number or lies outside the list leaves the chosen size as it was.
    if (ok && index >= 0 && index < options.size())
        chosen = options.at(index);
}

void ExcludeItemsManager::addExcludedPath(const QString& path)
{
    const QString normalized = normalizePath(path);
    // A duplicate ends the call here, with no signal, push or write to the store.
    if (m_excludedPaths.contains(normalized, Qt::CaseSensitive))
        return;
    {
        QMutexLocker locker(&m_filterMutex);
        m_excludedPaths.append(normalized);
    }
    // The scanners get the new filter before the signals go out, so a slot that starts a scan
    // works with the changed paths.
    applyFilter();
    emit excludePathsChanged(m_excludedPaths);
    emit excludePathAdded(normalized);
    storePaths();
}

void ExcludeItemsManager::removeExcludedPath(const QString& path)
{
    const QString normalized = normalizePath(path);
    const int index = m_excludedPaths.indexOf(normalized);
    if (index < 0)
        return;
    {
        QMutexLocker locker(&m_filterMutex);
        m_excludedPaths.removeAt(index);
    }
    applyFilter();
    emit excludePathsChanged(m_excludedPaths);
    emit excludePathRemoved(normalized);
    storePaths();
}

void ExcludeItemsManager::setExcludedFileTypes(const QStringList& types)
{
    {
        QMutexLocker locker(&m_filterMutex);
        m_excludedFileTypes = types;
    }
    if (types.isEmpty())
        m_settings->remove(SettingsGroup::Backup, SettingsKey::ExcludeFileTypes);
    else
        m_settings->setValue(SettingsGroup::Backup, SettingsKey::ExcludeFileTypes, types);
    applyFilter();
}

void ExcludeItemsManager::setExcludeSmallerFilesEnabled(bool enabled)
{
    setLimitEnabled(SettingsKey::ExcludeSmallerFilesEnabled, enabled, m_excludeSmaller);
}

void ExcludeItemsManager::setExcludeLargerFilesEnabled(bool enabled)
{
    setLimitEnabled(SettingsKey::ExcludeLargerFilesEnabled, enabled, m_excludeLarger);
}

void ExcludeItemsManager::setExcludeSmallerFilesSizeIndex(int index)
{
    setLimitIndex(SettingsKey::ExcludeSmallerFilesSize, index, m_smallerOptions, m_smallerSize);
}

void ExcludeItemsManager::setExcludeLargerFilesSizeIndex(int index)
{
    setLimitIndex(SettingsKey::ExcludeLargerFilesSize, index, m_largerOptions, m_largerSize);
}

// Takes the member by reference so that both limits share one path: change under the lock, store,
// push.
void ExcludeItemsManager::setLimitEnabled(SettingsKey key, bool enabled, bool& flag)
{
    {
        QMutexLocker locker(&m_filterMutex);
        flag = enabled;
    }
    m_settings->setValue(SettingsGroup::Backup, key, enabled);
    applyFilter();
}

void ExcludeItemsManager::setLimitIndex(SettingsKey key, int index, const QList<ExcludeSizeOption>& options,
                                        ExcludeSizeOption& chosen)
{
    // Checked before the store is touched, so a bad index is neither saved nor used.
    if (index < 0 || index >= options.size())
        return;
    m_settings->setValue(SettingsGroup::Backup, key, index);
    {
        QMutexLocker locker(&m_filterMutex);
        chosen = options.at(index);
    }
    applyFilter();
}

void ExcludeItemsManager::restoreDefaults()
{
    setDefaultPaths();
    {
        QMutexLocker locker(&m_filterMutex);
        m_excludedFileTypes.clear();
        // Back to 1 KB and 5 GB, the first entries of the two lists.
        m_smallerSize = m_smallerOptions.first();
        m_largerSize = m_largerOptions.first();
    }
    for (SettingsKey key : {SettingsKey::ExcludeFileTypes, SettingsKey::ExcludeSmallerFilesEnabled,
                            SettingsKey::ExcludeSmallerFilesSize, SettingsKey::ExcludeLargerFilesEnabled,
                            SettingsKey::ExcludeLargerFilesSize})
        m_settings->remove(SettingsGroup::Backup, key);
    applyFilter();
}

// Copies all parts under one lock, so a scanner thread cannot combine paths from before a change
// with sizes from after it. A limit that is off keeps the default bound: with only the smaller
// limit on at 5 KB, the minimum is 5120 and the maximum stays the largest quint64.
ExcludeFilter ExcludeItemsManager::excludeFilter() const
{
    QMutexLocker locker(&m_filterMutex);
    ExcludeFilter filter;
    filter.excludedPaths = m_excludedPaths;
    filter.excludedFileTypes = m_excludedFileTypes;
    if (m_excludeSmaller)
        filter.minFileSize = m_smallerSize.bytes;
    if (m_excludeLarger)
        filter.maxFileSize = m_largerSize.bytes;
    return filter;
}

void ExcludeItemsManager::registerScanner(IFsScanner* scanner)
{
    if (!scanner || m_scanners.contains(scanner))
        return;
    m_scanners.append(scanner);
    scanner->setExcludeFilter(excludeFilter());
}

// Without this call applyFilter() would later use a pointer to a deleted scanner.
void ExcludeItemsManager::unregisterScanner(IFsScanner* scanner)
{
    m_scanners.removeAll(scanner);
}

// Announces and stores the default paths but leaves the push to its callers, which both call
// applyFilter() after their other changes.
void ExcludeItemsManager::setDefaultPaths()
{
    QStringList paths = DEFAULT_EXCLUDE_PATHS.split(QLatin1Char(','), Qt::KeepEmptyParts);
    Utils::expandEnvVarsInList(paths);
    {
        QMutexLocker locker(&m_filterMutex);
        m_excludedPaths = paths;
    }
    emit excludePathsChanged(m_excludedPaths);
    storePaths();
}

void ExcludeItemsManager::storePaths()
{
    m_settings->setValue(SettingsGroup::Backup, SettingsKey::ExcludePaths, m_excludedPaths);
}

// Must be called without m_filterMutex held, or excludeFilter() would deadlock on it.
void ExcludeItemsManager::applyFilter()
{
    const ExcludeFilter filter = excludeFilter();
    for (IFsScanner* scanner : qAsConst(m_scanners))
        scanner->setExcludeFilter(filter);
}
