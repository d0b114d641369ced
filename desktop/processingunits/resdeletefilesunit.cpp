#include "processingunits/resdeletefilesunit.h"

#include <QDebug>
#include <QVariantMap>

#include "ipc/ipccommunicator.h"
#include "processingunits/resenumfilesunit.h"
#include "utils/jsonprocessor.h"

namespace {

constexpr const char* kWhat = "Delete";
// Of a listing row only the name (0) and the file flag (2) are read.
constexpr const char* kRowTypes = "s.b";

} // namespace

ResDeleteFilesUnit::ResDeleteFilesUnit(const FileVersionsTreeDataList& files,
                                       const QList<RestoreItemData*>& selectedItems, const QString& deviceId,
                                       uint snapshotDate, uint latestSnapshotDate, IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_queue(selectedItems)
    , m_deviceId(deviceId)
    , m_snapshotDate(snapshotDate)
    , m_deleteSnapshotDate(snapshotDate != 0 ? snapshotDate : latestSnapshotDate)
{
    registerIpcMetaTypes();
    m_queue.removeAll(nullptr);
    m_prepared.reserve(files.size());
    for (const FileVersionsTreeData* file : files) {
        if (!file)
            continue;
        PreparedFile copy;
        copy.path = file->getPath();
        copy.markState = file->getMarkState();
        copy.date = file->getDate();
        copy.currentVersionDate = file->getSecondDate();
        copy.versionsLoaded = !file->getVersions().isEmpty();
        copy.markedDates = file->getMarkedVersionDates();
        m_prepared.append(copy);
    }
}

ResDeleteFilesUnit::~ResDeleteFilesUnit()
{
    qDeleteAll(m_queue);
}

QStringList ResDeleteFilesUnit::ancestorFolders(const QString& path)
{
    QStringList folders;
    QString rest = path;
    if (!rest.contains(QLatin1Char('/')))
        return {rest + QLatin1Char('/')};
    while (rest.contains(QLatin1Char('/'))) {
        rest.truncate(rest.lastIndexOf(QLatin1Char('/')));
        folders.append(rest + QLatin1Char('/'));
    }
    return folders;
}

void ResDeleteFilesUnit::process()
{
    if (!isRunning()) {
        finish(ERROR_UNIT_STOPPED);
        return;
    }
    if (!startWaiting())
        return;
    IpcCommunicator* c = ipc();
    connect(c, &IpcCommunicator::backupGetFilesResult, this, &ResDeleteFilesUnit::onBackupGetFilesResult,
            Qt::QueuedConnection);
    connect(c, &IpcCommunicator::deleteBatchOfFilesResult, this, &ResDeleteFilesUnit::onDeleteBatchOfFilesResult,
            Qt::QueuedConnection);
    connect(c, &IpcCommunicator::deleteDirectoryResult, this, &ResDeleteFilesUnit::onDeleteDirectoryResult,
            Qt::QueuedConnection);
    connect(c, &IpcCommunicator::backupFileVersionsResult, this, &ResDeleteFilesUnit::onBackupFileVersionsResult,
            Qt::QueuedConnection);
    classify();
    nextStep();
}

void ResDeleteFilesUnit::classify()
{
    for (const PreparedFile& file : qAsConst(m_prepared)) {
        if (!isRunning())
            return;
        if (file.markState == 2) {
            m_keptFiles.insert(file.path);
        } else if (file.markState == 1) {
            m_partlyDeleted.insert(file.path, file.markedDates);
        } else if (file.date != file.currentVersionDate) {
            // Shown at an older version: that one and older ones go, newer ones stay.
            m_olderVersionFiles.insert(file.path, file);
        } else {
            continue; // the whole file goes; its folders may still go whole
        }
        for (const QString& folder : ancestorFolders(file.path))
            m_blockedFolders.insert(folder);
    }
    m_prepared.clear();
}

void ResDeleteFilesUnit::nextStep()
{
    while (!isFinished()) {
        if (!isRunning()) {
            finish(ERROR_UNIT_STOPPED);
            return;
        }
        if (m_queue.isEmpty()) {
            if (!m_batch.isEmpty())
                sendBatch();
            else
                finish(0);
            return;
        }
        RestoreItemData* item = m_queue.takeFirst();
        const QString path = item->getName();
        const bool folder = item->isFolder();
        delete item;
        if (folder) {
            m_currentPath = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
            m_pager.reset();
            if (m_blockedFolders.contains(m_currentPath))
                sendListing();
            else
                sendFolderDelete();
            return;
        }
        if (m_keptFiles.contains(path))
            continue;
        QList<QDateTime> dates;
        if (m_partlyDeleted.contains(path)) {
            dates = m_partlyDeleted.value(path);
        } else if (m_olderVersionFiles.contains(path)) {
            const PreparedFile& file = m_olderVersionFiles[path];
            if (file.versionsLoaded) {
                dates = file.markedDates;
            } else {
                m_currentPath = path;
                m_versionDateLimit = file.currentVersionDate;
                m_collectedDates.clear();
                m_pager.reset();
                sendVersions();
                return;
            }
        }
        appendToBatch(path, dates);
        if (m_batch.size() >= BATCH_SIZE) {
            sendBatch();
            return;
        }
    }
}

void ResDeleteFilesUnit::appendToBatch(const QString& path, const QList<QDateTime>& dates)
{
    m_batch.append(DeleteBatchOfFilesData(path, dates));
}

bool ResDeleteFilesUnit::accept(Expect expected, uint errorCode)
{
    if (m_expect != expected || !isWaiting() || isFinished())
        return false;
    replyArrived();
    m_expect = Expect::Nothing;
    if (errorCode != 0) {
        finish(errorCode);
        return false;
    }
    return true;
}

bool ResDeleteFilesUnit::readPage(const QString& response)
{
    if (m_pager.read(response, kWhat))
        return true;
    finish(ListingPager::BAD_PAGE_ERROR);
    return false;
}

bool ResDeleteFilesUnit::askNextPage(void (ResDeleteFilesUnit::*send)())
{
    if (!m_pager.isLastPage() && isRunning()) {
        (this->*send)();
        return true;
    }
    m_pager.reset();
    m_currentPath.clear();
    return false;
}

void ResDeleteFilesUnit::finish(uint code)
{
    if (isFinished())
        return;
    emit done(code);
    finishWait();
}

void ResDeleteFilesUnit::addDeleted(uint count)
{
    if (count == 0)
        return;
    m_deletedCount += count;
    emit progress(m_deletedCount);
}

void ResDeleteFilesUnit::linkLost(quint32 errorCode)
{
    emit done(errorCode);
}

void ResDeleteFilesUnit::sendListing()
{
    if (!beginRequest())
        return;
    m_expect = Expect::Listing;
    ipc()->backupGetFiles(m_deviceId, m_currentPath, m_snapshotDate, LIST_PAGE_SIZE, m_pager.token(),
                          ResEnumFilesUnit::DeleteFilesId);
}

void ResDeleteFilesUnit::sendVersions()
{
    if (!beginRequest())
        return;
    m_expect = Expect::Versions;
    ipc()->backupFileVersions(m_deviceId, m_currentPath, m_pager.token(), VERSIONS_PAGE_SIZE);
}

void ResDeleteFilesUnit::sendFolderDelete()
{
    if (!beginRequest())
        return;
    m_expect = Expect::FolderDelete;
    ipc()->deleteDirectory(m_currentPath, m_deviceId, m_deleteSnapshotDate, m_pager.token());
}

void ResDeleteFilesUnit::sendBatch()
{
    if (!beginRequest())
        return;
    m_expect = Expect::BatchDelete;
    ipc()->deleteBatchOfFiles(m_batch, m_deviceId, m_deleteSnapshotDate);
}

void ResDeleteFilesUnit::onBackupGetFilesResult(uint errorCode, QString response, int id)
{
    if (id != ResEnumFilesUnit::DeleteFilesId || !accept(Expect::Listing, errorCode) || !readPage(response))
        return;
    const QVariantList entries = m_pager.data().toList();
    for (const QVariant& entry : entries) {
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat))
            continue;
        const QString name = row.at(0).toString();
        // A name such as ".." would widen the delete to a parent folder.
        if (!ListingPager::isEntryName(name, kWhat))
            continue;
        const bool isFile = row.at(2).toBool();
        auto* item = new RestoreItemData(m_currentPath + name + (isFile ? QString() : QStringLiteral("/")), !isFile,
                                         0, false, 0, 0, 0, QString(), 0);
        m_queue.append(item);
    }
    if (!askNextPage(&ResDeleteFilesUnit::sendListing))
        nextStep();
}

