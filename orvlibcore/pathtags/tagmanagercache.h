#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

#include "pathtags/mounttablewatch.h"
#include "pathtags/tagmanager.h"

// A TagManager for repeated use, rebuilt only when the mount table or the home folder changed
// since it was built, so its tags are those a freshly built one would give without reading
// the volumes each time. Sizes and free space are not watched: the removable root that
// expandToPath picks by free space is the one of the last rebuild. Thread-safe.
class TagManagerCache
{
public:
    // True when the volumes may have changed since the previous call.
    using ChangeProbe = std::function<bool()>;
    using HomeSource = std::function<QString()>;

    // Mounted volumes, the mount table's change flag and QDir::homePath().
    TagManagerCache();
    TagManagerCache(TagManager::VolumeSource volumes, ChangeProbe changed, HomeSource home);

    // The process's shared instance.
    static TagManagerCache& shared();

    // Up to date for this moment; stays valid (and unchanged) while held.
    std::shared_ptr<const TagManager> current();

private:
    QMutex m_mutex;
    TagManager::VolumeSource m_volumes;
    ChangeProbe m_changed;
    HomeSource m_home;
    std::unique_ptr<MountTableWatch> m_watch;
    std::shared_ptr<const TagManager> m_tags;
    QString m_builtForHome;
};
