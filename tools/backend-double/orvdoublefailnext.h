#pragma once

#include <QMap>
#include <QString>

#include <mutex>

#include "orvdoublebackend.h"

namespace httplib {
class Server;
}

// Loopback test knob: the next signed-in call of one REST path answers with an error envelope
// instead of being served.
//   GET /_double/fail_next?path=/v1/...&code=N[&status=400][&message=TEXT]
// Arming a path again replaces its envelope; each envelope is used once.
class OrvDoubleFailNext
{
public:
    void install(httplib::Server& server);
    // True, with the armed envelope (now disarmed), when path is armed.
    bool take(const QString& path, OrvDoubleReply& out);

private:
    std::mutex m_mutex;
    QMap<QString, OrvDoubleReply> m_armed;
};
