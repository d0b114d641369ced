#pragma once

#include "processingunits/ipcreplywaitunit.h"

class QTimer;

// Base of the five support work units: one IPC request, one answer, exactly one result. The
// result is also reported, with a non-zero code, when the unit is stopped (at once, also while
// it waits: ERROR_UNIT_STOPPED), when the IPC client loses or gives up the link, or when no
// answer comes within the answer time-out (both LINK_LOST_ERROR). Answers carry no request
// id: an answer that comes after such an end reaches the next unit of the same kind.
class SupportRequestUnit : public IpcReplyWaitUnit
{
    Q_OBJECT
public:
    // Setting "support/answer_timeout_ms" (env ORV_SUPPORT_ANSWER_TIMEOUT_MS).
    static constexpr int DEFAULT_ANSWER_TIMEOUT_MS = 120000;

    explicit SupportRequestUnit(IpcCommunicator* ipc);

    void process() final;
    void stop() override;

    // The setting, or the default when it is missing or not a positive number.
    static int answerTimeoutMs();

protected:
    // Connects the unit's answer signal (queued) and sends the request.
    virtual void sendRequest() = 0;
    // Emits done once; values other than the code come from the unit (empty unless code is 0).
    virtual void reportResult(uint errorCode) = 0;

    // Start of the answer slot. Ends the unit when it is stopped (ERROR_UNIT_STOPPED) or the
    // answer carries a non-zero code (that code); true only for a success still to report.
    bool takeAnswer(uint errorCode);
    // Reports the code and ends the wait.
    void finish(uint errorCode);

    void linkLost(quint32 errorCode) override;

private:
    void onAnswerTimeout();

    QTimer* m_answerTimer = nullptr;
    // Set by process(). Before it, the unit may still live on the caller's thread, where a
    // queued stop must neither report nor quit that thread's loop.
    bool m_started = false;
};
