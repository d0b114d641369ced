/*
 * Hands the base service an IpcServerQt, which is what makes qtServer's unchecked cast valid.
 */
#include "ipc/ipcserviceqt.h"

#include "ipc/ipcserverqt.h"

IpcServiceQt::IpcServiceQt(QObject* parent) : IIpcService(new IpcServerQt, parent) {}

IpcServerQt* IpcServiceQt::qtServer() const
{
    return static_cast<IpcServerQt*>(server());
}
