#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

#include "managerthread.h"
#include "rdiff/rdiffjob_refactor.h"

class QTimer;

namespace service_refactor {

class RdiffManager;

// Lives on the rdiff manager's thread; receives its queued calls.
class RdiffManagerSync : public QObject
{
    Q_OBJECT
public:
    explicit RdiffManagerSync(RdiffManager* manager) : m_manager(manager) {}

private slots:
    void addJob(RdiffJobPtr job);
    void addJobs(RdiffJobList jobs);

private:
    RdiffManager* m_manager;
};

// Signature, delta and patch work of the session-based managers on a thread of its own: each
// tick runs every queued job, in the order added, and emits its finished(). Signatures and
// deltas are written into the service's private work folder under names made from the path.
class RdiffManager : public ManagerThread
{
    Q_OBJECT
    friend class RdiffManagerSync;

public:
    static constexpr int UPDATE_INTERVAL_MS = 20;
    static constexpr quint32 ERROR_SIGNATURE = 2345;
    static constexpr quint32 ERROR_DELTA = 12345;
    static constexpr quint32 ERROR_PATCH = 777;
    static constexpr quint32 ERROR_PATCH_MOVE = 555;

    RdiffManager();
    ~RdiffManager() override;

    void addJob(const RdiffJobPtr& job);
    void addJobs(const RdiffJobList& jobs);

    // Empty when the private work folder cannot be used.
    QString generateSignatureName(const QString& absFileName) const;
    QString generateDeltaName(const QString& absFileName) const;

protected:
    void run() override;
    // Puts the patched output in the base's place in one step; the base stays as it was when
    // this fails.
    virtual bool replaceFile(const QString& from, const QString& to);

private slots:
    void onUpdateTimeout();

private:
    void addJobSync(const RdiffJobPtr& job);
    void addJobsSync(const RdiffJobList& jobs);
    void processSignatureJob(const RdiffJobPtr& job);
    void processDeltaJob(const RdiffJobPtr& job);
    void processPatchJob(const RdiffJobPtr& job);
    QString workFileName(const QString& nameTemplate, const QString& absFileName) const;

    SharedCompanion<RdiffManagerSync, RdiffManager> m_sync;
    QTimer* m_updateTimer = nullptr;
    QQueue<RdiffJobPtr> m_jobs;
};

} // namespace service_refactor
