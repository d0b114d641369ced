/*
 * Makes the support types known to Qt by name, which queued signals need to copy arguments.
 */
#include "support/unsentticketmessage.h"

#include "databasemodule/ticketdata.h"

void registerSupportMetaTypes()
{
    registerTicketMetaTypes();
    qRegisterMetaType<UnsentTicketMessage>("UnsentTicketMessage");
    qRegisterMetaType<QSet<qint32>>("QSet<qint32>");
    qRegisterMetaType<QSet<quint32>>("QSet<quint32>");
}
