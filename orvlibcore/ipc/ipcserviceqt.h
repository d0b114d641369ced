/*
 * Ties the general service to the Qt local-socket server, with typed access to it.
 */
#pragma once

#include "ipc/iipcservice.h"

class IpcServerQt;

// IIpcService over an IpcServerQt.
class IpcServiceQt : public IIpcService
{
    Q_OBJECT
public:
    explicit IpcServiceQt(QObject* parent = nullptr);

    IpcServerQt* qtServer() const;
};
