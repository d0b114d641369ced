/*
 * Runs the SQL for one account's encrypted SQLite file, on a single connection that is created and
 * removed along with the database thread. connect() picks the file from the account name, unlocks
 * it, moves an older file to the account's own key and brings the schema up to date. If that fails
 * the connection is closed, and each later job or ticket request answers false at once. Every such
 * request first checks isOpen() and emits exactly one Done signal, whatever the outcome. Job
 * changes that touch several tables share one transaction, closed by endTransaction(), and times
 * are stored as whole seconds.
 */
#include "databasemodule/databasemanagerworker.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVariantMap>
#include <QVector>

#include <initializer_list>
#include <utility>

#include "coresettings.h"
#include "databasemodule/sqlcipher/sqlcipherdriver.h"
#include "platform/linux/keychainaesstore.h"
#include "settings/settingsmanager.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"

const QString DatabaseManagerWorker::KEY_MASK_SETTING = QStringLiteral("database/key_mask");
// Three bytes as six hex digits, the form keyMask() accepts. Files under a derived key open only
// with the mask they were made with, so changing this value locks them out.
const QString DatabaseManagerWorker::DEFAULT_KEY_MASK = QStringLiteral("5ec7a9");

namespace {

// The schema version a file must reach before it is used. Raising it needs a list under the new
// number in the migrations file, and the "current" list must then build the new layout in one go,
// since a fresh file runs no other.
const int LATEST_DB_VERSION = 1;
const QString MIGRATIONS_FILE = QStringLiteral(":/database/migrations.json");
const QString UNREADABLE_SUFFIX = QStringLiteral(".unreadable");
// SQLite keeps its rollback journal next to the database under this ending, so the two have to be
// moved or removed together.
const QString JOURNAL_SUFFIX = QStringLiteral("-journal");

// Primary SQLite result codes after which the file itself is not to blame.
const int SQLITE_CODE_BUSY = 5;
const int SQLITE_CODE_IOERR = 10;
const int SQLITE_CODE_FULL = 13;

const QString SQL_KEY = QStringLiteral("PRAGMA key='%1';");
const QString SQL_REKEY = QStringLiteral("PRAGMA rekey='%1';");
// SQLCipher takes a key without checking it; only a real read of the file shows whether it fits,
// and this count forces one.
const QString SQL_CHECK_KEY = QStringLiteral("SELECT count(*) FROM sqlite_master;");
const QString SQL_USER_VERSION = QStringLiteral("PRAGMA user_version;");
// Takes the lock at the start, so a file held by another connection fails the migration before a
// single statement has run.
const QString SQL_BEGIN_EXCLUSIVE = QStringLiteral("BEGIN EXCLUSIVE TRANSACTION;");
const QString SQL_COMMIT = QStringLiteral("COMMIT TRANSACTION;");
const QString SQL_ROLLBACK = QStringLiteral("ROLLBACK TRANSACTION;");

// Two statements to be run one after the other. Changes() gives the rows touched by the latest
// write on this connection: 1 if the job exists, so the insert selects nothing, and 0 if it is
// new, so the insert adds it. No other write may come between them. An existing job keeps its
// group_id and device_name, which the update leaves out.
const QString SQL_JOBS_UPSERT = QStringLiteral(
    "UPDATE jobs SET state_id=:state_id, num_files=:num_files, num_skipped_files=:num_skipped_files, "
    "num_errors=:num_errors, total_size=:total_size, time_finished=:time_finished WHERE job_id=:job_id;"
    "INSERT INTO jobs (job_id, group_id, state_id, device_name, num_files, num_skipped_files, num_errors, "
    "total_size, time_finished) SELECT :job_id, :group_id, :state_id, :device_name, :num_files, "
    ":num_skipped_files, :num_errors, :total_size, :time_finished WHERE (Select Changes() = 0);");
const QString SQL_ITEM_INSERT = QStringLiteral(
    "INSERT INTO job_items (job_id, item_name, is_dir, size, snapshot_date, mod_date, sha256, action) "
    "VALUES( :job_id, :item_name, :is_dir, :size, :snapshot_date, :mod_date, :sha256, :action );");
// With OR IGNORE, a new row that breaks a uniqueness rule of the table is dropped and the stored
// one stays, without failing the whole job.
const QString SQL_RESTORE_INSERT = QStringLiteral(
    "INSERT OR IGNORE INTO restore_job_data (job_id, restore_location, device_id, snapshot_date, "
    "preserve_file_struct ) VALUES( :job_id, :restore_location, :device_id, :snapshot_date, "
    ":preserve_file_struct );");
// Newest by id, not by finish time. The limit also bounds the work of getJobs(), which makes two
// more queries for each job: at most 1 + 2 * 100 = 201.
const QString SQL_JOB_LIST = QStringLiteral(
    "SELECT job_id, group_id, state_id, device_name, num_files, num_skipped_files, num_errors, total_size, "
    "time_finished FROM jobs ORDER BY job_id DESC LIMIT 100;");
const QString SQL_JOB_ITEMS = QStringLiteral(
    "SELECT item_name, is_dir, size, snapshot_date, mod_date, sha256, action FROM job_items WHERE job_id=:job_id;");
const QString SQL_RESTORE_DATA = QStringLiteral(
    "SELECT restore_location, device_id, snapshot_date, preserve_file_struct FROM restore_job_data "
    "WHERE job_id=:job_id;");
const QString SQL_DELETE_JOB = QStringLiteral("DELETE FROM jobs WHERE job_id=:job_id;");
const QString SQL_DELETE_JOB_ITEMS = QStringLiteral("DELETE FROM job_items WHERE job_id=:job_id;");
const QString SQL_DELETE_RESTORE_DATA = QStringLiteral("DELETE FROM restore_job_data WHERE job_id=:job_id;");
// File counts and total size stay as they were stored when the job was added.
const QString SQL_FINISH_JOB = QStringLiteral(
    "UPDATE jobs SET state_id=:state_id, num_errors=:num_errors, time_finished=:time_finished WHERE job_id=:job_id;");

const QString SQL_TYPE_UPSERT = QStringLiteral(
    "UPDATE ticket_types SET name=:name WHERE type_id=:type_id;"
    "INSERT INTO ticket_types (name, type_id) SELECT :name, :type_id WHERE (Select Changes() = 0);");
// For a known ticket only the type, the closed flag and the modification time change; user,
// subject and creation time stay as first stored.
const QString SQL_TICKET_UPSERT = QStringLiteral(
    "UPDATE tickets SET type_id=:type_id, is_closed=:is_closed, modified=:modified WHERE ticket_id=:ticket_id;"
    "INSERT INTO tickets (ticket_id, type_id, is_closed, user, subject, created, modified) SELECT :ticket_id, "
    ":type_id, :is_closed, :user, :subject, :created, :modified WHERE (Select Changes() = 0);");
// For a known message the text and the read flag are replaced by what is handed in; its ticket,
// time and sender stay.
const QString SQL_MESSAGE_UPSERT = QStringLiteral(
    "UPDATE ticket_messages SET text=:text, is_read=:is_read WHERE message_id=:message_id;"
    "INSERT INTO ticket_messages (message_id, ticket_id, text, timestamp, sender_type, is_read) SELECT "
    ":message_id, :ticket_id, :text, :timestamp, :sender_type, :is_read WHERE (Select Changes() = 0);");
const QString SQL_MARK_READ = QStringLiteral("UPDATE ticket_messages SET is_read=1 WHERE message_id=:message_id;");
const QString SQL_CLEAR_TYPES = QStringLiteral("DELETE FROM ticket_types;");
const QString SQL_DELETE_TICKET = QStringLiteral("DELETE FROM tickets WHERE ticket_id=:ticket_id;");
const QString SQL_DELETE_MESSAGE = QStringLiteral("DELETE FROM ticket_messages WHERE message_id=:message_id;");
const QString SQL_DELETE_TICKET_MESSAGES = QStringLiteral("DELETE FROM ticket_messages WHERE ticket_id=:ticket_id;");
const QString SQL_TYPES = QStringLiteral("SELECT type_id, name FROM ticket_types;");
const QString SQL_TICKETS = QStringLiteral(
    "SELECT ticket_id, type_id, is_closed, user, subject, created, modified FROM tickets ORDER BY modified DESC;");
const QString SQL_TICKET = QStringLiteral(
    "SELECT ticket_id, type_id, is_closed, user, subject, created, modified FROM tickets WHERE ticket_id=:ticket_id");
const QString SQL_TICKET_MESSAGES = QStringLiteral(
    "SELECT message_id, text, timestamp, sender_type, is_read FROM ticket_messages WHERE ticket_id=:ticket_id;");
const QString SQL_UNREAD_COUNT = QStringLiteral("SELECT COUNT(*) FROM ticket_messages WHERE is_read=0;");
const QString SQL_OPEN_TICKETS = QStringLiteral("SELECT ticket_id FROM tickets WHERE is_closed=0;");
// Newest by timestamp, not by message id; a ticket without messages gives no row.
const QString SQL_NEWEST_SENDER = QStringLiteral(
    "SELECT sender_type FROM ticket_messages WHERE ticket_id=:ticket_id ORDER BY timestamp DESC LIMIT 1;");

// Cuts at each semicolon without regard to quotes, so the texts passed in must not hold one inside
// a literal. A closing semicolon adds no empty statement: "A;B;" gives A and B.
QStringList splitStatements(const QString& sql)
{
    return sql.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The tables keep every time as unsigned seconds (recordTimeToSeconds); a job that hands over a
// QDateTime gets the same.
QVariant timeValue(const QVariant& value)
{
    if (value.userType() == QMetaType::QDateTime)
        return recordTimeToSeconds(value.toDateTime());
    // Values of other types pass through as they are, so a job may also hand over plain seconds.
    return value;
}

// Key 16 as the jobs hand it over: a QList<JobData>, or a variant list of item maps.
QList<JobData> jobItems(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QList<JobData>>())
        return value.value<QList<JobData>>();
    QList<JobData> items;
    // A missing value converts to an empty list, so a job without items simply stores none.
    const QVariantList list = value.value<QVariantList>();
    for (const QVariant& item : list)
        items.append(item.value<JobData>());
    return items;
}

QByteArray keyMask()
{
    const QString setting =
        CoreSettings::value(DatabaseManagerWorker::KEY_MASK_SETTING, DatabaseManagerWorker::DEFAULT_KEY_MASK)
            .toString();
    // fromHex() skips characters that are not hex digits, so a bad setting would quietly give
    // another mask; the exact match turns it away first. A good one such as 0a0B0c gives the three
    // bytes 0x0a, 0x0b and 0x0c.
    static const QRegularExpression sixHex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (sixHex.match(setting).hasMatch())
        return QByteArray::fromHex(setting.toLatin1());
    qWarning("Invalid database key mask setting, the default is used");
    return QByteArray::fromHex(DatabaseManagerWorker::DEFAULT_KEY_MASK.toLatin1());
}

// Passphrases go into statement texts (PRAGMA takes no bound values), so they must be plain hex:
// 64 digits for a key of the key store, 128 for one derived the old way.
bool isPlainHexPassphrase(const QString& passphrase)
{
    // A quote inside the text would end the literal in SQL_KEY early. Lower case only, because
    // that is how toHex() writes the digits; a text of 63 or 65 digits is refused as well.
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9a-f]{64}|[0-9a-f]{128})$"));
    return hex.match(passphrase).hasMatch();
}

} // namespace

