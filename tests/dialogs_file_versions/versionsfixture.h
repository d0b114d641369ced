#pragma once

// Records and a runner that keeps the version units it is given, so a test answers them itself.

#include <QList>
#include <QPersistentModelIndex>

#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetfileversionsunit.h"
#include "records/fileversionstreedata.h"

namespace versions_test {

class FakeRunner : public ResFileVersionsRunner
{
public:
    FakeRunner() : ResFileVersionsRunner(nullptr) {}
    ~FakeRunner() override { qDeleteAll(units); }

    void add(ResGetFileVersionsUnit* unit) override { units.append(unit); }

    // Answers the unit as the real one would (queued to the model).
    void answer(int unit, uint error, const FileVersionsDataList& versions, const QPersistentModelIndex& index)
    {
        qulonglong total = 0;
        for (const FileVersionsData* v : versions)
            total += qulonglong(v->getSize());
        emit units.at(unit)->done(error, index, handOver(versions), total);
    }

    QList<ResGetFileVersionsUnit*> units;
};

// Dated one day apart from 1 Jan 2024, marked as given.
inline FileVersionsDataList makeVersions(const QList<qint64>& sizes, bool marked = true)
{
    FileVersionsDataList list;
    for (int i = 0; i < sizes.size(); ++i)
        list.append(new FileVersionsData(QDateTime::fromSecsSinceEpoch(1704067200 + 86400 * i, Qt::UTC), sizes.at(i), 0,
                                         QStringLiteral("digest%1").arg(i), marked, QString()));
    return list;
}

// Versions not loaded yet; the size stands for all of them.
inline FileVersionsTreeData* makeFile(const QString& path, int versionCount, qint64 size)
{
    return new FileVersionsTreeData(path, versionCount > 1, versionCount, size, 1704067200, 1800000000, nullptr);
}

} // namespace versions_test
