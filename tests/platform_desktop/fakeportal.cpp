/*
 * Answers reads of the colour scheme on the session bus and signals its changes, as the desktop
 * portal does. Reads run in the object's own thread while the test sets the value from another, so
 * a mutex guards it. The separate bus connection makes each request really travel over the bus.
 */
#include "fakeportal.h"

#include <QDBusMessage>
#include <QMutexLocker>

namespace {
const QString kName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kConnection = QStringLiteral("fake-portal");
} // namespace

FakePortal::FakePortal(uint colorScheme)
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)), m_colorScheme(colorScheme)
{
}

FakePortal::~FakePortal()
{
    m_bus.unregisterService(kName);
    m_bus.unregisterObject(kPath);
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(kConnection);
}

// Registers only after the move to the thread, and claims the name only once the object is there;
// any failure gives false.
bool FakePortal::start()
{
    if (!m_bus.isConnected())
        return false;
    m_thread.start();
    moveToThread(&m_thread);
    return m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots) && m_bus.registerService(kName);
}

// Stores the value before the signal goes out, so a client that answers the signal with a Read
// gets the new one.
void FakePortal::setColorScheme(uint colorScheme)
{
    {
        QMutexLocker lock(&m_mutex);
        m_colorScheme = colorScheme;
    }
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), colorScheme);
}

void FakePortal::announce(const QString& nameSpace, const QString& key, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
    // Here the value is wrapped once, unlike in the answer of Read. The stored colour scheme is
    // not touched.
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    m_bus.send(signal);
}

QDBusVariant FakePortal::Read(const QString& nameSpace, const QString& key)
{
    if (nameSpace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
        // The error is the reply to the caller; the empty variant returned after it is not sent.
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("No such setting"));
        return QDBusVariant();
    }
    QMutexLocker lock(&m_mutex);
    // Like the real portal: the value comes wrapped in one more variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme)));
}