// Sets only the names. The connection itself is made in onThreadStarted(), because Qt allows a SQL
// connection to be used only from the thread that created it. The %1 in the path is filled in by
// connect().
DatabaseManagerWorker::DatabaseManagerWorker()
    : QObject(nullptr)
    , m_pathPattern(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::separator()
                    + QStringLiteral("%1.db"))
    , m_connectionName(QString::fromLatin1(QSqlDatabase::defaultConnection))
{
}

DatabaseManagerWorker::~DatabaseManagerWorker()
{
    // Normally gone already with the thread's end; this covers a thread that never ran.
    if (m_db.isValid()) {
        m_db.close();
        // removeDatabase() expects that no handle to the connection is left, so the member is
        // emptied before the call.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void DatabaseManagerWorker::onThreadStarted()
{
    // The connection takes ownership of the driver.
    m_db = QSqlDatabase::addDatabase(new SqlCipherDriver, m_connectionName);
}

// Takes the connection down completely, whereas closeConnection() keeps it for another file. After
// this isOpen() is false for good, unless the thread is started again.
void DatabaseManagerWorker::onThreadFinished()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // Sent even when no file was open, so a listener learns of the thread's end by the same signal
    // as of a disconnect().
    emit disconnected(true);
}

// The handle is valid only from onThreadStarted() until the connection is removed. Testing it
// first means a request outside that span is answered as a failure.
bool DatabaseManagerWorker::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

// Closes the file but keeps the connection with its driver and file name. The next connect() opens
// it again, and deleteDatabaseFile() still reads the name after calling this.
void DatabaseManagerWorker::closeConnection()
{
    if (m_db.isValid())
        m_db.close();
}

// --- connection ------------------------------------------------------------------------------

void DatabaseManagerWorker::connect(QString username)
{
    // A sign-in to another account may come without a disconnect() before it; the former file is
    // then closed here, and no disconnected signal is sent.
    closeConnection();
    // Without the reset, fileNotAtFault() could judge this file by an error that belonged to the
    // one before.
    m_lastSqliteCode = 0;
    // The hash turns an account name of whatever length and characters into 32 hex digits that
    // suit a file name. It depends on the exact spelling, so names that differ only in case lead
    // to different files.
    const QString fileName = QString::fromLatin1(
        QCryptographicHash::hash(username.toUtf8(), QCryptographicHash::Md5).toHex());
    const QString path = m_pathPattern.arg(fileName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_db.setDatabaseName(path);

    // Asked before the open, which creates a missing file; afterwards a new file could not be told
    // from an old one.
    const bool existed = QFileInfo::exists(path);
    const QString derived = createDatabaseKey(username);
    // An empty result means the key store gave no key. The derived key then takes its place, and
    // the two being equal also rules out the second try below.
    QString passphrase = accountKey(username);
    const bool fallback = passphrase.isEmpty();
    if (fallback) {
        qWarning("The local key store is unavailable, the database key is derived from the account");
        passphrase = derived;
    }
    bool ok = initDatabase(passphrase);
    // The second try needs all four conditions. A file made just now cannot be under the old key,
    // an equal key would only fail again, and a busy or unwritable file says nothing about its
    // key. A file from the earlier scheme fails the check in setDatabaseKey() the first time, then
    // opens with the derived key and leaves with the account's.
    if (!ok && existed && passphrase != derived && !fileNotAtFault()) {
        // A file from before the account had a key of its own: opened once the old way and
        // re-keyed in place, so its history is kept.
        closeConnection();
        // Cleared so that the decision below rests on the second try and not on the first one's
        // error.
        m_lastSqliteCode = 0;
        ok = initDatabase(derived, passphrase);
    }
    if (!ok) {
        // The order of the branches matters: the file is moved away only after both reasons to
        // keep it have been ruled out.
        if (fileNotAtFault()) {
            // The disk or another process is at fault, not the file: keep it for the next try.
            qWarning("Database is busy or cannot be written, it is kept");
        } else if (fallback && existed) {
            // Most likely keyed with the account's key, which cannot be read now: kept for later.
            qWarning("Database kept: its key cannot be read while the key store is unavailable");
        } else if (deleteDatabaseFile()) {
            // The path is free now, so this open creates an empty file. It reads as version 0 and
            // gets the full schema.
            ok = initDatabase(passphrase);
            if (!ok)
                removeNewDatabaseFile();
        } else {
            qWarning("Old database deletion failure");
        }
    }
    // A failed key check or migration leaves the file open. Without the close, isOpen() would let
    // later requests through to a database that is not ready.
    if (!ok)
        closeConnection();
    emit connected(ok);
}

void DatabaseManagerWorker::disconnect()
{
    closeConnection();
    emit disconnected(true);
}

bool DatabaseManagerWorker::fileNotAtFault() const
{
    // SQLite's extended codes carry the primary code in the low byte. A failed write is 778, which
    // is 3 * 256 + 10, so the mask leaves 10 and the file is kept. A file that cannot be decrypted
    // gives 26, which matches none of the three.
    const int code = m_lastSqliteCode & 0xff;
    return code == SQLITE_CODE_BUSY || code == SQLITE_CODE_IOERR || code == SQLITE_CODE_FULL;
}

// The account name in the second text gives each account a key of its own. Both texts must stay
// the same from run to run, because the stored key is looked up by them.
KeychainKeyLabels DatabaseManagerWorker::keyLabels(const QString& username)
{
    return {QStringLiteral("com.%1.%2.keys.database").arg(SettingsManager::ORGANIZATION_NAME, SettingsManager::APPLICATION_NAME),
            QStringLiteral("%1 Database %2").arg(SettingsManager::APPLICATION_NAME, username)};
}

QString DatabaseManagerWorker::accountKey(const QString& username)
{
    const KeychainKeyLabels labels = keyLabels(username);
    SecretBuffer key = KeychainAesStore::findKey(labels);
    // A miss is the normal case at an account's first sign-in. If creating fails too, the empty
    // result sends connect() to the derived key.
    if (key.isEmpty())
        key = KeychainAesStore::createKey(labels);
    if (key.isEmpty())
        return QString();
    // fromRawData() wraps the bytes without copying them, so key has to live until toHex() has
    // made its own text. A 32-byte key gives 64 digits, one of the two lengths
    // isPlainHexPassphrase() takes.
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(key.constData()), key.size()).toHex());
}

