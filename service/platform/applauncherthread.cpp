#include "platform/applauncherthread.h"

AppLauncherThread::AppLauncherThread(const QString& program, const QStringList& arguments, bool flag,
                                     QObject* parent)
    : QThread(parent)
    , m_program(program)
    , m_arguments(arguments)
    , m_flag(flag)
{
}

void AppLauncherThread::run()
{
    emit done(false);
}
