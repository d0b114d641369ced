/*
 * Gives names to the fixed texts that would otherwise be repeated as literals: log folders, unit
 * symbols, endpoint error texts, and the keys and values of structured data. There is no logic
 * here; code elsewhere looks a key up or compares a value with it. The namespaces keep apart
 * groups that reuse a name, and several constants in different groups hold the same text. The text
 * is what has to match the other side, so a constant can be renamed freely but its text cannot.
 */
#pragma once

// Constants shared by both programs. C++17 inline variables: one definition for the whole
// program, complete before main() runs, never changed afterwards.

#include <QMap>
#include <QString>
#include <QStringList>

// A bare name with no scheme, slash or port; code that needs a path or URL has to build it around
// this.
inline const QString DEFAULT_ADDRESS = QStringLiteral("vurodurovera");
// Only a browser identification value, without a header name or colon. The two literals join into
// one string, so the space that ends the first is what separates "Gecko)" from "Chrome".
inline const QString REQUEST_RAW_HEADER = QStringLiteral(
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.4 (KHTML, like Gecko) "
    "Chrome/22.0.1229.79 Safari/537.4");
// Starts with a slash, so it joins onto a base folder without another separator. The space in it
// needs quoting in a shell command.
inline const QString ORVDESKTOP_LOGS_LOCATION_PATH = QStringLiteral("/Orvane Backup/logs/orvdesktop");
inline const QString ORVSERVICE_LOGS_LOCATION_PATH = QStringLiteral("/Orvane Backup/logs/orvservice");

namespace digital_size_units {
// Keys start at 1, so plain bytes have no symbol: value(0) and value(5) both give an empty string.
inline const QMap<int, QString> UNITS_SYMBOLS = {
    {1, QStringLiteral("KB")}, {2, QStringLiteral("MB")}, {3, QStringLiteral("GB")}, {4, QStringLiteral("TB")}};
}

namespace ipc {
// Indexed by the quint8 error code of the server endpoint.
inline const QStringList SERVER_ERRORS = {
    QStringLiteral("No error"), QStringLiteral("Connection refused"), QStringLiteral("Remote host closed"),
    QStringLiteral("Host not found"), QStringLiteral("Server not found"), QStringLiteral("Socket access"),
    QStringLiteral("Socket resource"), QStringLiteral("Socket timeout"), QStringLiteral("Datagram too large"),
    QStringLiteral("Connection error"), QStringLiteral("Unsupported socket operation"),
    QStringLiteral("Operation error"), QStringLiteral("Network error"), QStringLiteral("Address in use"),
    QStringLiteral("Socket address not availalbe"), QStringLiteral("Unfinished socket operation"),
    QStringLiteral("Temporary error"), QStringLiteral("Unknown error")};
// Indexed by the quint8 error code of the client endpoint.
inline const QStringList CLIENT_ERRORS = {
    QStringLiteral("No error"), QStringLiteral("Protocol error"), QStringLiteral("Connection refused"),
    QStringLiteral("Host not found"), QStringLiteral("Peer closed"), QStringLiteral("Server not found"),
    QStringLiteral("Socket access"), QStringLiteral("Socket resource"), QStringLiteral("Socket timeout"),
    QStringLiteral("Datagram too large"), QStringLiteral("Connection error"),
    QStringLiteral("Unsupported socket operation"), QStringLiteral("Operation error"),
    QStringLiteral("Unknown error")};
} // namespace ipc

// Keys of the back end's JSON replies.
inline const QString PARAM_ERROR = QStringLiteral("Error");
// Capitalised, unlike delete_directory::VALUE_CODE, which is "code". JSON keys are case-sensitive,
// so the two cannot stand in for each other.
inline const QString PARAM_CODE = QStringLiteral("Code");
inline const QString PARAM_MSG = QStringLiteral("Message");
inline const QString VALUE_IS_LAST_PAGE = QStringLiteral("is_last_page");
inline const QString VALUE_NEXT_TOKEN = QStringLiteral("next_token");
inline const QString VALUE_DATA = QStringLiteral("data");