// Gives the same key each time for the same name and mask, which is what lets connect() open files
// from before the account had a stored key. The hash is already 64 hex characters; those
// characters are masked as bytes and written as hex once more, which makes 128 digits.
QString DatabaseManagerWorker::createDatabaseKey(const QString& username)
{
    const QByteArray sha256Hex = QCryptographicHash::hash(username.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(Utils::xorData(sha256Hex, keyMask()).toHex());
}

void DatabaseManagerWorker::noteFailure(const QSqlError& error)
{
    bool ok = false;
    // An error without a numeric code leaves ok false, and the code noted earlier stays in place.
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok)
        m_lastSqliteCode = code;
}

// Opens, unlocks, re-keys if asked, then checks the schema. The order is fixed, since SQLCipher
// needs the key before another statement reads the file. A false result can leave the connection
// open, and closing it is up to connect().
bool DatabaseManagerWorker::initDatabase(const QString& passphrase, const QString& rekeyTo)
{
    if (!m_db.open()) {
        noteFailure(m_db.lastError());
        qWarning().noquote().nospace() << m_db.lastError().text() << " Error: Could not connect to the database";
        return false;
    }
    if (!setDatabaseKey(passphrase))
        return false;
    // A re-key works only on a file that is already unlocked, hence after the key check. Its
    // outcome is not passed on, because the file can be used under either key.
    if (!rekeyTo.isEmpty())
        rekeyDatabase(rekeyTo);
    const int version = getDbVersion();
    // -1 is the failure mark of getDbVersion(). It must be caught here, or migrateDb() would take
    // it for a very old version and run its lists.
    if (version == -1)
        return false;
    if (version == LATEST_DB_VERSION)
        return true;
    return migrateDb(version);
}

void DatabaseManagerWorker::rekeyDatabase(const QString& passphrase)
{
    // On failure the file stays under its old key and is re-keyed on the next connection.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!isPlainHexPassphrase(passphrase) || !query.exec(SQL_REKEY.arg(passphrase)))
        qWarning().noquote().nospace() << "Database re-key error: " << query.lastError().text();
    else
        qInfo("Database re-keyed with the account's key");
}

