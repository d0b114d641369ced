/*
 * Connects Qt's SQL classes to one SQLite connection handle. open() creates the handle,
 * createResult() hands out results that run statements on it, and close() finalizes those
 * statements before it closes the handle. The transaction methods share one helper that runs fixed
 * SQL, while tables() goes through an ordinary query. The handle is null exactly while the driver
 * is closed.
 */
#include "databasemodule/sqlcipher/sqlcipherdriver.h"

#include <sqlcipher/sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "databasemodule/sqlcipher/sqlcipherresult.h"

SqlCipherDriver::SqlCipherDriver(QObject* parent)
    : QSqlDriver(parent)
{
}

SqlCipherDriver::~SqlCipherDriver()
{
    close();
}

bool SqlCipherDriver::hasFeature(DriverFeature feature) const
{
    // QuerySize falls to the default, in line with SqlCipherResult::size(), which returns -1.
    switch (feature) {
    case Transactions:
    case PreparedQueries:
    case NamedPlaceholders:
    case PositionalPlaceholders:
    case LastInsertId:
    case BLOB:
    case Unicode:
    case SimpleLocking:
        return true;
    default:
        return false;
    }
}

QSqlError SqlCipherDriver::makeError(const QString& driverText, QSqlError::ErrorType type) const
{
    if (!m_db)
        return QSqlError(driverText, QString(), type);
    // SQLite keeps only the outcome of the latest call on the handle, so build the error before
    // making another call.
    const int code = sqlite3_errcode(m_db);
    return QSqlError(driverText, QString::fromUtf8(sqlite3_errmsg(m_db)), type, QString::number(code));
}

bool SqlCipherDriver::open(const QString& db, const QString&, const QString&, const QString&, int,
                           const QString&)
{
    if (isOpen())
        close();
    const QByteArray path = db.toUtf8();
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message and must
        // still be closed. m_db stays null, so a later close() returns early and keeps the open
        // error.
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                       : QString::fromUtf8(sqlite3_errstr(rc));
        if (handle)
            sqlite3_close(handle);
        setLastError(QSqlError(tr("Error opening database"), message, QSqlError::ConnectionError,
                               QString::number(rc)));
        setOpenError(true);
        return false;
    }
    m_db = handle;
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::close()
{
    if (!m_db)
        return;
    // sqlite3_close() refuses while statements remain, hence this order. Finalized results stay
    // registered until destroyed, and their exec() fails until they are prepared again.
    const QSet<SqlCipherResult*> results = m_results;
    for (SqlCipherResult* result : results)
        result->finalize();
    sqlite3_close(m_db);
    m_db = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* SqlCipherDriver::createResult() const
{
    return new SqlCipherResult(this);
}

bool SqlCipherDriver::execSimple(const char* sql, const QString& driverText)
{
    if (!m_db) {
        setLastError(QSqlError(driverText, tr("Database is not open"), QSqlError::TransactionError));
        return false;
    }
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        setLastError(makeError(driverText, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool SqlCipherDriver::beginTransaction()
{
    return execSimple("BEGIN", tr("Unable to begin transaction"));
}

bool SqlCipherDriver::commitTransaction()
{
    return execSimple("COMMIT", tr("Unable to commit transaction"));
}

bool SqlCipherDriver::rollbackTransaction()
{
    return execSimple("ROLLBACK", tr("Unable to rollback transaction"));
}

// The type is a bit mask: QSql::AllTables (255) includes the Tables bit (1), but QSql::Views (4)
// does not and yields an empty list, as does a failed query.
QStringList SqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!m_db || !(type & QSql::Tables))
        return names;
    // The query takes ownership of the result and deletes it.
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        while (query.next())
            names << query.value(0).toString();
    }
    return names;
}
