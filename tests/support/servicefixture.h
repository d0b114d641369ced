#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "childprocess.h"

// The back-end double with one account and the real orvservice, both in the test's private home
// (PrivateHome made before), and the account signed in there by orvdemo-signin: a desktop core
// started afterwards in this process signs in by the stored token. Stops both when it goes.
class ServiceFixture
{
public:
    struct Programs
    {
        QString backendDouble;
        QString service;
        QString signIn;
    };

    ServiceFixture(const QString& home, const QString& ipcName, const Programs& programs);
    ~ServiceFixture();
    ServiceFixture(const ServiceFixture&) = delete;
    ServiceFixture& operator=(const ServiceFixture&) = delete;

    // Options of the double's next start (faults, delays) after its own.
    void setDoubleArguments(const QStringList& arguments) { m_doubleArguments = arguments; }
    // Where the double keeps its data when not in <home>/double (a test that scans the home).
    void setDoubleDataDir(const QString& dir) { m_doubleDataDir = dir; }
    QString doubleDataDir() const;
    // The double with the account, data in <home>/double; false (see error()) when it did not
    // say where it listens.
    bool startDouble(const QString& email, const QString& password);
    // orvservice against the double; true once its socket exists.
    bool startService();
    // orvdemo-signin with the account; true when it signed in and kept the token. Without
    // keepToken it only registers this computer: the desktop then starts without a token.
    bool signIn(const QString& email, const QString& password, const QString& deviceName, bool keepToken = true);
    // All three.
    bool start(const QString& email, const QString& password, const QString& deviceName);
    // SIGTERM, then a kill after a minute; the service first.
    void stop();
    void stopService();
    // The double alone goes (SIGTERM) and comes back on the same port with the same data.
    void stopDouble();
    bool restartDouble();

    QString backendUrl() const;
    // A GET of the double (a knob such as "/_double/fail_next?..."): its HTTP status, -1 without
    // an answer in time.
    int getFromDouble(const QString& pathAndQuery, int waitMs = 120000) const;
    // The double's counters (GET /_double/state); empty when it did not answer 200 in time.
    QJsonObject doubleState(int waitMs) const;
    // Content that differs from block to block, so hashing and uploading a backup take a while.
    static QByteArray varyingContent(int size, quint32 seed);
    QProcess& service() { return m_service; }
    QString error() const { return m_error; }

private:
    bool fail(const QString& message);

    QString m_home;
    QString m_ipcName;
    Programs m_programs;
    QStringList m_doubleArguments;
    QString m_doubleDataDir;
    QString m_email;
    QString m_password;
    ChildProcess m_double;
    ChildProcess m_service;
    int m_port = 0;
    QString m_error;
};
