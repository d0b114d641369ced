#pragma once

#include <QHash>
#include <QString>

#include <mutex>

#include "orvdoublebackend.h"

namespace httplib {
class Server;
}

// Scripted faults of the double, armed by tests over loopback:
//   GET /_double/fail_next?path=P[&count=N][&status=S][&code=C][&message=TEXT][&body=RAW]
// answers the next N REST calls of path P with status S and the error envelope of code C
// (N defaults to 1, S to 400, C to 100001), or with the bytes RAW as they stand when given
// (a garbled reply), before any other check. Arming a path again replaces its fault; count=0
// disarms it.
class OrvDoubleFaults
{
public:
    void install(httplib::Server& server);

    // True, with the reply to send, when a fault is armed for the path; uses one of its count.
    bool take(const QString& path, OrvDoubleReply& reply);

private:
    struct Fault
    {
        int count = 0;
        int status = 400;
        int code = 100001;
        QString message;
        bool raw = false;
        QByteArray body;
    };

    std::mutex m_mutex;
    QHash<QString, Fault> m_faults;
};
