#include "restore/restoretargetfolders.h"

#include <sys/stat.h>
#include <unistd.h>

RestoreTargetFolders::~RestoreTargetFolders()
{
    closeAll();
}

QString RestoreTargetFolders::keyOf(const QString& root, const QString& folder)
{
    return root + QLatin1Char('\n') + folder;
}

int RestoreTargetFolders::find(const QString& root, const QString& folder)
{
    const auto it = m_open.find(keyOf(root, folder));
    if (it == m_open.end())
        return -1;
    struct stat st;
    if (::fstat(it.value(), &st) == 0 && st.st_nlink > 0)
        return it.value();
    ::close(it.value());
    m_open.erase(it);
    return -1;
}

void RestoreTargetFolders::keep(const QString& root, const QString& folder, int fd)
{
    if (m_open.size() >= MAX_OPEN)
        closeAll();
    const QString key = keyOf(root, folder);
    const auto it = m_open.find(key);
    if (it != m_open.end())
        ::close(it.value());
    m_open.insert(key, fd);
}

void RestoreTargetFolders::closeAll()
{
    for (const int fd : qAsConst(m_open))
        ::close(fd);
    m_open.clear();
}
