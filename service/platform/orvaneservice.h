#pragma once

#include "platform/orvservicebase.h"

// The service as a service manager would run it; the plain orvservice program does not use it.
class OrvaneService : public OrvServiceBase
{
public:
    static const QString START_APP_COMMAND;

    OrvaneService(int argc, char** argv);

    void start() override;
    void stop() override;
    void pause() override;
    void resume() override;

    // Program path of the first argument that starts with START_APP_COMMAND; empty when none.
    static QString startAppPath(const QStringList& arguments);
};