bool DatabaseManagerWorker::setDatabaseKey(const QString& passphrase)
{
    // Neither the passphrase nor the statement is ever logged.
    if (!isPlainHexPassphrase(passphrase)) {
        qWarning("Set database key error: malformed passphrase");
        return false;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Success here means that the key was taken, not that it fits.
    if (!query.exec(SQL_KEY.arg(passphrase))) {
        noteFailure(query.lastError());
        qWarning().noquote().nospace() << "Set database key error: " << query.lastError().text();
        return false;
    }
    // A wrong key shows up at this read. A file just created is empty and passes with whatever key
    // was set, which becomes the key it is written with.
    if (!query.exec(SQL_CHECK_KEY)) {
        noteFailure(query.lastError());
        qWarning().noquote().nospace() << "Invalid database encryption key: " << query.lastError().text();
        return false;
    }
    return true;
}

int DatabaseManagerWorker::getDbVersion()
{
    if (!isOpen())
        return -1;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(SQL_USER_VERSION)) {
        noteFailure(query.lastError());
        qWarning().noquote().nospace() << "Could not retrieve database version: " << query.lastError().text();
        return -1;
    }
    if (!query.next()) {
        qWarning("Could not retrieve database version, empty version.");
        return -1;
    }
    // SQLite reports 0 for a file whose version was never set, which is how a new file comes to
    // migrateDb() as version 0.
    return query.value(QStringLiteral("user_version")).toInt();
}

bool DatabaseManagerWorker::migrateDb(int version)
{
    if (!isOpen())
        return false;
    // The resource is linked into the program; nothing to register.
    QFile file(MIGRATIONS_FILE);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Couldn't open migration file !");
        return false;
    }
    const QByteArray json = file.readAll();
    file.close();
    // A parse result that is not an object turns into an empty map, so the lookups below find
    // empty lists.
    const QVariantMap migrations = JsonProcessor::parseData(json).toMap();

    QSqlQuery query(m_db);
    // A new file skips the numbered steps and gets the whole present layout from one list. An
    // empty list has to be caught here, because executeTransaction() would commit nothing and
    // report success.
    if (version == 0) {
        const QStringList statements = migrations.value(QStringLiteral("current")).toStringList();
        if (statements.isEmpty()) {
            qWarning().noquote().nospace() << "Empty current migration definition during db migration: "
                                 << query.lastError().text();
            return false;
        }
        return executeTransaction(query, statements);
    }
    // Each step has its own transaction. If the latest version were 3, a file at 1 would run list
    // 2 and then list 3, and a failure in 3 would leave the work of 2 committed. The lists have to
    // set user_version themselves, as no method here writes it. A file above the latest version
    // runs no step and is accepted as it is.
    for (int next = version + 1; next <= LATEST_DB_VERSION; ++next) {
        const QStringList statements = migrations.value(QString::number(next)).toStringList();
        if (!executeTransaction(query, statements))
            return false;
    }
    return true;
}

// Runs the list as one unit. Once the transaction has begun, an empty statement, a failed
// statement or a failed commit is followed by a rollback. Table changes and user_version are both
// part of an SQLite transaction, so neither a half-built schema nor a version number ahead of it
// stays behind.
bool DatabaseManagerWorker::executeTransaction(QSqlQuery& query, const QStringList& statements)
{
    if (!query.exec(SQL_BEGIN_EXCLUSIVE)) {
        noteFailure(query.lastError());
        qWarning().noquote().nospace() << "Could not begin transaction during db migration: " << query.lastError().text();
        return false;
    }
    for (const QString& statement : statements) {
        if (statement.isEmpty()) {
            qWarning().noquote().nospace() << "Empty migration query within transaction during db migration: "
                                 << query.lastError().text();
            query.exec(SQL_ROLLBACK);
            return false;
        }
        if (!query.exec(statement)) {
            noteFailure(query.lastError());
            qWarning().noquote().nospace() << "Could not execute query within transaction during db migration: "
                                 << query.lastError().text();
            query.exec(SQL_ROLLBACK);
            return false;
        }
    }
    if (!query.exec(SQL_COMMIT)) {
        noteFailure(query.lastError());
        qWarning().noquote().nospace() << "Could not commit transaction during db migration: " << query.lastError().text();
        // A commit refused because the file is busy leaves the transaction open; the rollback ends
        // it and gives up the lock.
        query.exec(SQL_ROLLBACK);
        return false;
    }
    return true;
}

bool DatabaseManagerWorker::deleteDatabaseFile()
{
    // The job history exists nowhere else, so an unreadable file is moved aside rather than
    // deleted (replacing an older one), its journal with it so it cannot roll into a new file.
    closeConnection();
    const QString path = m_db.databaseName();
    // False tells connect() that the path was not freed, so it does not try to create a new file
    // there.
    if (!QFile::exists(path))
        return false;
    const QString aside = path + UNREADABLE_SUFFIX;
    // QFile::rename() does not overwrite, so whatever was set aside earlier has to go first.
    QFile::remove(aside);
    QFile::remove(aside + JOURNAL_SUFFIX);
    if (!QFile::rename(path, aside))
        return false;
    if (QFile::exists(path + JOURNAL_SUFFIX))
        QFile::rename(path + JOURNAL_SUFFIX, aside + JOURNAL_SUFFIX);
    qWarning("Unreadable database moved aside, a new one is created");
    return true;
}

void DatabaseManagerWorker::removeNewDatabaseFile()
{
    // The file just created failed too: drop it, keep what was moved aside.
    closeConnection();
    // By now the path names the file created after the move; the older one lies under its new name
    // and is not touched.
    const QString path = m_db.databaseName();
    QFile::remove(path);
    QFile::remove(path + JOURNAL_SUFFIX);
}

// Ends a transaction the caller has begun: commit if its steps went well, otherwise rollback,
// which also follows a failed commit. True comes back only after a finished commit, so callers can
// emit the result as their answer. The text in what serves only to label the log lines.
bool DatabaseManagerWorker::endTransaction(bool ok, const char* what)
{
    if (ok) {
        if (m_db.commit())
            return true;
        qWarning().noquote().nospace() << what << " commit error: " << m_db.lastError().text();
    }
    if (!m_db.rollback())
        qWarning().noquote().nospace() << what << " rollback error: " << m_db.lastError().text();
    return false;
}

// --- jobs ------------------------------------------------------------------------------------

