#pragma once

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>

struct sqlite3;
class SqlCipherResult;

// Qt SQL driver over the SQLCipher library, on the public QSqlDriver API only. The database
// name is the file path; the file is created when missing. The key is set afterwards with
// "PRAGMA key" like any other statement. Not thread-safe: use it on one thread.
class SqlCipherDriver : public QSqlDriver
{
    Q_OBJECT
public:
    explicit SqlCipherDriver(QObject* parent = nullptr);
    ~SqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host,
              int port, const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;

    // The open handle, or nullptr.
    sqlite3* connection() const { return m_db; }

    // Builds an error from the connection's current SQLite code and message.
    QSqlError makeError(const QString& driverText, QSqlError::ErrorType type) const;

private:
    friend class SqlCipherResult;
    bool execSimple(const char* sql, const QString& driverText);

    sqlite3* m_db = nullptr;
    // Results whose statements must be finalized before the handle closes.
    mutable QSet<SqlCipherResult*> m_results;
};
