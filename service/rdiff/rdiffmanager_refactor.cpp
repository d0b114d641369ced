/*
 * Works through a queue of signature, delta and patch jobs on the thread that executes run().
 * addJob() and addJobs() post to a companion object created there, whose slots fill m_jobs, and a
 * timer on the same thread empties the queue. Each job is handled by the function for its type,
 * which writes outputs or an error code into the job and then emits finished() with it. Signatures
 * and deltas go to names derived from the source path, while a patch result replaces its base
 * file.
 */
#include "rdiff/rdiffmanager_refactor.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>

#include "platform/impersonator.h"
#include "rdiff/orvrdiff.h"
#include "rdiff/rdiffdeltajob_refactor.h"
#include "rdiff/rdiffpatchjob_refactor.h"
#include "rdiff/rdiffsignaturejob_refactor.h"
#include "servicetempdir.h"
#include "utils/utils.h"

namespace service_refactor {

namespace {
const QString SIGNATURE_NAME_TEMPLATE = QStringLiteral("%1%2%3_sig");
const QString DELTA_NAME_TEMP = QStringLiteral("%1%2%3_delta");
constexpr qint64 COPY_BLOCK_BYTES = 512 * 1024;

// Copies across file systems into a temporary beside the target, then renames it over.
bool copyOver(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // 1,200,000 bytes go over as two blocks of 524,288 and one of 151,424. Any return before
    // commit() leaves the target as it was, since QSaveFile then drops its temporary.
    while (!in.atEnd()) {
        const QByteArray block = in.read(COPY_BLOCK_BYTES);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(block) != block.size())
            return false;
    }
    return out.commit();
}
} // namespace

// ---- companion

void RdiffManagerSync::addJob(RdiffJobPtr job)
{
    m_manager->addJobSync(job);
}

void RdiffManagerSync::addJobs(RdiffJobList jobs)
{
    m_manager->addJobsSync(jobs);
}

// ---- public calls

RdiffManager::RdiffManager()
{
    qRegisterMetaType<RdiffJobPtr>("RdiffJobPtr");
    qRegisterMetaType<RdiffJobList>("RdiffJobList");
}

RdiffManager::~RdiffManager()
{
    // Done while this class's members still exist: run() uses m_jobs, m_updateTimer and m_sync
    // until it returns.
    shutDown();
}

void RdiffManager::addJob(const RdiffJobPtr& job)
{
    // Without a companion the call does nothing: the job is not queued and finished() is not
    // emitted.
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "addJob", Qt::QueuedConnection, Q_ARG(RdiffJobPtr, job));
}

void RdiffManager::addJobs(const RdiffJobList& jobs)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "addJobs", Qt::QueuedConnection, Q_ARG(RdiffJobList, jobs));
}

QString RdiffManager::generateSignatureName(const QString& absFileName) const
{
    return workFileName(SIGNATURE_NAME_TEMPLATE, absFileName);
}

QString RdiffManager::generateDeltaName(const QString& absFileName) const
{
    return workFileName(DELTA_NAME_TEMP, absFileName);
}

QString RdiffManager::workFileName(const QString& nameTemplate, const QString& absFileName) const
{
    // Never the shared temporary folder itself: a link planted under a predictable name
    // there would redirect the write.
    const QString dir = ServiceTempDir::serviceTempDir();
    if (dir.isEmpty())
        return QString();
    // The hash turns a path of any length into 32 hex digits, giving a name such as <dir>/<32
    // digits>_sig. The same path gives the same name again, so a later job of that kind for the
    // file replaces the earlier output.
    const QByteArray digest = QCryptographicHash::hash(absFileName.toLocal8Bit(), QCryptographicHash::Md5).toHex();
    return nameTemplate.arg(dir, QString(QDir::separator()), QString::fromLatin1(digest));
}

// ---- thread

void RdiffManager::run()
{
    // The companion and the timer are created here rather than in the constructor, so that they
    // belong to this thread and its event loop serves them.
    m_sync.create(this);
    m_updateTimer = new QTimer;
    // Direct, because this object may live in another thread than the timer; an automatic
    // connection would then queue the slot to that thread.
    connect(m_updateTimer, &QTimer::timeout, this, &RdiffManager::onUpdateTimeout, Qt::DirectConnection);
    m_updateTimer->start(UPDATE_INTERVAL_MS);
    Impersonator::impersonate();

    runEventLoop();

    Impersonator::revert();
    m_updateTimer->stop();
    delete m_updateTimer;
    m_updateTimer = nullptr;
    // Jobs still waiting are let go here without finished().
    m_jobs.clear();
    m_sync.release();
}

