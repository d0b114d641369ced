#pragma once

#include <QByteArray>
#include <QtGlobal>

// The 32-bit result of a back-end call as its callers see it: 0 success, otherwise a group in
// the top byte and a number within the group in the low 24 bits. Travels next to the raw reply
// body in every response signal and, unchanged, in the status of the IPC reply.
namespace AppErrorCode {

enum Group : quint32 {
    TransportGroup = 0x01000000,  // no HTTP reply arrived
    SessionGroup = 0x02000000,    // answered by the session itself, and some back-end codes
    RequestGroup = 0x03000000,
    UserGroup = 0x04000000,
    BackupGroup = 0x05000000,
    AccountGroup = 0x06000000,
    SnapshotGroup = 0x07000000
};

constexpr quint32 NoError = 0;
// A request the session refused or gave up on; shared with back-end code 502002.
constexpr quint32 NotLoggedIn = 0x02000001;
// A transport error without a number of its own (0 and 99 included).
constexpr quint32 TransportUnknown = 0x0100001F;
// A reply that could not be classified.
constexpr quint32 Unknown = 0xFFFFFFFF;
// A 200 reply whose body is not what the operation returns (a captive portal's page, a proxy's
// garbage, an object without the field the caller reads).
constexpr quint32 MalformedReply = 0x01000020;

// The code of one completed request from its HTTP status, reply body and transport error.
quint32 fromReply(uint status, const QByteArray& body, ushort error);

// For a 200 reply of the operation `requestId` (BackendRequestId): NoError when the body has the
// form and the fields its callers read, else MalformedReply. Operations whose callers read no field
// accept an empty body or any JSON document.
quint32 checkSuccessBody(quint16 requestId, const QByteArray& body);

// The transport table alone (used when no HTTP reply arrived).
quint32 fromTransportError(ushort error);

// The back end's error code of an "Error" object, or Unknown when it has none.
quint32 fromBackendCode(quint32 backendCode);

} // namespace AppErrorCode
