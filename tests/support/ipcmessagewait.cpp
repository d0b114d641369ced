/*
 * Searches the caller's list again and again while events run, so messages appended during the
 * wait are found too.
 */
#include "ipcmessagewait.h"

#include <QtTest>

IpcMessage takeReceivedMessage(QList<IpcMessage>& received, quint16 type, int timeoutMs)
{
    IpcMessage found;
    const bool ok = QTest::qWaitFor(
        [&] {
            for (int i = 0; i < received.size(); ++i) {
                if (received.at(i).getType() == type) {
                    // Taken out of the list, so the next call finds the next message of this type.
                    found = received.takeAt(i);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    if (!ok)
        qWarning() << "no message of type" << type;
    return found;
}
