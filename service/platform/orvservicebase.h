#pragma once

#include <QString>
#include <QStringList>

// Least stand-in for a system service framework: the identity a service manager would show and
// the four operations it would call, driven in-process by whoever runs the service.
class OrvServiceBase
{
public:
    enum ServiceFlag { Default = 0x00, CanBeSuspended = 0x01, CannotBeStopped = 0x02 };
    enum StartupType { AutoStartup = 0, ManualStartup };

    OrvServiceBase(int argc, char** argv, const QString& name);
    virtual ~OrvServiceBase() = default;

    const QString& serviceName() const { return m_name; }
    const QStringList& arguments() const { return m_arguments; }
    const QString& serviceDescription() const { return m_description; }
    void setServiceDescription(const QString& description) { m_description = description; }
    int serviceFlags() const { return m_flags; }
    void setServiceFlags(int flags) { m_flags = flags; }
    StartupType startupType() const { return m_startupType; }
    void setStartupType(StartupType type) { m_startupType = type; }

    virtual void start() = 0;
    virtual void stop() {}
    virtual void pause() {}
    virtual void resume() {}

private:
    QString m_name;
    QStringList m_arguments;
    QString m_description;
    int m_flags = Default;
    StartupType m_startupType = ManualStartup;
};