namespace delete_directory {
inline const QString VALUE_CODE = QStringLiteral("code");
inline const QString VALUE_DELETED_FILES = QStringLiteral("deleted_files");
// Same name and text as the global constant, yet a separate variable. A using-directive for this
// namespace at global scope would make the unqualified name ambiguous, so qualify it; the same
// goes for VALUE_NEXT_TOKEN.
inline const QString VALUE_IS_LAST_PAGE = QStringLiteral("is_last_page");
inline const QString VALUE_NEXT_TOKEN = QStringLiteral("next_token");
}

namespace delete_batch_of_files {
inline const QString VALUE_BATCH = QStringLiteral("batch");
}

namespace support {
// Case matters: MM is the month and mm the minutes. Without an AM/PM mark hh runs from 00 to 23,
// so seven past two in the afternoon is 14:07:00. No time zone is written, so both sides have to
// agree on one.
inline const QString DATE_STRING_FORMAT = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// A value, not a key, like STATUS_CLOSED below. QString's == is case-sensitive, so "Open" would
// not match.
inline const QString STATUS_OPEN = QStringLiteral("open");
inline const QString STATUS_CLOSED = QStringLiteral("closed");
inline const QString VALUE_ID = QStringLiteral("id");
inline const QString VALUE_LAST_UPDATED_AT = QStringLiteral("last_updated_at");
inline const QString VALUE_NAME = QStringLiteral("name");
// The text carries a "ticket_" prefix that the constant's name lacks.
inline const QString VALUE_PROBLEM_TYPE_ID = QStringLiteral("ticket_problem_type_id");
inline const QString VALUE_STATUS = QStringLiteral("status");
inline const QString VALUE_CREATED_AT = QStringLiteral("created_at");
inline const QString VALUE_USERNAME = QStringLiteral("username");
// One letter away from VALUE_MESSAGE below; a mix-up compiles and simply finds no such key.
inline const QString VALUE_MESSAGES = QStringLiteral("messages");
inline const QString VALUE_MESSAGE = QStringLiteral("message");
inline const QString VALUE_SUBJECT = QStringLiteral("subject");
inline const QString VALUE_IS_READ = QStringLiteral("is_read");
inline const QString VALUE_IS_INTERNAL = QStringLiteral("is_internal_only");
inline const QString VALUE_DELETED = QStringLiteral("deleted");
} // namespace support

namespace settings {
// The constants in this group hold the names of parameters, not the addresses or phone numbers
// themselves. Their endings vary ("_page_url", "_link_url", "_url"), so a new one cannot be
// derived from a pattern.
inline const QString FORGOT_PASSWORD_PAGE_PARAM = QStringLiteral("forgot_password_page_url");
inline const QString EULA_PAGE_PARAM = QStringLiteral("eula_link_url");
inline const QString PRIVACY_POLICY_PAGE_PARAM = QStringLiteral("privacy_policy_link_url");
// The text is spelled "licence", the constant LICENSE.
inline const QString LICENSE_PAGE_PARAM = QStringLiteral("licence_link_url");
inline const QString HELP_PAGE_PARAM = QStringLiteral("help_link_url");
inline const QString SUPPORT_PAGE_PARAM = QStringLiteral("support_link_url");
inline const QString ORVANE_COM_PAGE_PARAM = QStringLiteral("orvane_com_url");
inline const QString SPECIAL_DISCOUNT_TERMS_PARAM = QStringLiteral("special_discount_terms_url");
// The support line's numbers: international (Ireland), international (USA), USA toll-free.
inline const QString SUPPORT_PHONE_IRELAND_PARAM = QStringLiteral("support_phone_ireland");
inline const QString SUPPORT_PHONE_USA_PARAM = QStringLiteral("support_phone_usa");
inline const QString SUPPORT_PHONE_USA_TOLL_FREE_PARAM = QStringLiteral("support_phone_usa_toll_free");
} // namespace settings

namespace auth_token {
inline const QString VALUE_AUTHENTICATION = QStringLiteral("authentication");
}

namespace login {
inline const QString VALUE_EXPIRES_IN = QStringLiteral("expires_in");
// The key is just "jwt", without the "token" of the constant's name.
inline const QString VALUE_JWT_TOKEN = QStringLiteral("jwt");
inline const QString VALUE_TOKEN_TYPE = QStringLiteral("token_type");
}
