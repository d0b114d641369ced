#pragma once

#include <QList>

#include "ipc/ipcmessage.h"

// Takes the first message of a type out of the messages a test client has received, waiting
// (events processed) up to timeoutMs for it to come. A default message when none came.
IpcMessage takeReceivedMessage(QList<IpcMessage>& received, quint16 type, int timeoutMs = 10000);
