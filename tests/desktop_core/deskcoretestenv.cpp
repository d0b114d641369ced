/*
 * Plays the service end of the IPC link from a table: each arriving message is counted by type
 * and, if the table has an entry for that type, answered with the stored status and body. The
 * sign-in script fills the table with a consistent set of replies, which a test can then replace
 * or remove one by one to provoke a failure.
 */
#include "deskcoretestenv.h"

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "orvjobs/jobdata.h"

namespace deskcore_test {

// JWT parts use the URL-safe base64 alphabet without padding, hence the two options.
QString jwtPart(const QString& email)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("authentication"), email);
    return QString::fromLatin1(QJsonDocument(payload).toJson(QJsonDocument::Compact).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Only the payload depends on the e-mail; header and signature are fixed text.
QString makeToken(const QString& email)
{
    return QStringLiteral("Bearer eyJhbGciOiJIUzI1NiJ9.%1.c2lnbmF0dXJl").arg(jwtPart(email));
}

ScriptedReplies::ScriptedReplies(const QString& ipcName, QObject* parent) : QObject(parent), m_service(ipcName)
{
    QObject::connect(&m_service, &ScriptedIpcService::messageArrived, this, [this](IpcMessage message) {
        const quint16 type = message.getType();
        // Counted before the lookup, so requests that get no answer are counted too.
        m_counts[type] += 1;
        const auto it = m_replies.constFind(type);
        if (it == m_replies.constEnd())
            return;
        // A token sign-in is answered as a sign-in.
        const quint16 replyType = type == quint16(IpcMessageType::LoginToken) ? quint16(IpcMessageType::Login) : type;
        m_service.send(IpcMessage(replyType, it->second, it->first));
    });
}

void ScriptedReplies::scriptSignedInPath(const QString& email, const QString& deviceId, bool hasBackup)
{
    const QString token = makeToken(email);
    // Cuts off "Bearer ", because the login reply carries the token and its type as separate
    // values.
    const QString jwt = token.mid(token.indexOf(QLatin1Char(' ')) + 1);
    auto json = [](const QJsonDocument& doc) { return doc.toJson(QJsonDocument::Compact); };
    QJsonObject links;
    links.insert(QStringLiteral("help_link_url"), QStringLiteral("https://help.invalid/"));
    setReply(quint16(IpcMessageType::BackendSettings), 0, json(QJsonDocument(links)));
    QJsonObject login;
    login.insert(QStringLiteral("jwt"), jwt);
    login.insert(QStringLiteral("token_type"), QStringLiteral("Bearer"));
    setReply(quint16(IpcMessageType::LoginToken), 0, json(QJsonDocument(login)));
    setReply(quint16(IpcMessageType::Login), 0, json(QJsonDocument(login)));
    setReply(quint16(IpcMessageType::FileGroupsExtensions), 0, "{}");
    setReply(quint16(IpcMessageType::UserSpace), 0, "{\"total\":5000,\"used\":1200}");
    setReply(quint16(IpcMessageType::BackupAddShortcuts), 0, "{}");
    QJsonArray devices;
    // Another device stands first, so the right one has to be found by its id and not by its
    // position.
    devices.append(QJsonArray{QStringLiteral("Other PC"), QStringLiteral("ffff0000ffff0000ffff0000ffff0000")});
    devices.append(QJsonArray{QStringLiteral("This PC"), deviceId});
    setReply(quint16(IpcMessageType::UserDevices), 0, json(QJsonDocument(devices)));
    setReply(quint16(IpcMessageType::BackupGetSnapshotDates), 0,
             hasBackup ? QByteArray("{\"data\":[1700000000],\"is_last_page\":true}")
                       : QByteArray("{\"data\":[],\"is_last_page\":true}"));
    setReply(quint16(IpcMessageType::GetLastJobData), 0, IpcDataSerializator::makeLastJobData(JobData()));
    setReply(quint16(IpcMessageType::Logout), 0, "{}");
}

// Replaces an earlier entry for the type; later requests get the new reply.
void ScriptedReplies::setReply(quint16 type, quint32 status, const QByteArray& body)
{
    m_replies.insert(type, qMakePair(status, body));
}

void ScriptedReplies::removeReply(quint16 type)
{
    m_replies.remove(type);
}

int ScriptedReplies::count(quint16 type) const
{
    return m_counts.value(type, 0);
}

} // namespace deskcore_test
