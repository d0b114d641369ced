#pragma once

class QThread;

namespace orv_threads {

// Waits for the thread to end, at most timeoutMs; a thread still running then is waited for
// without limit (with a warning naming it), since destroying a running QThread aborts the
// process. For destructors and stops that must not return while the thread works.
void waitUntilEnded(QThread* thread, unsigned long timeoutMs, const char* name);

} // namespace orv_threads
