#pragma once

#include <QtGlobal>

class IOrvHttpProxy;
class OrvComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

// The proxy rows of the settings pages that edit the service's proxy: the type list ("HTTP",
// "SOCKS5"), host and port, and the optional login, with their loading, validation and the value
// they stand for. The page places the widgets and the two row layouts in its own grid, sets the
// label texts in its own context and owns the buttons. GUI thread only.
class ProxyFields
{
public:
    explicit ProxyFields(QWidget* page);

    // Only 1 to 65535 in plain decimal: the service cannot reach a proxy on port 0.
    static bool parsePort(const QString& text, quint16* port);

    // The proxy's fields as stored; a type no entry has (2, nothing stored) keeps the selection
    // and port 0 leaves the port empty.
    void fill(const IOrvHttpProxy& proxy);
    // Back to HTTP with every field empty.
    void clear();
    void setEnabled(bool enabled);
    // Host and port get their plain look back.
    void clearErrors();
    // Marks the first failing field (empty host, else a bad port) and says whether both pass.
    bool validate();
    // What the fields stand for; HTTP while no type is chosen.
    IOrvHttpProxy proxy() const;
    void applyColorScheme();

    QLabel* lblProxyType = nullptr;
    OrvComboBox* cbProxyType = nullptr;
    QLabel* lblServerAndPort = nullptr;
    QHBoxLayout* hlServerAndPort = nullptr;
    QLineEdit* leServer = nullptr;
    QLabel* lblPort = nullptr;
    QLineEdit* lePort = nullptr;
    QLabel* lblProxyLogin = nullptr;
    QHBoxLayout* hlProxyLogin = nullptr;
    QLineEdit* leProxyUserName = nullptr;
    QLineEdit* leProxyPassword = nullptr;
};
