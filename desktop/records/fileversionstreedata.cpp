/*
 * Tracks how much of one file's version history is marked. An entry can start from bare totals and
 * receive its versions later through setVersions(), which replaces the size figures with sums over
 * the owned list. The marking methods then adjust those figures, while the date and count getters
 * read the flags of the versions themselves.
 */
#include "records/fileversionstreedata.h"

#include <limits>

namespace {

uint toUnixTime(const QDateTime& date)
{
    // Zero also means "no date yet" in setVersions(), so invalid dates and those before 1970 never
    // displace a real one there.
    if (!date.isValid())
        return 0;
    const qint64 secs = date.toSecsSinceEpoch();
    if (secs < 0)
        return 0;
    // A date past 4294967295 seconds is held at that limit; a plain cast would wrap it to a small,
    // old-looking value.
    return secs > qint64(std::numeric_limits<uint>::max()) ? std::numeric_limits<uint>::max() : uint(secs);
}

} // namespace

FileVersionsTreeData::FileVersionsTreeData(const QString& path, bool severalVersions, int versionCount,
                                           qint64 size, uint date, uint secondDate, IChild* parent)
    : IChild(parent)
    , m_path(path)
    , m_markedSize(size)
    , m_totalSize(size)
    , m_severalVersions(severalVersions)
    , m_versionCount(versionCount)
    , m_date(date)
    , m_secondDate(secondDate)
{
}

FileVersionsTreeData::FileVersionsTreeData(const QString& path, const FileVersionsDataList& versions,
                                           IChild* parent)
    : IChild(parent)
    , m_path(path)
{
    setVersions(versions);
}

FileVersionsTreeData::~FileVersionsTreeData()
{
    qDeleteAll(m_versions);
}

void FileVersionsTreeData::setVersions(const FileVersionsDataList& versions)
{
    for (FileVersionsData* version : versions) {
        // Testing the owned list also catches a pointer repeated within the argument. A version
        // held twice would be counted twice and deleted twice by the destructor.
        if (!version || m_versions.contains(version))
            continue;
        version->setParent(this);
        m_versions.append(version);
    }

    m_severalVersions = m_versions.size() > 1;
    m_markedSize = 0;
    m_totalSize = 0;
    uint newest = 0;
    for (const FileVersionsData* version : qAsConst(m_versions)) {
        // A marked version of 100 bytes and an unmarked one of 50 give a total of 150 and a marked
        // size of 100.
        m_totalSize += version->getSize();
        if (version->isMarked())
            m_markedSize += version->getSize();
        newest = qMax(newest, toUnixTime(version->getDate()));
    }
    // Dates passed to the constructor win; the newest version only fills a zero.
    if (m_date == 0)
        m_date = newest;
    if (m_secondDate == 0)
        m_secondDate = m_date;
}

void FileVersionsTreeData::setAllVersionsMarked(bool marked)
{
    for (FileVersionsData* version : qAsConst(m_versions))
        version->setMarked(marked);
    // Works before any version is loaded too, since the total from the constructor moves in or out
    // of the marked size as a whole.
    m_markState = marked ? 0 : 2;
    m_markedSize = marked ? m_totalSize : 0;
}

void FileVersionsTreeData::setVersionMarked(int row, bool marked)
{
    if (row < 0 || row >= m_versions.size())
        return;
    FileVersionsData* version = m_versions.at(row);
    // Models call this on every check-state change; a repeat must not count the size twice.
    if (version->isMarked() != marked) {
        version->setMarked(marked);
        m_markedSize += marked ? version->getSize() : -version->getSize();
    }
    updateMarkState();
}

void FileVersionsTreeData::updateMarkState()
{
    int marked = 0;
    for (const FileVersionsData* version : qAsConst(m_versions)) {
        if (version->isMarked())
            ++marked;
    }
    if (marked == m_versions.size())
        m_markState = 0;
    else if (marked == 0)
        m_markState = 2;
    else
        m_markState = 1;
}

QList<QDateTime> FileVersionsTreeData::getMarkedVersionDates() const
{
    QList<QDateTime> dates;
    for (const FileVersionsData* version : m_versions) {
        if (version->isMarked())
            dates.append(version->getDate());
    }
    return dates;
}

int FileVersionsTreeData::getMarkedVersionsCount() const
{
    if (m_markState == 2)
        return 0;
    if (m_versions.isEmpty())
        return m_versionCount;
    int count = 0;
    for (const FileVersionsData* version : m_versions) {
        if (version->isMarked())
            ++count;
    }
    return count;
}