void DatabaseManagerWorker::addJob(JobData jobData)
{
    if (!isOpen()) {
        emit addJobDone(false);
        return;
    }
    const QVariant jobId = jobData.value(JobDataField::JobId);
    const int jobType = jobData.value(JobDataField::JobType).toInt();

    // Covers the job row, its items and the restore data together, so a failure in the last of
    // them also undoes the first.
    if (!m_db.transaction()) {
        qWarning().noquote().nospace() << "Add job error: " << m_db.lastError().text();
        emit addJobDone(false);
        return;
    }
    bool ok = true;
    {
        // The inner block ends this query before the later steps, so it is not still open at the
        // commit or rollback.
        QSqlQuery query(m_db);
        for (const QString& statement : splitStatements(SQL_JOBS_UPSERT)) {
            query.prepare(statement);
            query.bindValue(QStringLiteral(":job_id"), jobId);
            // The group_id column holds the job type, and getJobs() reads it back as such.
            query.bindValue(QStringLiteral(":group_id"), jobData.value(JobDataField::JobType));
            query.bindValue(QStringLiteral(":state_id"), jobData.value(JobDataField::State));
            query.bindValue(QStringLiteral(":device_name"), jobData.value(JobDataField::DeviceName));
            query.bindValue(QStringLiteral(":num_files"), jobData.value(JobDataField::NumFiles));
            query.bindValue(QStringLiteral(":num_skipped_files"), jobData.value(JobDataField::NumSkippedFiles));
            query.bindValue(QStringLiteral(":num_errors"), jobData.value(JobDataField::NumErrors));
            query.bindValue(QStringLiteral(":total_size"), jobData.value(JobDataField::TotalSize));
            query.bindValue(QStringLiteral(":time_finished"), timeValue(jobData.value(JobDataField::TimeFinished)));
            if (!query.exec()) {
                qWarning().noquote().nospace() << "Add item to jobs error: " << query.lastError().text();
                ok = false;
                // The insert must not run after a failed update, as Changes() would then speak of
                // some earlier statement.
                break;
            }
        }
    }
    // Old items go first; left in place they would come back next to the new ones.
    if (ok)
        ok = deleteJobFilesById(jobId.toLongLong());
    if (ok) {
        QSqlQuery query(m_db);
        // Parsed once and bound again for each item. A new column needs its bindValue() inside the
        // loop too, or each row would repeat the value of the one before.
        query.prepare(SQL_ITEM_INSERT);
        const QList<JobData> items = jobItems(jobData.value(JobDataField::Items));
        for (const JobData& item : items) {
            query.bindValue(QStringLiteral(":job_id"), jobId);
            query.bindValue(QStringLiteral(":item_name"), item.value(JobItemField::ItemName));
            query.bindValue(QStringLiteral(":is_dir"), item.value(JobItemField::IsDir));
            query.bindValue(QStringLiteral(":size"), item.value(JobItemField::Size));
            query.bindValue(QStringLiteral(":snapshot_date"), item.value(JobItemField::SnapshotDate));
            query.bindValue(QStringLiteral(":mod_date"), item.value(JobItemField::ModDate));
            query.bindValue(QStringLiteral(":sha256"), item.value(JobItemField::Sha256));
            query.bindValue(QStringLiteral(":action"), item.value(JobItemField::Action));
            if (!query.exec()) {
                qWarning().noquote().nospace() << "Add item to job_items error: " << query.lastError().text();
                ok = false;
                break;
            }
        }
    }
    // Only jobs of type 1 get a row in restore_job_data; for the others getJobs() finds none and
    // leaves those fields out.
    if (ok && jobType == 1) {
        QSqlQuery query(m_db);
        query.prepare(SQL_RESTORE_INSERT);
        query.bindValue(QStringLiteral(":job_id"), jobId);
        query.bindValue(QStringLiteral(":restore_location"), jobData.value(JobDataField::RestoreLocation));
        query.bindValue(QStringLiteral(":device_id"), jobData.value(JobDataField::DeviceId));
        query.bindValue(QStringLiteral(":snapshot_date"), timeValue(jobData.value(JobDataField::SnapshotDate)));
        query.bindValue(QStringLiteral(":preserve_file_struct"), jobData.value(JobDataField::PreserveFileStruct));
        if (!query.exec()) {
            qWarning().noquote().nospace() << "Add item to restore_job_data error: " << query.lastError().text();
            ok = false;
        }
    }
    // The answer is the commit's: a job is reported saved only once it is on disk.
    emit addJobDone(endTransaction(ok, "Add job"));
}

// Reads the job rows first, then the items and the restore data of each job. A failure at the
// first step hands over an empty list, a later one the jobs as far as they were filled.
void DatabaseManagerWorker::getJobs()
{
    QList<JobData> jobs;
    if (!isOpen()) {
        emit getJobsDone(false, jobs);
        return;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(SQL_JOB_LIST) || !query.exec()) {
        qWarning().noquote().nospace() << "Cannot get the jobs: " << query.lastError().text();
        emit getJobsDone(false, jobs);
        return;
    }
    while (query.next()) {
        JobData job;
        // Columns are read by position, so the column order in SQL_JOB_LIST and these indexes must
        // change together. The casts fix the stored type: ids are signed 64-bit, sizes unsigned.
        job.insert(JobDataField::JobId, static_cast<qint64>(query.value(0).toLongLong()));
        job.insert(JobDataField::JobType, query.value(1).toInt());
        job.insert(JobDataField::State, query.value(2).toInt());
        job.insert(JobDataField::DeviceName, query.value(3).toString());
        job.insert(JobDataField::NumFiles, query.value(4).toInt());
        job.insert(JobDataField::NumSkippedFiles, query.value(5).toInt());
        job.insert(JobDataField::NumErrors, query.value(6).toInt());
        job.insert(JobDataField::TotalSize, static_cast<quint64>(query.value(7).toULongLong()));
        job.insert(JobDataField::TimeFinished, recordTimeFromValue(query.value(8)));
        jobs.append(job);
    }
    // Ends the list query, so that the queries for the single jobs do not run while it is still
    // active.
    query.finish();

    for (JobData& job : jobs) {
        const qint64 jobId = job.value(JobDataField::JobId).toLongLong();
        QSqlQuery items(m_db);
        items.setForwardOnly(true);
        items.prepare(SQL_JOB_ITEMS);
        items.bindValue(QStringLiteral(":job_id"), jobId);
        if (!items.exec()) {
            qWarning().noquote().nospace() << "Cannot get the jobs items: " << items.lastError().text();
            // Jobs before this one carry their items, this one and those after it only their own
            // row. The false flag tells the receiver that the list is not complete.
            emit getJobsDone(false, jobs);
            return;
        }
        QList<JobData> itemList;
        while (items.next()) {
            JobData item;
            item.insert(JobItemField::ItemName, items.value(0).toString());
            item.insert(JobItemField::IsDir, items.value(1).toBool());
            item.insert(JobItemField::Size, static_cast<quint64>(items.value(2).toULongLong()));
            // Item dates stay plain unsigned seconds, unlike the job's finish time, which goes
            // through recordTimeFromValue().
            item.insert(JobItemField::SnapshotDate, items.value(3).toUInt());
            item.insert(JobItemField::ModDate, items.value(4).toUInt());
            item.insert(JobItemField::Sha256, items.value(5).toString());
            item.insert(JobItemField::Action, items.value(6).toInt());
            itemList.append(item);
        }
        job.insert(JobDataField::Items, QVariant::fromValue(itemList));

        QSqlQuery restore(m_db);
        restore.setForwardOnly(true);
        restore.prepare(SQL_RESTORE_DATA);
        restore.bindValue(QStringLiteral(":job_id"), jobId);
        if (!restore.exec()) {
            qWarning().noquote().nospace() << "Cannot get the restore jobs data: " << restore.lastError().text();
            emit getJobsDone(false, jobs);
            return;
        }
        // No row is a normal result and not an error; the job then lacks these four fields
        // altogether, so a reader has to allow for missing keys.
        if (restore.next()) {
            job.insert(JobDataField::RestoreLocation, restore.value(0).toString());
            job.insert(JobDataField::DeviceId, restore.value(1).toString());
            job.insert(JobDataField::SnapshotDate, restore.value(2).toUInt());
            job.insert(JobDataField::PreserveFileStruct, restore.value(3).toBool());
        }
    }
    emit getJobsDone(true, jobs);
}

