#pragma once

// The REST vocabulary of the back end: paths, header names, form and reply keys, media types and
// the user agent. One definition (C++17 inline variables) shared by the service's request builder
// and the local back-end double, so the two can never drift apart. Header-only, Qt Core only.

#include <QByteArray>
#include <QString>

namespace orv_http {

// Base addresses: installation settings read once by the request builder (CoreSettings keys,
// overridden by ORV_BACKEND_URL / ORV_SUPPORT_URL); both default to the same origin, a reserved
// name that never resolves, so nothing is sent anywhere until an address is configured.
inline const QString API_PRIMARY_HOST_URL_SETTING = QStringLiteral("backend/primary_url");
inline const QString API_SECONDARY_HOST_URL_SETTING = QStringLiteral("backend/secondary_url");
inline const QString API_DEFAULT_HOST_URL = QStringLiteral("https://backend.invalid");

// "%1" = application version, "%2" = platform word.
inline const QString USER_AGENT_VALUE = QStringLiteral("Orvane Backup App %1 %2");

// Paths, in operation-id order (both login forms share one path).
inline const QString API_USER_SIGNUP_URL = QStringLiteral("/v1/user/signup");
inline const QString API_USER_LOGIN_URL = QStringLiteral("/v1/user/login");
inline const QString API_USER_LOGOUT_URL = QStringLiteral("/v1/user/logout");
inline const QString API_USER_PING_URL = QStringLiteral("/v1/user/ping");
inline const QString API_USER_FETCH_SPACE_URL = QStringLiteral("/v1/user/fetch_space");
inline const QString API_USER_DEVICES_URL = QStringLiteral("/v1/user/devices");
inline const QString API_USER_ADD_DEVICE_URL = QStringLiteral("/v1/user/add_device");
inline const QString API_BACKUP_SNAPSHOT_DATES_URL = QStringLiteral("/v1/backup/snapshot/get_dates");
inline const QString API_BACKUP_ADD_SHORTCUTS_URL = QStringLiteral("/v1/backup/add_shortcuts");
inline const QString API_BACKUP_GET_SHORTCUTS_URL = QStringLiteral("/v1/backup/get_shortcuts");
inline const QString API_BACKUP_DIR_STRUCT_URL = QStringLiteral("/v1/backup/dir_structure");
inline const QString API_BACKUP_GET_FILES_URL = QStringLiteral("/v1/backup/get_files");
inline const QString API_BACKUP_FILE_VERSIONS_URL = QStringLiteral("/v1/backup/file_version");
inline const QString API_BACKUP_SNAPSHOT_START_URL = QStringLiteral("/v1/backup/snapshot/start");
inline const QString API_BACKUP_SNAPSHOT_COMPLETE_URL = QStringLiteral("/v1/backup/snapshot/complete");
inline const QString API_BACKUP_BEGIN_UPLOAD_URL = QStringLiteral("/v1/backup/begin_upload");
inline const QString API_BACKUP_NEGOTIATE_UPLOAD_URL = QStringLiteral("/v1/backup/negotiate_upload");
inline const QString API_BACKUP_UPLOAD_URLS_URL = QStringLiteral("/v1/backup/upload_urls");
inline const QString API_BACKUP_COMPLETE_UPLOAD_URL = QStringLiteral("/v1/backup/complete_upload");
inline const QString API_SEARCH_SEARCH = QStringLiteral("/v1/search/search");
inline const QString API_BACKUP_DOWNLOAD_FILE = QStringLiteral("/v1/backup/download_file");
inline const QString API_FILE_GROUPS_EXTENSIONS_URL = QStringLiteral("/v1/settings/file_groups");
inline const QString API_DELETE_DIRECTORY = QStringLiteral("/v1/backup/delete_directory");
inline const QString API_DELETE_BATCH_OF_FILES = QStringLiteral("/v1/backup/delete_files");
inline const QString API_USER_CHANGE_PASSWORD = QStringLiteral("/v1/user/change_password");
inline const QString API_SUPPORT_CREATE_TICKET = QStringLiteral("/v1/support/create_ticket");
inline const QString API_SUPPORT_GET_TICKET_TYPES = QStringLiteral("/v1/support/get_ticket_problem_types");
inline const QString API_SUPPORT_GET_TICKETS = QStringLiteral("/v1/support/get_tickets_after_date");
inline const QString API_SUPPORT_MARK_AS_READ = QStringLiteral("/v1/support/mark_as_read");
inline const QString API_SUPPORT_REPLY_TO_TICKET = QStringLiteral("/v1/support/reply_to_ticket");
inline const QString API_BACKEND_SETTINGS_URL = QStringLiteral("/v1/settings/general");

// Header names (request and reply).
inline const QString HEAD_ACCESS_ID = QStringLiteral("Accessid");
inline const QString HEAD_SESSION_ID = QStringLiteral("Accesstoken");
inline const QString HEAD_CONTENT_TYPE = QStringLiteral("Content-Type");
inline const QString HEAD_USER_AGENT = QStringLiteral("User-Agent");
inline const QString HEAD_AUTHORIZATION = QStringLiteral("Authorization");
inline const QString HEAD_PROFILE_UPDATE = QStringLiteral("profile_update");
inline const QByteArray HEAD_ETAG = QByteArrayLiteral("ETag");

// Media types.
inline const QByteArray POST_MEDIA_TYPE = QByteArrayLiteral("application/x-www-form-urlencoded");
inline const QByteArray PUT_MEDIA_TYPE = QByteArrayLiteral("binary/octet-stream");

// Form encoding helpers: item keys, list positions, the empty value sent for an optional 0.
inline const QString POST_BATCH_ARR_TMPL = QStringLiteral("batch[%1][%2]");
inline const QString POST_ARR_PARAM_TMPL = QStringLiteral("[%1]");
inline const QByteArray POST_EMPTY = QByteArray();

// Body keys: account and device.
inline const QString POST_EMAIL = QStringLiteral("email");
inline const QString POST_PASSWORD = QStringLiteral("password");
inline const QString POST_LOCALE = QStringLiteral("locale");
inline const QString POST_OLD_PASSWORD = QStringLiteral("old");
inline const QString POST_NEW_PASSWORD = QStringLiteral("new");
inline const QString POST_DEVICE = QStringLiteral("device");

// Body keys: browsing, download, delete.
inline const QString POST_DEVICE_ID = QStringLiteral("device_id");
inline const QString POST_DIRECTORY = QStringLiteral("directory");
inline const QString POST_PARENT_DIR = QStringLiteral("parent_directory");
inline const QString POST_SNAPSHOT_DATE = QStringLiteral("snapshot_date");
inline const QString POST_SNAPSHOT_DATES = QStringLiteral("snapshot_dates");
inline const QString POST_PAGE_SIZE = QStringLiteral("page_size");
inline const QString POST_TOKEN = QStringLiteral("token");
inline const QString POST_ABS_FILE_NAME = QStringLiteral("abs_file_name");
inline const QString POST_ABS_ITEM_NAME = QStringLiteral("abs_item_name");
inline const QString POST_SHORTCUTS_MAP = QStringLiteral("shortcuts_map");

// Body keys: search.
inline const QString POST_BASE_ITEM_NAME = QStringLiteral("base_item_name");
inline const QString POST_FILE_MIN_SIZE = QStringLiteral("file_min_size");
inline const QString POST_FILE_MAX_SIZE = QStringLiteral("file_max_size");
inline const QString POST_ITEM_DATE_FROM = QStringLiteral("item_date_from");
inline const QString POST_ITEM_DATE_TO = QStringLiteral("item_date_to");
inline const QString POST_FILE_EXTS = QStringLiteral("file_ext");
inline const QString POST_FILE_TYPES = QStringLiteral("file_types");

// Body keys: snapshot start and begin_upload.
inline const QString POST_SIZE = QStringLiteral("size");
inline const QString POST_MD5 = QStringLiteral("md5");
inline const QString POST_SHA256 = QStringLiteral("sha256");
inline const QString POST_MOD_DATE = QStringLiteral("modification_date");
inline const QString POST_CREATION_DATE = QStringLiteral("creation_date");
inline const QString POST_SIGN_MD5 = QStringLiteral("sign_md5");
inline const QString POST_SIGN_SHA256 = QStringLiteral("sign_sha256");
inline const QString POST_SIGN_SIZE = QStringLiteral("sign_size");

// Body and reply keys of the upload calls ("batch" and "job_id" are reply keys as well).
inline const QString POST_BATCH = QStringLiteral("batch");
// Reply key of snapshot/complete: how many versions the closed snapshot holds.
inline const QString VALUE_SNAPSHOT_VERSIONS = QStringLiteral("versions");
inline const QString POST_INPUT = QStringLiteral("input");
inline const QString POST_JOB_ID = QStringLiteral("job_id");
inline const QString POST_JOB_DELTA_SIZE = QStringLiteral("delta_size");
inline const QString POST_JOB_DELTA_MD5 = QStringLiteral("delta_md5");
inline const QString POST_JOB_DELTA_SHA256 = QStringLiteral("delta_sha256");
inline const QString POST_JOB_CHUNK_NUMS = QStringLiteral("part_numbers");
inline const QString POST_JOB_SIGN_CHUNK_NUMS = QStringLiteral("sign_part_numbers");
inline const QString POST_JOB_CHUNK_ETAGS = QStringLiteral("part_etags");
inline const QString POST_JOB_SIGN_CHUNK_ETAGS = QStringLiteral("sign_part_etags");

// Body keys: support.
inline const QString POST_SUPPORT_PROBLEM_TYPE_ID = QStringLiteral("ticket_problem_type_id");
inline const QString POST_SUPPORT_SUBJECT = QStringLiteral("subject");
inline const QString POST_SUPPORT_MESSAGE = QStringLiteral("message");
inline const QString POST_SUPPORT_STATUS = QStringLiteral("status");
inline const QString POST_SUPPORT_DATE = QStringLiteral("date");
inline const QString POST_SUPPORT_TICKET_ID = QStringLiteral("ticket_id");
inline const QString POST_SUPPORT_MESSAGES = QStringLiteral("messages[%1]");

// Reply keys of begin_upload.
inline const QString POST_JOB_CODE = QStringLiteral("code");
inline const QString POST_JOB_MODE = QStringLiteral("mode");
inline const QString POST_JOB_SIGNATURE = QStringLiteral("sign");
inline const QString SNAPSHOT_MODE_COMPLETE = QStringLiteral("complete");
inline const QString SNAPSHOT_MODE_DELTA = QStringLiteral("delta");

// Reply keys of negotiate_upload and upload_urls.
inline const QString POST_JOB_IGN_DELTA = QStringLiteral("ignore_delta");
inline const QString POST_JOB_IS_MULTI = QStringLiteral("is_multipart");
inline const QString POST_JOB_CHUNK_SIZE = QStringLiteral("part_size");
inline const QString POST_JOB_IS_SING_MULTI = QStringLiteral("sign_is_multipart");
inline const QString POST_JOB_SIGN_CHUNK_SIZE = QStringLiteral("sign_part_size");
inline const QString POST_JOB_URLS = QStringLiteral("urls");
inline const QString POST_JOB_SIGN_URLS = QStringLiteral("sign_urls");

// Keys of an address entry: where a transfer goes and the headers to send with it.
inline const QString POST_JOB_URL = QStringLiteral("url");
inline const QString POST_JOB_URI = QStringLiteral("uri");
inline const QString POST_JOB_HEADERS = QStringLiteral("headers");

} // namespace orv_http
