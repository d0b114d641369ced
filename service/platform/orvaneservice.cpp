#include "platform/orvaneservice.h"

#include "orvservcore.h"
#include "platform/applauncherthread.h"

const QString OrvaneService::START_APP_COMMAND = QStringLiteral("-start_app=");

OrvaneService::OrvaneService(int argc, char** argv)
    : OrvServiceBase(argc, argv, QStringLiteral("Orvane Service"))
{
    setServiceDescription(QStringLiteral("Performs Orvane tasks."));
    setServiceFlags(CanBeSuspended);
    setStartupType(AutoStartup);
}

void OrvaneService::start()
{
    OrvServCore::getInstance()->initialize();
    const QString path = startAppPath(arguments());
    if (path.isEmpty())
        return;
    auto* launcher = new AppLauncherThread(path, QStringList(), false, nullptr);
    QObject::connect(launcher, &QThread::finished, launcher, &QObject::deleteLater, Qt::QueuedConnection);
    launcher->start(QThread::InheritPriority);
}

void OrvaneService::stop()
{
    OrvServCore::getInstance()->cleanUp();
}

void OrvaneService::pause() {}

void OrvaneService::resume() {}

QString OrvaneService::startAppPath(const QStringList& arguments)
{
    for (const QString& arg : arguments) {
        if (arg.startsWith(START_APP_COMMAND)) {
            QString path = arg;
            path.remove(START_APP_COMMAND);
            return path;
        }
    }
    return QString();
}
