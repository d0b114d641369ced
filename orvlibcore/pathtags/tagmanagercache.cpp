#include "pathtags/tagmanagercache.h"

#include <QDir>

#include "device/deviceinfo.h"

TagManagerCache::TagManagerCache()
    : m_volumes(&DeviceInfo::getMountedVolumes), m_home(&QDir::homePath), m_watch(new MountTableWatch)
{
    m_changed = [watch = m_watch.get()] { return watch->changed(); };
}

TagManagerCache::TagManagerCache(TagManager::VolumeSource volumes, ChangeProbe changed, HomeSource home)
    : m_volumes(std::move(volumes)), m_changed(std::move(changed)), m_home(std::move(home))
{
}

TagManagerCache& TagManagerCache::shared()
{
    static TagManagerCache cache;
    return cache;
}

std::shared_ptr<const TagManager> TagManagerCache::current()
{
    QMutexLocker lock(&m_mutex);
    // Probe first: a change after the probe is seen by the next call.
    const bool mountsChanged = m_changed();
    const QString home = m_home();
    if (!m_tags || mountsChanged || home != m_builtForHome) {
        m_tags = std::make_shared<const TagManager>(m_volumes);
        m_builtForHome = home;
    }
    return m_tags;
}