void ResDeleteFilesUnit::onDeleteDirectoryResult(uint errorCode, QString response)
{
    if (!accept(Expect::FolderDelete, errorCode))
        return;
    const QVariantMap reply = JsonProcessor::parseData(response.toUtf8()).toMap();
    const uint code = reply.value(QStringLiteral("code")).toUInt();
    if (code != 0) {
        finish(code);
        return;
    }
    const int deleted = reply.value(QStringLiteral("deleted_files")).toInt();
    if (deleted > 0)
        addDeleted(uint(deleted));
    if (readPage(response) && !askNextPage(&ResDeleteFilesUnit::sendFolderDelete))
        nextStep();
}

void ResDeleteFilesUnit::onBackupFileVersionsResult(uint errorCode, QString response)
{
    if (!accept(Expect::Versions, errorCode) || !readPage(response))
        return;
    const QVariantList rows = m_pager.data().toMap().value(m_currentPath).toList();
    for (const QVariant& entry : rows) {
        QVariantList row;
        if (!ListingPager::readRow(entry, ".n", row, kWhat))
            continue;
        const uint time = row.at(1).toUInt();
        if (time <= m_versionDateLimit)
            m_collectedDates.append(QDateTime::fromSecsSinceEpoch(time));
    }
    const QString path = m_currentPath;
    if (askNextPage(&ResDeleteFilesUnit::sendVersions))
        return;
    // No version at or before the one shown means nothing of this file is to go: a record
    // without dates would delete every version.
    if (!m_collectedDates.isEmpty())
        appendToBatch(path, m_collectedDates);
    m_collectedDates.clear();
    m_versionDateLimit = 0;
    if (m_batch.size() >= BATCH_SIZE && isRunning())
        sendBatch();
    else
        nextStep();
}

void ResDeleteFilesUnit::onDeleteBatchOfFilesResult(uint errorCode, QString response)
{
    if (!accept(Expect::BatchDelete, errorCode))
        return;
    const QVariantMap batch = JsonProcessor::parseData(response.toUtf8()).toMap().value(QStringLiteral("batch")).toMap();
    uint zeros = 0;
    uint lastFailure = 0;
    for (auto file = batch.constBegin(); file != batch.constEnd(); ++file) {
        const QVariantMap codes = file.value().toMap();
        for (auto code = codes.constBegin(); code != codes.constEnd(); ++code) {
            const uint value = code.value().toUInt();
            if (value == 0)
                ++zeros;
            else
                lastFailure = value;
        }
    }
    addDeleted(zeros);
    m_batch.clear();
    if (lastFailure != 0)
        finish(lastFailure);
    else
        nextStep();
}
