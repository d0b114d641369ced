#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QMutex>
#include <QObject>
#include <QThread>

// The settings part of a desktop portal on its own bus connection and thread: answers
// Read("org.freedesktop.appearance", "color-scheme") and announces changes of it.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(uint colorScheme);
    ~FakePortal() override;

    bool start();
    void setColorScheme(uint colorScheme);
    // Announces a change of some other setting.
    void announce(const QString& nameSpace, const QString& key, uint value);

public slots:
    Q_SCRIPTABLE QDBusVariant Read(const QString& nameSpace, const QString& key);

private:
    QThread m_thread;
    QDBusConnection m_bus;
    QMutex m_mutex;
    uint m_colorScheme;
};
