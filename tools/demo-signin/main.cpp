// Signs an account in against the running orvservice the way the desktop does: the client id,
// the sign-in, the account's device list, and this computer registered when the account lacks
// it. The token is kept where the desktop keeps it, so the desktop's next start signs in by
// token. The e-mail and the password are read from the first two lines of standard input (not
// from the command line, where other users could see them):
//     orvdemo-signin [--if-no-token | --no-token] [device name] < account-file
// With --if-no-token nothing is done while a token is stored. With --no-token only this computer
// is registered: no token is kept, so the desktop's next start asks for the sign-in. Run it with
// the environment the desktop will have (home, runtime folder, back end).

#include <QCoreApplication>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include "account/useraccount.h"
#include "ipc/ipccommunicator.h"
#include "settings/settingsmanager.h"

namespace {

constexpr int kTimeoutMs = 120000;

QString readLine(QTextStream& in)
{
    return in.atEnd() ? QString() : in.readLine().trimmed();
}

} // namespace

int main(int argc, char** argv)
{
    // The desktop's names: its stores and key files are found under them.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool onlyWithoutToken = args.removeAll(QStringLiteral("--if-no-token")) > 0;
    const bool keepNoToken = args.removeAll(QStringLiteral("--no-token")) > 0;
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))
        || (onlyWithoutToken && keepNoToken)) {
        err << "usage: orvdemo-signin [--if-no-token | --no-token] [device name] < file with the e-mail and the "
               "password on two lines\n";
        return 2;
    }
    if (onlyWithoutToken && !SettingsManager::getAuthToken().isEmpty()) {
        out << "a sign-in token is stored; the desktop signs in with it\n";
        return 0;
    }
    QTextStream in(stdin);
    const QString email = readLine(in);
    QString password = readLine(in);
    if (email.isEmpty() || password.isEmpty()) {
        err << "orvdemo-signin: standard input must hold the e-mail and the password on two lines\n";
        return 2;
    }
    QString deviceName = args.isEmpty() ? QSysInfo::machineHostName() : args.first();
    // The back end takes names of 3 to 120 characters only; a short host name would fail the sign-in.
    if (deviceName.length() < 3)
        deviceName = QStringLiteral("Demo computer");
    deviceName.truncate(120);

    IpcCommunicator ipc;
    SettingsManager settings;
    UserAccount account(&ipc, &settings, nullptr);
    const QString deviceId = SettingsManager::getDeviceId();
    int status = -1;
    auto finish = [&](int code, const QString& message) {
        if (status >= 0)
            return;
        status = code;
        // The sign-in stored the token on its way; the desktop is to find none.
        if (keepNoToken)
            SettingsManager::removeAuthToken();
        (code == 0 ? out : err) << message << "\n";
        out.flush();
        err.flush();
        ipc.disconnect();
        QCoreApplication::exit(code);
    };
    auto failed = [&](const char* step, uint code) {
        finish(1, QStringLiteral("orvdemo-signin: %1 failed (error 0x%2)")
                      .arg(QLatin1String(step))
                      .arg(code, 0, 16));
    };

    QObject::connect(&ipc, &IpcCommunicator::connected, &app, [&] {
        ipc.sendClientInfo(deviceId);
        account.login(email, password);
        password.fill(QLatin1Char('\0'));
        password.clear();
    });
    QObject::connect(&ipc, &IpcCommunicator::disconnected, &app,
                     [&] { finish(1, QStringLiteral("orvdemo-signin: the service is not reachable")); });
    QObject::connect(&account, &UserAccount::loginCompleted, &app, [&](uint code) {
        if (code != 0)
            return failed("sign-in", code);
        account.updateUserDevices();
    });
    QObject::connect(&account, &UserAccount::userDevicesUpdated, &app, [&](uint code) {
        if (code != 0)
            return failed("listing the devices", code);
        for (const UserAccount::Device& device : account.getDevices()) {
            if (device.first == deviceId)
                return finish(0, QStringLiteral("signed in as %1; this computer is \"%2\"").arg(email, device.second));
        }
        account.registerDevice(deviceName);
    });
    QObject::connect(&account, &UserAccount::userDeviceRegistered, &app, [&](uint code) {
        if (code != 0)
            return failed("registering this computer", code);
        finish(0, QStringLiteral("signed in as %1; this computer registered as \"%2\"").arg(email, deviceName));
    });
    QTimer::singleShot(kTimeoutMs, &app, [&] { finish(1, QStringLiteral("orvdemo-signin: no answer in time")); });

    ipc.connect();
    const int code = app.exec();
    return status >= 0 ? status : code;
}
