/*
 * Gives session tests canned reply bodies, a filter over the requests a scripted server has
 * received, and a recorder for the signals that come out at the other end. A test attaches the
 * recorder before it triggers work, since earlier signals are not kept, and then asks for
 * responses by signal name. The slots run in the recorder's thread, so its list and counters carry
 * no lock and should be read there; signals from another thread show up once that thread's event
 * loop runs.
 */
#pragma once

// Shared by the session tests: scripted replies and a recorder of every response signal.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "scriptedhttpserver.h"

struct RecordedResponse
{
    QString signal;
    uint code = 0;
    QByteArray body;
    // -2 stands for a signal that has no id argument.
    qlonglong id = -2;
};

inline QByteArray loginBody(const QByteArray& jwt)
{
    // The token goes in unescaped, so a quote or backslash in jwt would break the JSON.
    return "{\"expires_in\":3600,\"jwt\":\"" + jwt + "\",\"token_type\":\"Bearer\"}";
}

inline QByteArray errorBody(const QByteArray& code)
{
    // The code is pasted in as raw JSON: 101003 becomes a number, while a text code has to bring
    // its own quotes.
    return "{\"Error\":{\"Code\":" + code + ",\"Message\":\"refused\"}}";
}

inline QList<RecordedRequest> requestsTo(const ScriptedHttpServer& server, const QByteArray& path)
{
    QList<RecordedRequest> matching;
    const QList<RecordedRequest> all = server.requests();
    for (const RecordedRequest& request : all) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

// Connects to every response and notice signal of a worker or facade (same signal names).
// Receivers live in the recorder's thread, so signals from another thread arrive queued.
class ResponseRecorder : public QObject
{
public:
    template <class Source>
    void attach(Source* source)
    {
// #name turns the signal's name into the text that count, all and last compare with. A Source that
// lacks one of the names below does not compile. Attaching the same source twice records each of
// its responses twice.
#define ORV_RECORD(name)                                                                                 \
    connect(source, &Source::name, this, [this](uint code, QByteArray body) {                            \
        m_responses.append({QStringLiteral(#name), code, body, -2});                                    \
    })
        ORV_RECORD(loginResponse);
        ORV_RECORD(signUpResponse);
        ORV_RECORD(changePasswordResponse);
        ORV_RECORD(logoutResponse);
        ORV_RECORD(userDevicesResponse);
        ORV_RECORD(userSpaceResponse);
        ORV_RECORD(registerDeviceResponse);
        ORV_RECORD(backupGetSnapshotDatesResponse);
        ORV_RECORD(backupAddShortcutsResponse);
        ORV_RECORD(backupGetShortcutsResponse);
        ORV_RECORD(backupDirStructResponse);
        ORV_RECORD(backupFileVersionsResponse);
        ORV_RECORD(backupDownloadFileResponse);
        ORV_RECORD(backupSnapshotStartResponse);
        ORV_RECORD(backupSnapshotCompleteResponse);
        ORV_RECORD(backupBeginUploadResponse);
        ORV_RECORD(backupUploadParamsResponse);
        ORV_RECORD(backupUploadUrlsResponse);
        ORV_RECORD(backupCompleteUploadResponse);
        ORV_RECORD(fileGroupsExtensionsResponse);
        ORV_RECORD(deleteDirectoryResponse);
        ORV_RECORD(deleteBatchOfFilesResponse);
        ORV_RECORD(supportCreateTicketResponse);
        ORV_RECORD(supportGetTicketProblemTypesResponse);
        ORV_RECORD(supportGetTicketsResponse);
        ORV_RECORD(supportMarkAsReadResponse);
        ORV_RECORD(supportReplyToTicketResponse);
        ORV_RECORD(backendSettingsResponse);
#undef ORV_RECORD
        // This signal and the search below pass a third argument, so the macro's two-argument
        // lambda would lose their id.
        connect(source, &Source::backupGetFilesResponse, this, [this](uint code, QByteArray body, int id) {
            m_responses.append({QStringLiteral("backupGetFilesResponse"), code, body, id});
        });
        connect(source, &Source::searchInBackupAndDriveResponse, this,
                [this](uint code, QByteArray body, qlonglong id) {
                    m_responses.append({QStringLiteral("searchInBackupAndDriveResponse"), code, body, id});
                });
        connect(source, &Source::profileUpdate, this, [this] { ++m_profileUpdates; });
        connect(source, &Source::noConnection, this, [this] { ++m_noConnection; });
        connect(source, &Source::authenticationError, this, [this] { ++m_authenticationErrors; });
    }

    int count(const QString& signal) const
    {
        int n = 0;
        for (const RecordedResponse& response : m_responses)
            n += response.signal == signal ? 1 : 0;
        return n;
    }

    // Every response of one signal, in the order received.
    QList<RecordedResponse> all(const QString& signal) const
    {
        QList<RecordedResponse> matching;
        for (const RecordedResponse& response : m_responses) {
            if (response.signal == signal)
                matching.append(response);
        }
        return matching;
    }

    RecordedResponse last(const QString& signal) const
    {
        // Searches from the newest back. With no match the result has an empty signal but code 0,
        // the same code as a success, so a caller that must tell the two apart looks at signal or
        // count.
        for (int i = m_responses.size() - 1; i >= 0; --i) {
            if (m_responses.at(i).signal == signal)
                return m_responses.at(i);
        }
        return RecordedResponse();
    }

    QList<RecordedResponse> m_responses;
    int m_profileUpdates = 0;
    int m_noConnection = 0;
    int m_authenticationErrors = 0;
};
