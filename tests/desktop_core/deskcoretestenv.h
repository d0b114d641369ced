#pragma once

// Shared by the desktop core tests: a private home for every store, and a scripted service
// end of the IPC link that answers each request type from a table.

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPair>

#include "../ipc_client/scriptedipcservice.h"
#include "privatehome.h"

namespace deskcore_test {

// HOME, the XDG folders and the installation overrides in a temporary folder.
using TestHome = PrivateHome;

// "Bearer <header>.<payload>.<signature>" with the e-mail in the payload (base64url).
QString makeToken(const QString& email);
QString jwtPart(const QString& email);

// Answers every request whose type has an entry, with (status, body); records every request.
class ScriptedReplies : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedReplies(const QString& ipcName, QObject* parent = nullptr);

    bool start() { return m_service.start(); }
    void stop() { m_service.stop(); }
    ScriptedIpcService& service() { return m_service; }

    // The happy path of a token sign-in of this e-mail whose device list holds deviceId.
    void scriptSignedInPath(const QString& email, const QString& deviceId, bool hasBackup);
    void setReply(quint16 type, quint32 status, const QByteArray& body);
    void removeReply(quint16 type);
    int count(quint16 type) const;
    void clearCounts() { m_counts.clear(); }

private:
    ScriptedIpcService m_service;
    QHash<quint16, QPair<quint32, QByteArray>> m_replies;
    QHash<quint16, int> m_counts;
};

} // namespace deskcore_test
