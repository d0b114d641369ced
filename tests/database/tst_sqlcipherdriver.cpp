/*
 * Exercises a Qt SQL driver against a real encrypted database file in a temporary directory, going
 * through QSqlDatabase and QSqlQuery as an application would. The first slot creates the file, the
 * connection "main" and the table t. The later slots share that table, so rows left by one are
 * still there for the next, and Qt Test runs the slots in the order they are declared. Slots that
 * need a connection of their own open it through openDb under another name and must remove it
 * before they end.
 */
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "databasemodule/sqlcipher/sqlcipherdriver.h"

namespace {
const QString KEY_PRAGMA = QStringLiteral("PRAGMA key='test passphrase';");
}

class TstSqlCipherDriver : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Empty until initTestCase has filled it, so openDb needs that slot to have run.
    QString m_path;

    // Registers a connection under the given name and applies the key. The handle is returned
    // whether or not the open worked, so callers look at isOpen or at a later query.
    QSqlDatabase openDb(const QString& name, const QString& key = KEY_PRAGMA)
    {
        // The connection takes ownership of the driver, so nothing here deletes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(new SqlCipherDriver, name);
        db.setDatabaseName(m_path);
        if (!db.open())
            return db;
        QSqlQuery q(db);
        // SQLCipher needs the key before the first access to the database. The result is ignored
        // because a wrong key does not fail here, but when a page is first read.
        q.exec(key);
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("driver.db"));
        QSqlDatabase db = openDb(QStringLiteral("main"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QVERIFY(db.driver()->hasFeature(QSqlDriver::Transactions));
        QVERIFY(db.driver()->hasFeature(QSqlDriver::NamedPlaceholders));
        QVERIFY(db.driver()->hasFeature(QSqlDriver::PositionalPlaceholders));
        QVERIFY(db.driver()->hasFeature(QSqlDriver::LastInsertId));
        // SQLite steps through its rows one by one and cannot tell their number in advance, so the
        // driver must not claim this feature.
        QVERIFY(!db.driver()->hasFeature(QSqlDriver::QuerySize));
        QSqlQuery q(db);
        // The table has a column for each kind of value in roundTrip. An INTEGER PRIMARY KEY is
        // SQLite's rowid, which is what lets lastInsertId find the row again by id.
        QVERIFY2(q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, i INTEGER, r REAL, "
                                       "s TEXT, b BLOB, f BOOLEAN)")),
                 qPrintable(q.lastError().text()));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("main"));
    }

    // "in" is the value bound and "out" the value expected back. They differ in type for integers
    // and booleans, which return as qlonglong.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        // A detour through double would lose this value, since a double cannot hold
        // 9223372036854775807 exactly.
        QTest::newRow("int64 max") << "i" << QVariant(std::numeric_limits<qint64>::max())
                                   << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("int64 min") << "i" << QVariant(std::numeric_limits<qint64>::min())
                                   << QVariant(std::numeric_limits<qlonglong>::min());
        // Bound as a signed 32-bit number, this would come back as -1.
        QTest::newRow("uint32 max") << "i" << QVariant(quint32(4294967295u)) << QVariant(qlonglong(4294967295LL));
        // SQLite has no boolean storage class, so true is kept as the integer 1.
        QTest::newRow("bool") << "f" << QVariant(true) << QVariant(qlonglong(1));
        QTest::newRow("real") << "r" << QVariant(2.5) << QVariant(2.5);
        // Pasted into the SQL, this text would end the string literal early. As a bound value it
        // has to come back unchanged.
        QTest::newRow("quotes") << "s" << QVariant(QStringLiteral("it's \"quoted\"; DROP TABLE t; --"))
                                << QVariant(QStringLiteral("it's \"quoted\"; DROP TABLE t; --"));
        // Covers characters of two, three and four UTF-8 bytes, the last being a surrogate pair in
        // QString.
        QTest::newRow("unicode") << "s" << QVariant(QStringLiteral("Grüße 日本 \U0001F600"))
                                 << QVariant(QStringLiteral("Grüße 日本 \U0001F600"));
        // The length is given because the data begins with a zero byte, where a plain C string
        // would end.
        QTest::newRow("blob") << "b" << QVariant(QByteArray("\x00\x01\xff", 3)) << QVariant(QByteArray("\x00\x01\xff", 3));
    }

    void roundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("main"));
        QSqlQuery q(db);
        // Placeholders stand for values only, so the column name goes into the text and the value
        // is bound.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO t (%1) VALUES (:v)").arg(column)));
        q.bindValue(QStringLiteral(":v"), in);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QCOMPARE(q.numRowsAffected(), 1);
        const qlonglong id = q.lastInsertId().toLongLong();
        QVERIFY(id > 0);

        QSqlQuery r(db);
        // Forward-only mode has to be chosen before the query is prepared or executed.
        r.setForwardOnly(true);
        QVERIFY(r.prepare(QStringLiteral("SELECT %1 FROM t WHERE id=?").arg(column)));
        r.addBindValue(id);
        QVERIFY(r.exec());
        QVERIFY(r.next());
        // The type is compared on its own because QVariant equality converts between numeric types
        // and would accept an int for a qlonglong.
        QCOMPARE(r.value(0).userType(), out.userType());
        QCOMPARE(r.value(0), out);
        QVERIFY(!r.next());
    }

    void nullAndRepeatedNamedPlaceholder()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("main"));
        QSqlQuery q(db);
        // A name used twice takes one value; an unbound or null value is stored as NULL.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO t (i, r, s) SELECT :n, :missing, :s WHERE :n = 77")));
        q.bindValue(QStringLiteral(":n"), 77);
        q.bindValue(QStringLiteral(":s"), QVariant(QVariant::String));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // The row is inserted only if the second :n is 77 as well. Left as NULL, it would make the
        // condition fail and the count 0.
        QCOMPARE(q.numRowsAffected(), 1);

        QSqlQuery r(db);
        r.setForwardOnly(true);
        QVERIFY(r.exec(QStringLiteral("SELECT i, r, s FROM t WHERE i=77")));
        QVERIFY(r.next());
        QVERIFY(!r.isNull(0));
        QVERIFY(r.isNull(1));
        QVERIFY(r.isNull(2));
        QVERIFY(r.value(2).isNull());
        QCOMPARE(r.record().fieldName(0), QStringLiteral("i"));
        QCOMPARE(r.record().count(), 3);
    }

    void rowsAffectedByUpdate()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("main"));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t (i) VALUES (500)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t (i) VALUES (500)")));
        QVERIFY(q.prepare(QStringLiteral("UPDATE t SET s='x' WHERE i=:i")));
        q.bindValue(QStringLiteral(":i"), 500);
        QVERIFY(q.exec());
        QCOMPARE(q.numRowsAffected(), 2);
        // Only the binding changes and the prepared statement runs again. No row has i=501, so the
        // count must drop to 0 and not keep the 2 of the previous run.
        q.bindValue(QStringLiteral(":i"), 501);
        QVERIFY(q.exec());
        QCOMPARE(q.numRowsAffected(), 0);
    }

    void lastErrorCarriesSqliteCode_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("code");
        QTest::newRow("syntax") << "SELEKT 1" << "1";
        QTest::newRow("no table") << "SELECT * FROM nowhere" << "1";
        // 19 is SQLite's primary constraint code. The extended code for a duplicate primary key,
        // 1555, would not match.
        QTest::newRow("constraint") << "INSERT INTO t (id) VALUES (1)" << "19";
    }

    void lastErrorCarriesSqliteCode()
    {
        QFETCH(QString, sql);
        QFETCH(QString, code);
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("main"));
        QSqlQuery q(db);
        // Makes sure that id 1 is taken, so the insert under test must collide. OR IGNORE lets
        // this pass when an earlier slot has already stored that row.
        if (code == QLatin1String("19"))
            QVERIFY(q.exec(QStringLiteral("INSERT OR IGNORE INTO t (id) VALUES (1)")));
        QVERIFY(!q.exec(sql));
        QCOMPARE(q.lastError().nativeErrorCode(), code);
        QVERIFY(!q.lastError().databaseText().isEmpty());
        QVERIFY(q.lastError().isValid());
    }

    void commitAndRollback()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("main"));
        QSqlQuery q(db);
        QVERIFY(db.transaction());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t (i) VALUES (9001)")));
        QVERIFY(db.rollback());
        // SQLite does not nest BEGIN, so this also shows that the rollback really ended the first
        // transaction.
        QVERIFY(db.transaction());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t (i) VALUES (9002)")));
        QVERIFY(db.commit());
        // Nothing open: commit fails with the driver's error.
        QVERIFY(!db.commit());
        QVERIFY(db.lastError().isValid());

        // Seen from a second connection to the file.
        QSqlDatabase other = openDb(QStringLiteral("other"));
        {
            // The block destroys the query before the connection is removed below.
            QSqlQuery r(other);
            r.setForwardOnly(true);
            QVERIFY(r.exec(QStringLiteral("SELECT count(*) FROM t WHERE i=9001")));
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toInt(), 0);
            QVERIFY(r.exec(QStringLiteral("SELECT count(*) FROM t WHERE i=9002")));
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toInt(), 1);
        }
        other.close();
        // removeDatabase expects no handle to the connection to be left, so the local copy is
        // cleared first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    void fileIsEncryptedAndNeedsTheKey()
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with these 15 characters and a zero byte, hence the explicit
        // length of 16.
        QVERIFY(f.read(16) != QByteArray("SQLite format 3\0", 16));
        f.close();

        QSqlDatabase wrong = openDb(QStringLiteral("wrong"), QStringLiteral("PRAGMA key='other';"));
        {
            QSqlQuery r(wrong);
            // Reading the schema forces the first page to be decrypted, and that is where the
            // wrong key shows. 26 is SQLite's code for a file that is not a database.
            QVERIFY(!r.exec(QStringLiteral("SELECT count(*) FROM sqlite_master;")));
            QCOMPARE(r.lastError().nativeErrorCode(), QStringLiteral("26"));
        }
        wrong.close();
        wrong = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("wrong"));
    }

    void closeWithLiveQueryAndNotOpen()
    {
        QSqlDatabase db = openDb(QStringLiteral("live"));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QVERIFY(q.exec(QStringLiteral("SELECT i FROM t")));
        // Stops on the first row, so the statement is still active when the connection closes.
        QVERIFY(q.next());
        db.close(); // finalizes the live statement first, or the handle would stay busy
        QVERIFY(!db.isOpen());
        // The query outlives its closed connection and must report failure when used again.
        QVERIFY(!q.exec(QStringLiteral("SELECT 1")));
        q = QSqlQuery();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("live"));
    }
};

QTEST_GUILESS_MAIN(TstSqlCipherDriver)
#include "tst_sqlcipherdriver.moc"
