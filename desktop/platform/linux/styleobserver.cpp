#include "platform/linux/styleobserver.h"

#include <QDebug>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace platform_linux {

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kReadTimeoutMs = 2000;

// Read() answers a variant holding the variant of the value; unwrap every level.
QVariant unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

StyleObserver::StyleObserver(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<os_themes::Themes>();

    const QByteArray forced = qgetenv("ORV_APPEARANCE").trimmed().toLower();
    if (!forced.isEmpty()) {
        m_overridden = true;
        m_theme = (forced == "dark" || forced == "0") ? os_themes::Dark : os_themes::Light;
        return;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString,QString,QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                       QStringLiteral("Read"));
    read << kNamespace << kKey;
    const QDBusMessage reply = bus.call(read, QDBus::Block, kReadTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_theme = themeFromColorScheme(reply.arguments().constFirst());
    else
        qInfo() << "Appearance portal not available, assuming light:" << reply.errorName();
}

os_themes::Themes StyleObserver::getCurrentTheme() const
{
    return m_theme;
}

os_themes::Themes StyleObserver::themeFromColorScheme(const QVariant& value)
{
    const QVariant scheme = unwrap(value);
    bool ok = false;
    const uint v = scheme.toUInt(&ok);
    return ok && v == 1 ? os_themes::Dark : os_themes::Light;
}

void StyleObserver::onThemeChanged(os_themes::Themes theme)
{
    // Readers of getCurrentTheme() in a themeChanged() slot see the new appearance.
    m_theme = theme;
    emit themeChanged(theme);
}

void StyleObserver::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (m_overridden || nameSpace != kNamespace || key != kKey)
        return;
    m_theme = themeFromColorScheme(value.variant());
    onThemeChanged(m_theme);
}

} // namespace platform_linux
