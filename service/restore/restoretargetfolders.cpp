#include "restore/restoretargetfolders.h"

#include <sys/stat.h>
#include <unistd.h>

RestoreTargetFolders::~RestoreTargetFolders()
{
    closeAll();
}

QString RestoreTargetFolders::keyOf(const QString& root, QStringView folder)
{
    QString key;
    key.reserve(root.size() + 1 + folder.size());
    key += root;
    key += QLatin1Char('\n');
    key += folder;
    return key;
}

bool RestoreTargetFolders::stillThere(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

int RestoreTargetFolders::find(const QString& root, QStringView folder, bool unchecked)
{
    // The files of a folder come one after another: its key is not built for each of them.
    if (m_lastFd >= 0 && folder == m_lastFolder && root == m_lastRoot && (unchecked || stillThere(m_lastFd)))
        return m_lastFd;
    const auto it = m_open.find(keyOf(root, folder));
    if (it == m_open.end())
        return -1;
    if (unchecked || stillThere(it.value())) {
        remember(root, folder, it.value());
        return it.value();
    }
    if (it.value() == m_lastFd)
        m_lastFd = -1;
    ::close(it.value());
    m_open.erase(it);
    return -1;
}

void RestoreTargetFolders::remember(const QString& root, QStringView folder, int fd)
{
    m_lastRoot = root;
    m_lastFolder = folder.toString();
    m_lastFd = fd;
}

void RestoreTargetFolders::keep(const QString& root, QStringView folder, int fd)
{
    if (m_open.size() >= MAX_OPEN)
        closeAll();
    const QString key = keyOf(root, folder);
    const auto it = m_open.find(key);
    if (it != m_open.end())
        ::close(it.value());
    m_open.insert(key, fd);
    remember(root, folder, fd);
}

void RestoreTargetFolders::closeAll()
{
    for (const int fd : qAsConst(m_open))
        ::close(fd);
    m_open.clear();
    m_lastFd = -1;
}
