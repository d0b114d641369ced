/*
 * Runs one prepared SQLite statement and serves its rows to QSqlQuery. prepare() compiles the text
 * and describes the columns; exec() binds the values and already takes the first step, so the
 * first fetch only hands over the row found there, and later fetches step on. Column values are
 * read directly from the statement's current row, guarded by m_onRow. Each result registers with
 * its driver for its whole life, so that the driver can finalize the statement before closing the
 * connection.
 */
#include "databasemodule/sqlcipher/sqlcipherresult.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>

#include "databasemodule/sqlcipher/sqlcipherdriver.h"

namespace {

// The first match wins, so the order matters: "BIGINT" gives LongLong and "VARCHAR(20)" falls
// through to String. An expression such as count(*) has no declared type; its null becomes an
// empty text and also gives String. This only describes the column in record(); data() goes by the
// stored value.
QVariant::Type typeOfDecl(const char* decl)
{
    const QByteArray type = QByteArray(decl ? decl : "").toUpper();
    if (type.contains("BOOL"))
        return QVariant::Bool;
    if (type.contains("INT"))
        return QVariant::LongLong;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return QVariant::Double;
    if (type.contains("BLOB"))
        return QVariant::ByteArray;
    return QVariant::String;
}

// QSqlResult is not a QObject and has no tr() of its own, so this supplies the translation
// context.
QString tr(const char* text)
{
    return QCoreApplication::translate("SqlCipherResult", text);
}

} // namespace

SqlCipherResult::SqlCipherResult(const SqlCipherDriver* driver)
    : QSqlResult(driver)
{
    // Works on a const driver because m_results is mutable.
    driver->m_results.insert(this);
}

SqlCipherResult::~SqlCipherResult()
{
    // After the driver closed the connection the statement is already null, and this only clears
    // the row flags.
    finalize();
    if (SqlCipherDriver* d = cipherDriver())
        d->m_results.remove(this);
}

// The downcast holds because the constructor accepts only an SqlCipherDriver.
SqlCipherDriver* SqlCipherResult::cipherDriver() const
{
    // driver() is guarded: null once the driver object is gone.
    return const_cast<SqlCipherDriver*>(static_cast<const SqlCipherDriver*>(driver()));
}

// May be called repeatedly, since the pointer is cleared after use. Clearing both row flags keeps
// data() and fetchNext() away from the freed statement.
void SqlCipherResult::finalize()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_pendingRow = false;
    m_onRow = false;
}

void SqlCipherResult::setStatementError(const QString& text, QSqlError::ErrorType type)
{
    SqlCipherDriver* d = cipherDriver();
    setLastError(d ? d->makeError(text, type) : QSqlError(text, QString(), type));
}

bool SqlCipherResult::reset(const QString& query)
{
    if (!prepare(query))
        return false;
    return exec();
}

bool SqlCipherResult::prepare(const QString& query)
{
    // The old statement and its state go first, so a failed prepare leaves nothing of the previous
    // query to execute or read.
    finalize();
    setActive(false);
    setSelect(false);
    setAt(QSql::BeforeFirstRow);
    m_rowsAffected = -1;
    m_lastInsertId = QVariant();
    m_record.clear();

    SqlCipherDriver* d = cipherDriver();
    if (!d || !d->connection() || !d->isOpen()) {
        setLastError(QSqlError(tr("Unable to prepare statement"), tr("Database is not open"),
                               QSqlError::ConnectionError));
        return false;
    }
    const QByteArray sql = query.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(d->connection(), sql.constData(), sql.size(), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        setStatementError(tr("Unable to prepare statement"), QSqlError::StatementError);
        finalize();
        return false;
    }
    // Empty text or a lone comment compiles with SQLITE_OK but yields no statement. SQLite has no
    // error to report then, so the message is given here.
    if (!m_stmt) {
        setLastError(QSqlError(tr("Unable to prepare statement"), tr("No SQL statement"),
                               QSqlError::StatementError));
        return false;
    }
    // Statements that return no columns, such as a plain INSERT, have a count of 0 and leave the
    // record empty.
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i) {
        QSqlField field(QString::fromUtf8(sqlite3_column_name(m_stmt, i)),
                        typeOfDecl(sqlite3_column_decltype(m_stmt, i)));
        m_record.append(field);
    }
    return true;
}