// Finishing a job drops its stored items and restore data and updates the state, error count and
// finish time of its row. An id that has no row still ends in true, because a statement that
// touches nothing does not fail.
void DatabaseManagerWorker::updateFinishedJobData(qlonglong jobId, int jobState, int numErrors,
                                                  QDateTime timeFinished)
{
    if (!isOpen() || !m_db.transaction()) {
        // Only a failed begin is logged; a closed database is answered without a log line.
        if (isOpen())
            qWarning().noquote().nospace() << "updateFinishedJob failed: " << m_db.lastError().text();
        emit updateFinishedJobDone(false);
        return;
    }
    // One transaction: a failed step leaves the job as it was, items included.
    const bool ok = deleteJobFilesById(jobId) && deleteRestoreJobDataById(jobId)
        && updateFinishedJob(jobId, jobState, numErrors, timeFinished);
    emit updateFinishedJobDone(endTransaction(ok, "updateFinishedJob"));
}

void DatabaseManagerWorker::deleteJobDataById(qlonglong jobId)
{
    if (!isOpen() || !m_db.transaction()) {
        if (isOpen())
            qWarning().noquote().nospace() << "Remove item from jobs table error: " << m_db.lastError().text();
        emit deleteJobDataByIdDone(false);
        return;
    }
    // The chain stops at the first failure, and the rollback then brings back what the earlier
    // steps deleted, so a job never loses just a part of its data here.
    const bool ok = deleteJobById(jobId) && deleteJobFilesById(jobId) && deleteRestoreJobDataById(jobId);
    emit deleteJobDataByIdDone(endTransaction(ok, "Remove job"));
}

// Runs one statement whose only placeholder is :job_id. It opens no transaction, so the caller
// decides what belongs together. Deleting nothing counts as success, which addJob() needs when it
// clears the items of a job that is new.
bool DatabaseManagerWorker::runJobStatement(const QString& sql, qint64 jobId, const char* message)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(sql);
    query.bindValue(QStringLiteral(":job_id"), jobId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << message << query.lastError().text();
        return false;
    }
    return true;
}

bool DatabaseManagerWorker::deleteJobFilesById(qint64 jobId)
{
    return runJobStatement(SQL_DELETE_JOB_ITEMS, jobId, "Remove item from job_items table error: ");
}

bool DatabaseManagerWorker::deleteRestoreJobDataById(qint64 jobId)
{
    return runJobStatement(SQL_DELETE_RESTORE_DATA, jobId, "Remove item from restore_job_data table error: ");
}

bool DatabaseManagerWorker::deleteJobById(qint64 jobId)
{
    return runJobStatement(SQL_DELETE_JOB, jobId, "Remove item from jobs table error: ");
}

bool DatabaseManagerWorker::updateFinishedJob(qint64 jobId, int jobState, int numErrors,
                                              const QDateTime& timeFinished)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(SQL_FINISH_JOB);
    query.bindValue(QStringLiteral(":job_id"), jobId);
    query.bindValue(QStringLiteral(":state_id"), jobState);
    query.bindValue(QStringLiteral(":num_errors"), numErrors);
    // Converted to seconds like the finish time in addJob(), so that getJobs() can read both in
    // the same way.
    query.bindValue(QStringLiteral(":time_finished"), recordTimeToSeconds(timeFinished));
    if (!query.exec()) {
        qWarning().noquote().nospace() << "updateFinishedJob failed: " << query.lastError().text();
        return false;
    }
    return true;
}

// --- tickets ---------------------------------------------------------------------------------

// An upsert text (the update, then the insert for when the update changed no row), each
// statement prepared once on a query of its own and run for as many rows as come.
class DatabaseManagerWorker::PreparedUpsert
{
public:
    using Values = std::initializer_list<std::pair<QString, QVariant>>;

