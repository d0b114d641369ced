#pragma once

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

struct sqlite3_stmt;
class SqlCipherDriver;

// One statement of an SqlCipherDriver connection. Only the first statement of the text is
// prepared; results are read forward only, straight from the current row.
class SqlCipherResult : public QSqlResult
{
public:
    explicit SqlCipherResult(const SqlCipherDriver* driver);
    ~SqlCipherResult() override;

    // Drops the statement; called by the driver before it closes the handle.
    void finalize();

protected:
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool reset(const QString& query) override;
    bool prepare(const QString& query) override;
    bool exec() override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    bool fetchNext() override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    SqlCipherDriver* cipherDriver() const;
    bool bindAll();
    void setStatementError(const QString& text, QSqlError::ErrorType type);

    sqlite3_stmt* m_stmt = nullptr;
    bool m_pendingRow = false; // exec() stepped onto the first row and nobody fetched it yet
    bool m_onRow = false;      // columns can be read
    int m_rowsAffected = -1;
    QVariant m_lastInsertId;
    QSqlRecord m_record;
};
