#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings written while it lives (one at a time), as the event log would get them.
class WarningLog
{
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { s_current = this; }
    ~WarningLog()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    QStringList messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (s_current && (type == QtWarningMsg || type == QtCriticalMsg))
            s_current->messages << message;
    }

    QtMessageHandler m_previous;
    static inline WarningLog* s_current = nullptr;
};