    PreparedUpsert(const QSqlDatabase& db, const QString& sql, const char* message) : m_message(message)
    {
        // Collects the :name markers of each statement, because the two halves name different
        // sets. In SQL_TICKET_UPSERT the update names four values and the insert seven. The
        // pattern would also match inside a quoted literal, so the texts must not hold such a word
        // there.
        static const QRegularExpression placeholder(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*"));
        for (const QString& text : splitStatements(sql)) {
            Statement statement{QSqlQuery(db), {}};
            statement.query.prepare(text);
            QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
            while (it.hasNext())
                statement.names.insert(it.next().captured());
            // Copies of a QSqlQuery share one result, so the prepared statement survives being put
            // into the list.
            m_statements.append(statement);
        }
    }

    // Binds the values each statement names and runs the statements in turn; false at the first
    // failure, logged with the operation's message.
    bool run(Values values)
    {
        // The statements run in the order of the text, as the insert asks Changes() about the
        // update just before it. A failed update returns before the insert is reached.
        for (Statement& statement : m_statements) {
            for (const auto& value : values) {
                // One list of values serves both statements, and each takes just those it names.
                if (statement.names.contains(value.first))
                    statement.query.bindValue(value.first, value.second);
            }
            if (!statement.query.exec()) {
                qWarning().noquote().nospace() << m_message << statement.query.lastError().text();
                return false;
            }
        }
        return true;
    }

private:
    struct Statement
    {
        QSqlQuery query;
        QSet<QString> names;
    };

    QVector<Statement> m_statements;
    // Only the pointer is kept, so the text must outlive the object, as the string literals passed
    // in do.
    const char* m_message;
};

bool DatabaseManagerWorker::insertTicketType(PreparedUpsert& upsert, const QString& name, quint32 typeId)
{
    return upsert.run({{QStringLiteral(":name"), name}, {QStringLiteral(":type_id"), typeId}});
}

// Writes the ticket's own row only; its messages are written by insertTicketsData() through a
// second upsert.
bool DatabaseManagerWorker::insertTicket(PreparedUpsert& upsert, const TicketData& ticket)
{
    return upsert.run({{QStringLiteral(":ticket_id"), ticket.getTicketId()},
                       {QStringLiteral(":type_id"), ticket.getTypeId()},
                       {QStringLiteral(":is_closed"), ticket.isClosed()},
                       {QStringLiteral(":user"), ticket.getUser()},
                       {QStringLiteral(":subject"), ticket.getSubject()},
                       {QStringLiteral(":created"), recordTimeToSeconds(ticket.getCreated())},
                       {QStringLiteral(":modified"), recordTimeToSeconds(ticket.getModified())}});
}

// The ticket id comes from the enclosing ticket and ties the message to it. The sender type is
// stored as a number, which getTicketMessages() reads back and isLastMessageFromUser() compares.
bool DatabaseManagerWorker::insertTicketMessage(PreparedUpsert& upsert, quint32 ticketId,
                                                const TicketMessageData& message)
{
    return upsert.run({{QStringLiteral(":message_id"), message.getMessageId()},
                       {QStringLiteral(":ticket_id"), ticketId},
                       {QStringLiteral(":text"), message.getText()},
                       {QStringLiteral(":timestamp"), recordTimeToSeconds(message.getTimestamp())},
                       {QStringLiteral(":sender_type"), static_cast<int>(message.getSenderType())},
                       {QStringLiteral(":is_read"), message.isRead()}});
}

void DatabaseManagerWorker::insertTicketTypes(TicketTypeDataList types)
{
    if (!isOpen()) {
        emit insertTicketTypesDone(false);
        return;
    }
    bool ok = true;
    {
        PreparedUpsert upsert(m_db, SQL_TYPE_UPSERT, "Insert ticket type error: ");
        // The call stands to the left of && so that it runs for each type, even after one has
        // failed; the other way round the first failure would skip the rest. Types stored earlier
        // but absent from the list stay until clearTicketTypes().
        for (const TicketTypeData& type : qAsConst(types))
            ok = insertTicketType(upsert, type.getName(), type.getId()) && ok;
    }
    emit insertTicketTypesDone(ok);
}

void DatabaseManagerWorker::insertTicketsData(TicketDataList tickets)
{
    if (!isOpen()) {
        emit insertTicketsDataDone(false);
        return;
    }
    // One transaction for the whole list: statements on their own were each committed to disk
    // with its own sync. A row that fails is still passed over as before, and the rest is kept.
    const bool inTransaction = m_db.transaction();
    if (!inTransaction)
        qWarning().noquote().nospace() << "Insert tickets: no transaction, rows written one by one: "
                                       << m_db.lastError().text();
    bool ok = true;
    {
        // Both upserts live for the whole list, so their statements are prepared once, and the
        // inner block lets them go before the commit. A ticket and a message upsert may alternate,
        // since each run() does its update and insert back to back.
        PreparedUpsert ticketUpsert(m_db, SQL_TICKET_UPSERT, "Insert ticket error: ");
        PreparedUpsert messageUpsert(m_db, SQL_MESSAGE_UPSERT, "Insert ticket message error: ");
        for (const TicketData& ticket : qAsConst(tickets)) {
            ok = insertTicket(ticketUpsert, ticket) && ok;
            for (const TicketMessageData& message : ticket.getMessages())
                ok = insertTicketMessage(messageUpsert, ticket.getTicketId(), message) && ok;
        }
    }
    // Unlike in endTransaction(), a failed row does not lead to a rollback: the rows that went in
    // are committed and the signal still says false. Only a failed commit takes back the whole
    // list. Without a transaction each row is already stored and there is nothing to commit.
    if (inTransaction && !m_db.commit()) {
        qWarning().noquote().nospace() << "Insert tickets commit error: " << m_db.lastError().text();
        if (!m_db.rollback())
            qWarning().noquote().nospace() << "Insert tickets rollback error: " << m_db.lastError().text();
        ok = false;
    }
    emit insertTicketsDataDone(ok);
}

void DatabaseManagerWorker::markAsRead(QSet<qint32> messageIds)
{
    if (!isOpen()) {
        emit markAsReadDone(false);
        return;
    }
    bool ok = true;
    QSqlQuery query(m_db);
    // One failed id does not stop the others; it only turns the answer to false. An id that is not
    // stored changes no row and counts as done.
    for (qint32 id : qAsConst(messageIds)) {
        query.prepare(SQL_MARK_READ);
        query.bindValue(QStringLiteral(":message_id"), id);
        if (!query.exec())
            ok = false;
    }
    emit markAsReadDone(ok);
}

bool DatabaseManagerWorker::deleteTicket(quint32 ticketId)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(SQL_DELETE_TICKET);
    query.bindValue(QStringLiteral(":ticket_id"), ticketId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << "Delete ticket error: " << query.lastError().text();
        return false;
    }
    return true;
}

// Removes the messages by their ticket, so it also works when the ticket's own row is already
// gone.
bool DatabaseManagerWorker::deleteTicketMessages(quint32 ticketId)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(SQL_DELETE_TICKET_MESSAGES);
    query.bindValue(QStringLiteral(":ticket_id"), ticketId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << "Delete ticket messages error: " << query.lastError().text();
        return false;
    }
    return true;
}

bool DatabaseManagerWorker::deleteMessage(qint32 messageId)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(SQL_DELETE_MESSAGE);
    query.bindValue(QStringLiteral(":message_id"), messageId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << "Delete message error: " << query.lastError().text();
        return false;
    }
    return true;
}

// The set handed back names the tickets whose own delete ran without error, whether or not a row
// was there. If only the messages of a ticket could not be removed, its id is still in the set and
// the flag is false.
void DatabaseManagerWorker::deleteTicketsData(QSet<quint32> ticketIds)
{
    QSet<quint32> deleted;
    if (!isOpen()) {
        emit deleteTicketsDataDone(false, deleted);
        return;
    }
    bool ok = true;
    for (quint32 id : qAsConst(ticketIds)) {
        if (deleteTicket(id))
            deleted.insert(id);
        else
            ok = false;
        // Tried even when the ticket's own row could not be deleted, since the two statements do
        // not depend on each other.
        if (!deleteTicketMessages(id))
            ok = false;
    }
    emit deleteTicketsDataDone(ok, deleted);
}

