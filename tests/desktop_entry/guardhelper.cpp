// One guarded instance for the guard tests: "<id> serve" prints what the primary receives until
// it gets "quit"; "<id> send <text> <timeoutMs>" sends once; "<id> hang" holds the guard without
// ever reading.
#include <QTextStream>
#include <QThread>

#include "platform/linux/orvsingleapplication.h"

int main(int argc, char** argv)
{
    if (argc < 3)
        return 64;
    const QString id = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    OrvSingleApplication app(id, argc, argv);
    QTextStream out(stdout);
    out << (app.isRunning() ? "secondary" : "primary") << Qt::endl;

    if (mode == QLatin1String("send") && argc >= 5) {
        const bool sent = app.sendMessage(QString::fromUtf8(argv[3]), QString::fromLatin1(argv[4]).toInt());
        out << "sent:" << int(sent) << Qt::endl;
        return 0;
    }
    if (app.isRunning())
        return 3;
    if (mode == QLatin1String("hang")) {
        QThread::sleep(300);
        return 0;
    }
    QObject::connect(&app, &OrvSingleApplication::messageReceived, [&out](const QString& message) {
        out << "msg:" << message.toUtf8().toHex() << Qt::endl;
        if (message == QLatin1String("quit"))
            QCoreApplication::quit();
    });
    return app.exec();
}