void RdiffManager::addJobSync(const RdiffJobPtr& job)
{
    // Null pointers are kept out, as onUpdateTimeout() dereferences what it dequeues.
    if (job)
        m_jobs.enqueue(job);
}

void RdiffManager::addJobsSync(const RdiffJobList& jobs)
{
    for (const RdiffJobPtr& job : jobs)
        addJobSync(job);
}

void RdiffManager::onUpdateTimeout()
{
    // One tick empties the whole queue, so the event loop stands still until the last job is
    // through; jobs posted meanwhile wait for a later tick.
    while (!m_jobs.isEmpty()) {
        const RdiffJobPtr job = m_jobs.dequeue();
        switch (job->m_type) {
        case RdiffJob::Delta:
            processDeltaJob(job);
            break;
        case RdiffJob::Signature:
            processSignatureJob(job);
            break;
        case RdiffJob::Patch:
            processPatchJob(job);
            break;
        default:
            break; // dropped without finished()
        }
    }
}

void RdiffManager::processSignatureJob(const RdiffJobPtr& job)
{
    // The cast is unchecked: an issuer must give m_type Signature only to a RdiffSignatureJob. The
    // same holds for the other two types.
    auto* signature = static_cast<RdiffSignatureJob*>(job.data());
    const QString name = generateSignatureName(signature->m_fileName);
    bool done = false;
    if (!name.isEmpty()) {
        // Output left by an earlier job for this path must not be taken for the result of this
        // one.
        QFile::remove(name);
        QByteArray md5;
        QByteArray sha256;
        // Digests that cannot be made would go out as empty checksums of a good signature.
        done = OrvRDiff::generateSignature(signature->m_fileName, name) && Utils::calcFileMd5AndSha256(name, md5, sha256);
        if (done) {
            signature->m_signatureFileName = name;
            signature->m_signatureMd5 = md5;
            signature->m_signatureSha256 = sha256;
            signature->m_signatureSize = QFileInfo(name).size();
        } else {
            QFile::remove(name);
        }
    }
    if (!done) {
        qWarning() << "Signature generation failed:" << signature->m_fileName;
        signature->m_error = ERROR_SIGNATURE;
    }
    // Emitted after failure too, with the output fields left as they were, so receivers must look
    // at m_error first.
    emit job->finished(job);
}

void RdiffManager::processDeltaJob(const RdiffJobPtr& job)
{
    auto* delta = static_cast<RdiffDeltaJob*>(job.data());
    const QString name = generateDeltaName(delta->m_fileName);
    bool done = false;
    if (!name.isEmpty()) {
        QFile::remove(name);
        QByteArray md5;
        QByteArray sha256;
        // No signature of the new file is passed, so the shortcut for blocks unchanged in place is
        // not used.
        done = OrvRDiff::generateDelta(delta->m_fileName, delta->m_signatureFileName, name)
            && Utils::calcFileMd5AndSha256(name, md5, sha256);
        if (done) {
            delta->m_deltaSize = QFileInfo(name).size();
            delta->m_deltaFileName = name;
            delta->m_deltaMd5 = md5;
            delta->m_deltaSha256 = sha256;
        } else {
            QFile::remove(name);
        }
    }
    if (!done) {
        qWarning() << "Delta generation failed!"
                   << "Abs File Name:" << delta->m_fileName << "SignName:" << delta->m_signatureFileName
                   << "Delta name:" << name;
        delta->m_error = ERROR_DELTA;
    }
    emit job->finished(job);
}

void RdiffManager::processPatchJob(const RdiffJobPtr& job)
{
    auto* patch = static_cast<RdiffPatchJob*>(job.data());
    // m_fileName is both the base that is read and the file to be replaced, so the result is first
    // built under m_outputFileName.
    if (!OrvRDiff::patchFile(patch->m_fileName, patch->m_deltaFileName, patch->m_outputFileName)) {
        patch->m_error = ERROR_PATCH;
    } else if (!replaceFile(patch->m_outputFileName, patch->m_fileName)) {
        // Removing the base before the move would lose it when the move fails.
        qWarning() << "Patched file could not replace its base:" << patch->m_fileName;
        patch->m_error = ERROR_PATCH_MOVE;
    }
    emit job->finished(job);
}

bool RdiffManager::replaceFile(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Only a move between file systems is worth a copy; after another error, such as missing
    // rights, the base stays in place and the job fails.
    if (errno != EXDEV)
        return false;
    if (!copyOver(from, to))
        return false;
    // Removed only once the copy is in place. The result is not checked, as a leftover source does
    // not change the replaced file.
    QFile::remove(from);
    return true;
}

} // namespace service_refactor
