#include "gui/settings/proxyfields.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "gui/guiutils.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "httpmodule/iorvhttpproxy.h"

namespace {
const QString kFieldClass = QStringLiteral("orv_border orv_text");
const QString kFieldErrorClass = QStringLiteral("orv_border orv_text error_box");

QLineEdit* makeLineEdit(QWidget* parent, const char* name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedSize(GuiUtils::scaled(width), GuiUtils::scaled(30));
    edit->setFont(GuiUtils::createFont(12, false, false));
    edit->setTextMargins(GuiUtils::scaled(10), 0, 0, 0);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GuiUtils::createFont(12, false, false));
    return label;
}

// The plain integer validator lets too large numbers of as many digits through as intermediate
// input; a port field takes digits only, up to the top.
class PortValidator : public QIntValidator
{
public:
    PortValidator(int bottom, int top, QObject* parent)
        : QIntValidator(bottom, top, parent)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        for (const QChar c : input) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        }
        if (!input.isEmpty() && input.toUInt() > uint(top()))
            return Invalid;
        return QIntValidator::validate(input, pos);
    }
};
} // namespace

ProxyFields::ProxyFields(QWidget* page)
{
    lblProxyType = makeLabel(page, "m_lblProxyType");
    cbProxyType = new OrvComboBox(page);
    cbProxyType->setObjectName(QStringLiteral("m_cbProxyType"));
    cbProxyType->setFixedSize(GuiUtils::scaled(150), GuiUtils::scaled(30));
    cbProxyType->setComboType(1);
    cbProxyType->setTrackingName(QStringLiteral("Proxy type"));
    // The protocol names stay as they are in every language.
    cbProxyType->addItem(QStringLiteral("HTTP"), QIcon(), int(IOrvHttpProxy::HttpProxy));
    cbProxyType->addItem(QStringLiteral("SOCKS5"), QIcon(), int(IOrvHttpProxy::Socks5Proxy));

    lblServerAndPort = makeLabel(page, "m_lblServerAndPort");
    hlServerAndPort = new QHBoxLayout;
    hlServerAndPort->setSpacing(GuiUtils::scaled(12));
    leServer = makeLineEdit(page, "m_leServer", 240);
    lblPort = makeLabel(page, "m_lblPort");
    lePort = makeLineEdit(page, "m_lePort", 80);
    lePort->setValidator(new PortValidator(0, 65535, page));
    hlServerAndPort->addWidget(leServer);
    hlServerAndPort->addWidget(lblPort);
    hlServerAndPort->addWidget(lePort);
    // The fields keep their fixed widths: spare room goes after them, not between them.
    hlServerAndPort->addStretch();

    lblProxyLogin = makeLabel(page, "m_lblProxyLogin");
    hlProxyLogin = new QHBoxLayout;
    hlProxyLogin->setSpacing(GuiUtils::scaled(10));
    leProxyUserName = makeLineEdit(page, "m_leProxyUserName", 180);
    leProxyPassword = makeLineEdit(page, "m_leProxyPassword", 180);
    leProxyPassword->setEchoMode(QLineEdit::Password);
    hlProxyLogin->addWidget(leProxyUserName);
    hlProxyLogin->addWidget(leProxyPassword);
    hlProxyLogin->addStretch();
}

bool ProxyFields::parsePort(const QString& text, quint16* port)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

void ProxyFields::fill(const IOrvHttpProxy& proxy)
{
    cbProxyType->setCurrentData(int(proxy.getType()), Qt::UserRole, true);
    leServer->setText(proxy.getHostName());
    lePort->setText(proxy.getPort() == 0 ? QString() : QString::number(proxy.getPort()));
    leProxyUserName->setText(proxy.getUsername());
    leProxyPassword->setText(proxy.getPassword());
}

void ProxyFields::clear()
{
    cbProxyType->setCurrentData(int(IOrvHttpProxy::HttpProxy), Qt::UserRole, true);
    for (QLineEdit* edit : {leServer, lePort, leProxyUserName, leProxyPassword})
        edit->clear();
}

void ProxyFields::setEnabled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(lblPort), static_cast<QWidget*>(lblProxyType),
                            static_cast<QWidget*>(lblProxyLogin), static_cast<QWidget*>(lblServerAndPort),
                            static_cast<QWidget*>(cbProxyType), static_cast<QWidget*>(lePort),
                            static_cast<QWidget*>(leServer), static_cast<QWidget*>(leProxyPassword),
                            static_cast<QWidget*>(leProxyUserName)})
        widget->setEnabled(enabled);
}

void ProxyFields::clearErrors()
{
    GuiUtils::setCssClass(leServer, kFieldClass);
    GuiUtils::setCssClass(lePort, kFieldClass);
}

bool ProxyFields::validate()
{
    if (leServer->text().isEmpty()) {
        GuiUtils::setCssClass(leServer, kFieldErrorClass);
        return false;
    }
    quint16 port = 0;
    if (!parsePort(lePort->text(), &port)) {
        GuiUtils::setCssClass(lePort, kFieldErrorClass);
        return false;
    }
    return true;
}

IOrvHttpProxy ProxyFields::proxy() const
{
    IOrvHttpProxy proxy;
    bool ok = false;
    const uint type = cbProxyType->currentData(Qt::UserRole).toUInt(&ok);
    proxy.setType(ok && type <= IOrvHttpProxy::Socks5Proxy ? static_cast<quint8>(type) : quint8(IOrvHttpProxy::HttpProxy));
    proxy.setHostName(leServer->text());
    quint16 port = 0;
    if (parsePort(lePort->text(), &port))
        proxy.setPort(port);
    proxy.setUsername(leProxyUserName->text());
    proxy.setPassword(leProxyPassword->text());
    return proxy;
}

void ProxyFields::applyColorScheme()
{
    for (QLabel* label : {lblPort, lblProxyType, lblProxyLogin, lblServerAndPort})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    for (QLineEdit* edit : {leServer, lePort, leProxyUserName, leProxyPassword})
        GuiUtils::setCssClass(edit, kFieldClass);
}
