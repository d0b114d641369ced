#include "support/supportrequestunit.h"

#include <QDebug>
#include <QTimer>

#include "coresettings.h"
#include "support/unsentticketmessage.h"

SupportRequestUnit::SupportRequestUnit(IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
{
    registerSupportMetaTypes();
}

int SupportRequestUnit::answerTimeoutMs()
{
    bool ok = false;
    const int value = CoreSettings::value(QStringLiteral("support/answer_timeout_ms")).toInt(&ok);
    return ok && value > 0 ? value : DEFAULT_ANSWER_TIMEOUT_MS;
}

void SupportRequestUnit::process()
{
    m_started = true;
    if (!isRunning()) {
        finish(ERROR_UNIT_STOPPED);
        return;
    }
    if (!ipc()) {
        finish(LINK_LOST_ERROR);
        return;
    }
    watchLink();
    beginRequest();
    m_answerTimer = new QTimer(this);
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer, &QTimer::timeout, this, &SupportRequestUnit::onAnswerTimeout);
    m_answerTimer->start(answerTimeoutMs());
    sendRequest();
}

void SupportRequestUnit::stop()
{
    IProcessingUnit::stop();
    // Queued to the unit's thread, so it ends the wait there at once. A unit not yet run (still
    // on the caller's thread, or carrying the event to its pool thread) ends in process()
    // instead. Dropped with a deleted unit.
    QMetaObject::invokeMethod(this, [this] {
        if (m_started && !isFinished())
            finish(ERROR_UNIT_STOPPED);
    }, Qt::QueuedConnection);
}

bool SupportRequestUnit::takeAnswer(uint errorCode)
{
    if (isFinished())
        return false;
    replyArrived();
    if (!isRunning())
        finish(ERROR_UNIT_STOPPED);
    else if (errorCode != 0)
        finish(errorCode);
    return !isFinished();
}

void SupportRequestUnit::finish(uint errorCode)
{
    if (isFinished())
        return;
    if (m_answerTimer)
        m_answerTimer->stop();
    reportResult(errorCode);
    finishWait();
}

void SupportRequestUnit::linkLost(quint32 errorCode)
{
    // The base ends the wait right after.
    if (m_answerTimer)
        m_answerTimer->stop();
    reportResult(errorCode);
}

void SupportRequestUnit::onAnswerTimeout()
{
    if (isFinished())
        return;
    qWarning().noquote() << metaObject()->className() << "had no answer within" << m_answerTimer->interval() << "ms";
    finish(LINK_LOST_ERROR);
}
