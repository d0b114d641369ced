#pragma once

#include <QMetaType>
#include <QPair>
#include <QSet>

#include "databasemodule/ticketmessagedata.h"

// A reply of the user with the id of its ticket (first). Until the back end confirms it, the
// reply has message id -1 and its creation time in ms as local id, so ticket id, message id and
// local id together name it.
using UnsentTicketMessage = QPair<quint32, TicketMessageData>;

// Registers the ticket records, "UnsentTicketMessage", "QSet<qint32>" and "QSet<quint32>" for
// queued signals between the pool threads, the database thread and the main thread. Safe to
// call more than once. (QPair of two meta-types is one itself, so no declaration here.)
void registerSupportMetaTypes();