bool SqlCipherResult::bindAll()
{
    // SQLite numbers parameters from 1 and the value list starts at 0: parameter 3 takes
    // values[2]. A missing value comes back as an invalid QVariant and is bound as NULL.
    const int count = sqlite3_bind_parameter_count(m_stmt);
    const QVector<QVariant> values = boundValues();
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(m_stmt, i);
        // Named parameters take the value bound to their name; '?' takes the value at its place.
        const QVariant value = name ? boundValue(QString::fromUtf8(name)) : values.value(i - 1);
        int rc = SQLITE_OK;
        // A null QString or QByteArray also becomes NULL, whereas an empty but non-null one is
        // stored as zero-length text or blob.
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i);
        } else {
            switch (value.userType()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(m_stmt, i, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray blob = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. That is needed
                // here and for the texts below, because the local buffer is gone when the case
                // ends.
                rc = sqlite3_bind_blob(m_stmt, i, blob.constData(), blob.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray text = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
                rc = sqlite3_bind_text(m_stmt, i, text.constData(), text.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, i, text.constData(), text.size(), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            setStatementError(tr("Unable to bind parameters"), QSqlError::StatementError);
            return false;
        }
    }
    return true;
}

bool SqlCipherResult::exec()
{
    SqlCipherDriver* d = cipherDriver();
    if (!m_stmt || !d || !d->connection()) {
        setLastError(QSqlError(tr("Unable to execute statement"), tr("No prepared statement"),
                               QSqlError::StatementError));
        return false;
    }
    // SQLite rejects new bindings on a statement that has been stepped and not reset. The return
    // value is ignored because it only repeats the failure of an earlier step.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_pendingRow = false;
    m_onRow = false;
    m_rowsAffected = -1;
    m_lastInsertId = QVariant();
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    if (!bindAll())
        return false;

    // This step carries out an INSERT or UPDATE completely. For a query it already lands on the
    // first row, which m_pendingRow saves for fetchNext().
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_pendingRow = true;
    } else if (rc != SQLITE_DONE) {
        setStatementError(tr("Unable to execute statement"), QSqlError::StatementError);
        sqlite3_reset(m_stmt);
        return false;
    }
    // Decided by columns, not by rows, so a SELECT that finds nothing still counts as a select.
    const bool select = sqlite3_column_count(m_stmt) > 0;
    setSelect(select);
    if (!select) {
        // Both values belong to the connection and later statements overwrite them, so they are
        // copied now.
        m_rowsAffected = sqlite3_changes(d->connection());
        m_lastInsertId = QVariant(static_cast<qlonglong>(sqlite3_last_insert_rowid(d->connection())));
    }
    setLastError(QSqlError());
    setActive(true);
    return true;
}

// With two rows, exec() has stepped to the first: call one moves at() from -1 to 0 without
// stepping, call two steps and sets 1, call three gets SQLITE_DONE and returns false.
bool SqlCipherResult::fetchNext()
{
    if (!m_stmt || !isActive())
        return false;
    if (m_pendingRow) {
        m_pendingRow = false;
        m_onRow = true;
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    // Covers an empty result and one read to its end. Another sqlite3_step() after SQLITE_DONE
    // could run the statement again from the start.
    if (!m_onRow)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        setAt(at() + 1);
        return true;
    }
    m_onRow = false;
    if (rc != SQLITE_DONE)
        setStatementError(tr("Unable to fetch row"), QSqlError::StatementError);
    sqlite3_reset(m_stmt);
    return false;
}

// At row 3 only index 4 succeeds; 2 and 5 both return false and leave the position as it is.
bool SqlCipherResult::fetch(int index)
{
    // Forward only: the next row is the only one within reach.
    if (index == at() + 1 || (at() == QSql::BeforeFirstRow && index == 0))
        return fetchNext();
    return false;
}

// Works only before any row was fetched; going back to the first row needs a new exec().
bool SqlCipherResult::fetchFirst()
{
    if (at() != QSql::BeforeFirstRow)
        return false;
    return fetchNext();
}

bool SqlCipherResult::fetchLast()
{
    // The statement only steps forward and keeps no rows, so the last row cannot be reached
    // without losing it.
    return false;
}

QVariant SqlCipherResult::data(int field)
{
    if (!m_onRow || !m_stmt || field < 0 || field >= sqlite3_column_count(m_stmt))
        return QVariant();
    // The storage class of this one value decides, so rows of the same column can give different
    // types, and a 1 in a BOOL column arrives as a qlonglong.
    switch (sqlite3_column_type(m_stmt, field)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, field)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, field));
    case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(m_stmt, field);
        const int size = sqlite3_column_bytes(m_stmt, field);
        return QVariant(QByteArray(static_cast<const char*>(blob), size));
    }
    case SQLITE_TEXT: {
        // Fetch the text before its size, so that the byte count refers to the UTF-8 form. The
        // pointer lasts only until the statement moves on; fromUtf8() makes its own copy.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, field));
        const int size = sqlite3_column_bytes(m_stmt, field);
        return QVariant(QString::fromUtf8(text, size));
    }
    case SQLITE_NULL:
    default:
        return QVariant();
    }
}

bool SqlCipherResult::isNull(int field)
{
    // A missing row or an index out of range counts as null, matching the invalid QVariant from
    // data().
    if (!m_onRow || !m_stmt || field < 0 || field >= sqlite3_column_count(m_stmt))
        return true;
    return sqlite3_column_type(m_stmt, field) == SQLITE_NULL;
}

// -1 means unknown: the number of rows shows only after stepping through them all.
int SqlCipherResult::size()
{
    return -1;
}

int SqlCipherResult::numRowsAffected()
{
    return m_rowsAffected;
}

QVariant SqlCipherResult::lastInsertId() const
{
    return m_lastInsertId;
}

// Filled by prepare(), so names and types are available before exec() and for empty results. The
// fields carry no row values.
QSqlRecord SqlCipherResult::record() const
{
    return m_record;
}

// Resetting ends a half-read query and lets go of its read lock, but keeps the statement, so
// exec() can run it again without a new prepare().
void SqlCipherResult::detachFromResultSet()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_pendingRow = false;
    m_onRow = false;
}
