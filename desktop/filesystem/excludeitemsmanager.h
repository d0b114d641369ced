#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include "filesystem/excludefilter.h"
#include "filesystem/excludesizeoption.h"
#include "settings/settingskey.h"

class IFsScanner;
class SettingsManager;

// The user's backup exclusions: folders, file types and an optional smaller-than and
// larger-than limit. Kept in the signed-in user's settings (group Backup), read again on every
// settingsLoaded(), and pushed as one ExcludeFilter to every registered scanner on each change.
//
// Every operation runs on the GUI thread, except excludeFilter(), which scanner threads may
// call at any time.
class ExcludeItemsManager : public QObject
{
    Q_OBJECT
public:
    static const QString DEFAULT_EXCLUDE_PATHS;

    // The settings store is not owned and must outlive the manager.
    explicit ExcludeItemsManager(SettingsManager* settings, QObject* parent = nullptr);
    ~ExcludeItemsManager() override;

    const QList<ExcludeSizeOption>& smallerThanOptions() const { return m_smallerOptions; }
    const QList<ExcludeSizeOption>& largerThanOptions() const { return m_largerOptions; }
    bool excludeSmallerFiles() const { return m_excludeSmaller; }
    quint64 smallerThanSize() const { return m_smallerSize.bytes; }
    QString smallerThanLabel() const { return m_smallerSize.label; }
    bool excludeLargerFiles() const { return m_excludeLarger; }
    quint64 largerThanSize() const { return m_largerSize.bytes; }
    QString largerThanLabel() const { return m_largerSize.label; }
    QStringList excludedPaths() const { return m_excludedPaths; }
    QStringList excludedFileTypes() const { return m_excludedFileTypes; }

    // Native separators, one trailing separator dropped; the list compares case-sensitively
    // (the scanners compare case-insensitively).
    void addExcludedPath(const QString& path);
    void removeExcludedPath(const QString& path);
    // Types without the dot; an empty list removes the stored key.
    void setExcludedFileTypes(const QStringList& types);
    void setExcludeSmallerFilesEnabled(bool enabled);
    void setExcludeLargerFilesEnabled(bool enabled);
    // An index outside the option list is ignored.
    void setExcludeSmallerFilesSizeIndex(int index);
    void setExcludeLargerFilesSizeIndex(int index);
    // Default paths, no types, first size options; the four size keys and the types key are
    // removed. The on/off flags stay as they are (the settings page clears them first).
    void restoreDefaults();

    // Thread-safe. Minimum 0 and maximum 0xFFFFFFFFFFFFFFFF while the limits are off.
    ExcludeFilter excludeFilter() const;

    // The scanner (not owned) gets the current filter now and on every change. Registering
    // twice or a null scanner does nothing.
    void registerScanner(IFsScanner* scanner);
    // Before a registered scanner is deleted; an unknown scanner does nothing.
    void unregisterScanner(IFsScanner* scanner);

signals:
    void excludeItemsLoaded();
    void excludePathsChanged(QStringList excludePaths);
    void excludePathAdded(QString path);
    void excludePathRemoved(QString path);

private slots:
    void loadFromSettings();

private:
    static QString normalizePath(const QString& path);
    // Reads an enabled flag and, when it is stored, its size index.
    void loadLimit(SettingsKey enabledKey, SettingsKey sizeKey, const QList<ExcludeSizeOption>& options,
                   bool& enabled, ExcludeSizeOption& chosen);
    void setLimitEnabled(SettingsKey key, bool enabled, bool& flag);
    void setLimitIndex(SettingsKey key, int index, const QList<ExcludeSizeOption>& options,
                       ExcludeSizeOption& chosen);
    void setDefaultPaths();
    void storePaths();
    void applyFilter();

    QList<ExcludeSizeOption> m_smallerOptions;
    QList<ExcludeSizeOption> m_largerOptions;
    bool m_excludeSmaller = false;
    ExcludeSizeOption m_smallerSize;
    bool m_excludeLarger = false;
    ExcludeSizeOption m_largerSize;
    QStringList m_excludedPaths;
    QStringList m_excludedFileTypes;
    SettingsManager* m_settings = nullptr;
    QList<IFsScanner*> m_scanners;
    // Guards the members above that form the filter against the scanner threads' reads; only
    // the GUI thread writes them, so its own reads go without the lock.
    mutable QMutex m_filterMutex;
};