// With ids 1, 2 and 3 where the delete of 2 fails, the answer is false with the set {1, 3}, so the
// receiver knows which ones are gone.
void DatabaseManagerWorker::deleteMessages(QSet<qint32> messageIds)
{
    QSet<qint32> deleted;
    if (!isOpen()) {
        emit deleteMessagesDone(false, deleted);
        return;
    }
    bool ok = true;
    for (qint32 id : qAsConst(messageIds)) {
        if (deleteMessage(id))
            deleted.insert(id);
        else
            ok = false;
    }
    emit deleteMessagesDone(ok, deleted);
}

void DatabaseManagerWorker::getTicketTypes()
{
    TicketTypeDataList types;
    if (!isOpen()) {
        emit getTicketTypesDone(false, types);
        return;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Both failures leave their reason in the same lastError(), so one log line serves for the two
    // steps.
    if (!query.prepare(SQL_TYPES) || !query.exec()) {
        qWarning().noquote().nospace() << "Could not get ticket types: " << query.lastError().text();
        emit getTicketTypesDone(false, types);
        return;
    }
    while (query.next())
        types.append(TicketTypeData(query.value(0).toUInt(), query.value(1).toString()));
    emit getTicketTypesDone(true, types);
}

// Messages come in the order SQLite delivers them, as the statement sets none. A failed read is
// logged and gives an empty list, just like a ticket that has no messages.
TicketMessageDataList DatabaseManagerWorker::getTicketMessages(quint32 ticketId) const
{
    TicketMessageDataList messages;
    if (!isOpen())
        return messages;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(SQL_TICKET_MESSAGES);
    query.bindValue(QStringLiteral(":ticket_id"), ticketId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << "Could not get ticket messages: " << query.lastError().text();
        return messages;
    }
    while (query.next()) {
        messages.append(TicketMessageData(query.value(0).toInt(), query.value(1).toString(),
                                          recordTimeFromValue(query.value(2)),
                                          static_cast<quint8>(query.value(3).toUInt()), query.value(4).toBool()));
    }
    return messages;
}

// Relies on the column order that SQL_TICKETS and SQL_TICKET share, so the two must change
// together. The id comes from the caller, hence column 0 is not read here. The messages are
// fetched while the outer row is still current, which works because getTicketMessages() uses a
// query of its own.
TicketData DatabaseManagerWorker::ticketFromRow(const QSqlQuery& query, quint32 ticketId) const
{
    return TicketData(ticketId, query.value(1).toUInt(), query.value(2).toLongLong() != 0,
                      query.value(3).toString(), query.value(4).toString(), recordTimeFromValue(query.value(5)),
                      recordTimeFromValue(query.value(6)), getTicketMessages(ticketId));
}

// Sends the tickets most recently modified first, each with its messages. That takes one query for
// the list and one for each ticket, so ten tickets need eleven.
void DatabaseManagerWorker::getTicketsData()
{
    TicketDataList tickets;
    if (!isOpen()) {
        emit getTicketsDataDone(false, tickets);
        return;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(SQL_TICKETS) || !query.exec()) {
        qWarning().noquote().nospace() << "Could not get tickets data: " << query.lastError().text();
        emit getTicketsDataDone(false, tickets);
        return;
    }
    while (query.next())
        tickets.append(ticketFromRow(query, query.value(0).toUInt()));
    emit getTicketsDataDone(true, tickets);
}

void DatabaseManagerWorker::getTicketData(uint ticketId)
{
    if (!isOpen()) {
        emit getTicketDataDone(false, TicketData());
        return;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(SQL_TICKET);
    query.bindValue(QStringLiteral(":ticket_id"), ticketId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << "Could not get ticket data: " << query.lastError().text();
        emit getTicketDataDone(false, TicketData());
        return;
    }
    // An unknown id is answered like a failure, with an empty ticket, but without a log line.
    if (!query.next()) {
        emit getTicketDataDone(false, TicketData());
        return;
    }
    emit getTicketDataDone(true, ticketFromRow(query, ticketId));
}

bool DatabaseManagerWorker::isLastMessageFromUser(quint32 ticketId)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(SQL_NEWEST_SENDER);
    query.bindValue(QStringLiteral(":ticket_id"), ticketId);
    if (!query.exec()) {
        qWarning().noquote().nospace() << "Is last message from user error: " << query.lastError().text();
        return false;
    }
    // A ticket without messages gives no row and so does not count as waiting for an answer.
    return query.next() && query.value(0).toInt() == TicketMessageData::SENDER_USER;
}

void DatabaseManagerWorker::checkForUnansweredMessages()
{
    if (!isOpen()) {
        emit checkForUnansweredMessagesDone(false, false);
        return;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(SQL_OPEN_TICKETS) || !query.exec()) {
        qWarning().noquote().nospace() << "Could not get unclosed tickets data: " << query.lastError().text();
        emit checkForUnansweredMessagesDone(false, false);
        return;
    }
    // Stops at the first open ticket whose newest message came from the user, as one is enough for
    // the answer. The first flag says that the open tickets could be read, the second that such a
    // ticket was found; with no open ticket the result is true and false.
    while (query.next()) {
        if (isLastMessageFromUser(query.value(0).toUInt())) {
            emit checkForUnansweredMessagesDone(true, true);
            return;
        }
    }
    emit checkForUnansweredMessagesDone(true, false);
}

void DatabaseManagerWorker::getNewMessagesCount()
{
    if (!isOpen()) {
        emit getNewMessagesCountDone(false, 0);
        return;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // COUNT(*) gives one row even for an empty table, so a missing row is an error here and not a
    // count of zero.
    if (!query.prepare(SQL_UNREAD_COUNT) || !query.exec() || !query.next()) {
        qWarning().noquote().nospace() << "Get new messages count error: " << query.lastError().text();
        emit getNewMessagesCountDone(false, 0);
        return;
    }
    emit getNewMessagesCountDone(true, query.value(0).toInt());
}

void DatabaseManagerWorker::clearTicketTypes()
{
    if (!isOpen()) {
        emit clearTicketTypesDone(false);
        return;
    }
    QSqlQuery query(m_db);
    // Empties the table with a single statement; a table that is already empty is a success too.
    if (!query.exec(SQL_CLEAR_TYPES)) {
        qWarning().noquote().nospace() << "Clear ticket types error: " << query.lastError().text();
        emit clearTicketTypesDone(false);
        return;
    }
    emit clearTicketTypesDone(true);
}
