#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "records/fileversionsdata.h"
#include "selection/ichild.h"
#include "utils/handedlist.h"

// One file of the delete flow's tree with its versions, loaded on demand. Owns the versions it
// adopted. Mark state: 0 every version marked (or none loaded), 1 some, 2 none.
class FileVersionsTreeData : public IChild
{
public:
    // Versions not loaded yet: the size stands for all of them and counts as marked.
    FileVersionsTreeData(const QString& path, bool severalVersions, int versionCount, qint64 size, uint date,
                         uint secondDate, IChild* parent);
    FileVersionsTreeData(const QString& path, const FileVersionsDataList& versions, IChild* parent);
    ~FileVersionsTreeData() override;

    FileVersionsTreeData(const FileVersionsTreeData&) = delete;
    FileVersionsTreeData& operator=(const FileVersionsTreeData&) = delete;

    // Tagged form, as the service stores it.
    const QString& getPath() const { return m_path; }
    const QString& getDisplayPath() const { return m_displayPath; }
    void setDisplayPath(const QString& path) { m_displayPath = path; }
    qint64 getMarkedSize() const { return m_markedSize; }
    qint64 getTotalSize() const { return m_totalSize; }
    int getMarkState() const { return m_markState; }
    bool hasSeveralVersions() const { return m_severalVersions; }
    // Known before the versions are loaded.
    int getVersionCount() const { return m_versionCount; }
    uint getDate() const { return m_date; }
    uint getSecondDate() const { return m_secondDate; }
    const FileVersionsDataList& getVersions() const { return m_versions; }

    // Takes ownership of the versions and recomputes the sizes over all owned versions.
    // Null entries and versions already held are skipped.
    void setVersions(const FileVersionsDataList& versions);
    void setAllVersionsMarked(bool marked);
    // The marked size changes only when the version's flag does; the mark state is re-derived.
    void setVersionMarked(int row, bool marked);
    void updateMarkState();
    QList<QDateTime> getMarkedVersionDates() const;
    // With no versions loaded, the known version count unless everything is unmarked.
    int getMarkedVersionsCount() const;

private:
    QString m_path;
    QString m_displayPath;
    qint64 m_markedSize = 0;
    qint64 m_totalSize = 0;
    int m_markState = 0;
    bool m_severalVersions = false;
    int m_versionCount = 0;
    uint m_date = 0;
    uint m_secondDate = 0;
    FileVersionsDataList m_versions;
};

// Does not own its items.
using FileVersionsTreeDataList = QList<FileVersionsTreeData*>;

// Rows sent to another thread (handOver(), takeHanded()).
using FileVersionsTreeRows = HandedList<FileVersionsTreeData>;

Q_DECLARE_METATYPE(FileVersionsTreeDataList)
Q_DECLARE_METATYPE(FileVersionsTreeRows)
