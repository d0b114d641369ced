/*
 * Runs DatabaseManager against real encrypted files in a temporary folder and checks what
 * connecting does to them: create, re-key, migrate, set aside or leave alone. A typical test
 * prepares a file with the sqlcipher command line, connects through the manager, then reads the
 * result back with the command line, so the manager's own view is not what is trusted. One manager
 * and one log capture are shared by the tests; the log is emptied before each test and the
 * connection closed after it. Tests use their own account name, and so their own file, except
 * where a later one reuses the first account.
 */
#include <functional>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "databasemodule/databasemanager.h"
#include "databasemodule/sqlcipher/sqlcipherdriver.h"
#include "dbtestsupport.h"

using dbtest::answer;

class TstDatabaseConnection : public QObject
{
    Q_OBJECT
private:
    // Holds the databases and the key store once initTestCase has pointed the environment here;
    // the folder is deleted with the test object.
    QTemporaryDir m_dir;
    dbtest::LogCapture m_log;
    DatabaseManager* m_db = nullptr;

    // The manager answers by signal, so this waits for connected and returns its first argument. A
    // time-out gives an empty list and counts as a failed connection.
    bool connectAs(const QString& user)
    {
        const QList<QVariant> a = answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(user); });
        return !a.isEmpty() && a.at(0).toBool();
    }
    bool disconnectDb()
    {
        const QList<QVariant> a = answer(m_db, &DatabaseManager::disconnected, [&] { m_db->disconnect(); });
        return !a.isEmpty() && a.at(0).toBool();
    }
    // Runs step with the key store's folder replaced by a plain file; false when that failed.
    static bool withoutKeyStore(const std::function<void()>& step)
    {
        // The step runs while a plain file sits where the folder belongs, so nothing can be
        // created or read below that path. The return value tells whether the swap and its undoing
        // worked, not how the step went; callers capture that themselves.
        const QString keys = KeychainAesStore::keysFolderPath();
        const QString moved = keys + QStringLiteral(".moved");
        QDir().mkpath(QFileInfo(keys).absolutePath());
        if (QFileInfo::exists(keys) && !QDir().rename(keys, moved))
            return false;
        QFile blocker(keys);
        if (!blocker.open(QIODevice::WriteOnly))
            return false;
        blocker.close();
        step();
        // The order matters: the plain file has to go before the real folder can be renamed back
        // to the same path. With no folder to begin with, removing the file is enough.
        return QFile::remove(keys) && (!QFileInfo::exists(moved) || QDir().rename(moved, keys));
    }
    static void removeFiles(const QString& user)
    {
        const QString path = dbtest::dbPath(user);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".unreadable"));
    }

private slots:
    // The environment has to be redirected before the manager is created and used, or the tests
    // would work on the user's own databases and keys.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        dbtest::isolate(m_dir);
        m_log.install();
        m_db = new DatabaseManager;
    }

    void cleanupTestCase()
    {
        delete m_db;
    }

    // Runs before each test function and data row, so a message found in the log belongs to the
    // current one.
    void init()
    {
        m_log.clear();
    }

    // Also runs after a test that stopped at a failed check, so the next one does not start with
    // this account's file open.
    void cleanup()
    {
        disconnectDb();
    }

    void newAccountGetsEncryptedFileAtVersionOne()
    {
        const QString user = QStringLiteral("a@b.c");
        const QString path = dbtest::dbPath(user);
        // Holds because this test runs before linksSqlCipherOnly, which connects as the same
        // account.
        QVERIFY(!QFile::exists(path));
        QVERIFY(connectAs(user));
        QVERIFY(QFile::exists(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An unencrypted SQLite file starts with these 16 bytes: 15 characters and a terminating
        // zero. The explicit length keeps that zero in the comparison.
        QVERIFY(f.read(16) != QByteArray("SQLite format 3\0", 16));
        f.close();

        // One line per result: schema version 1, then no rows in jobs. The count also fails if the
        // table was not created.
        QCOMPARE(dbtest::cli(path, dbtest::key(user),
                             QStringLiteral("PRAGMA user_version; SELECT count(*) FROM jobs;")),
                 QStringList({"1", "0"}));
        QCOMPARE(dbtest::cli(path, dbtest::key(user),
                             QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                            "AND name NOT LIKE 'sqlite_%' ORDER BY name;")),
                 QStringList({"job_items", "jobs", "restore_job_data", "ticket_messages", "ticket_types", "tickets"}));
        // The key is the account's own: the passphrase derived from the e-mail does not open it.
        QCOMPARE(dbtest::key(user).size(), 64);
        // With the wrong key the command line prints no rows and exits with an error. Both are
        // checked, since empty output alone could also come from a statement that returns nothing.
        int exitCode = 0;
        QCOMPARE(dbtest::cli(path, dbtest::passphrase(user), QStringLiteral("PRAGMA user_version;"), &exitCode), QStringList());
        QVERIFY(exitCode != 0);
        // Neither reaches the log.
        const QStringList logged = m_log.messages();
        for (const QString& m : logged) {
            QVERIFY2(!m.contains(dbtest::key(user)), qPrintable(m));
            QVERIFY2(!m.contains(dbtest::passphrase(user)), qPrintable(m));
        }
    }

    // The extra table marks the file. If reconnecting recreated the database instead of opening
    // it, the marker would be gone and the last count would be 0.
    void sameNameSameFileOtherNameOtherFile()
    {
        const QString user = QStringLiteral("same@b.c");
        QVERIFY(connectAs(user));
        QVERIFY(disconnectDb());
        // CREATE TABLE prints nothing, so the single line is the version.
        QCOMPARE(dbtest::cli(dbtest::dbPath(user), dbtest::key(user),
                             QStringLiteral("CREATE TABLE marker(x); PRAGMA user_version;")),
                 QStringList({"1"}));
        QVERIFY(connectAs(user));
        QVERIFY(!QFile::exists(dbtest::dbPath(user) + QStringLiteral(".unreadable")));
        QCOMPARE(dbtest::cli(dbtest::dbPath(user), dbtest::key(user),
                             QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='marker';")),
                 QStringList({"1"}));

        // The first account is still connected here, so this also covers changing accounts without
        // disconnecting in between.
        QVERIFY(connectAs(QStringLiteral("other@b.c")));
        QVERIFY(dbtest::dbPath(user) != dbtest::dbPath(QStringLiteral("other@b.c")));
        QVERIFY(QFile::exists(dbtest::dbPath(QStringLiteral("other@b.c"))));
    }

    // A file keyed the old way (e-mail and mask) opens once with that passphrase and is re-keyed
    // in place: its history stays, the old passphrase no longer opens it. The mask is a setting.
    void oldKeyIsReplacedInPlace_data()
    {
        QTest::addColumn<QByteArray>("mask");
        QTest::newRow("default mask") << QByteArray();
        QTest::newRow("mask setting") << QByteArray("000000");
    }
    void oldKeyIsReplacedInPlace()
    {
        QFETCH(QByteArray, mask);
        const QString user = QStringLiteral("old-%1@b.c").arg(QString::fromLatin1(mask));
        const QString path = dbtest::dbPath(user);
        const QString old = mask.isEmpty() ? dbtest::passphrase(user) : dbtest::passphrase(user, QByteArray::fromHex(mask));
        // sqlcipher creates a missing file but not a missing folder, and this test may run before
        // any connection has made it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(dbtest::cli(path, old, QStringLiteral("CREATE TABLE history(x); INSERT INTO history VALUES (7); "
                                                       "SELECT count(*) FROM history;")),
                 QStringList({"1"}));
        if (!mask.isEmpty())
            qputenv("ORV_DATABASE_KEY_MASK", mask);
        // The result is kept and checked only after the variable is unset; a failing QVERIFY
        // returns at once and would leave the mask set for later tests.
        const bool ok = connectAs(user);
        qunsetenv("ORV_DATABASE_KEY_MASK");
        QVERIFY(ok);
        QVERIFY(disconnectDb());
        QVERIFY(!QFile::exists(path + QStringLiteral(".unreadable")));
        // The row 7 shows that the contents survived the new key, and version 1 that the old file,
        // which started at version 0, was migrated as well.
        QCOMPARE(dbtest::cli(path, dbtest::key(user), QStringLiteral("SELECT x FROM history; PRAGMA user_version;")),
                 QStringList({"7", "1"}));
        int exitCode = 0;
        QCOMPARE(dbtest::cli(path, old, QStringLiteral("SELECT x FROM history;"), &exitCode), QStringList());
        QVERIFY(exitCode != 0);
        // Once re-keyed it opens at once with the account's key.
        m_log.clear();
        QVERIFY(connectAs(user));
        QVERIFY(!m_log.contains(QStringLiteral("Invalid database encryption key")));
    }

    // Without a usable key store the old derivation is used, with one warning; the file is
    // re-keyed once the store works again.
    void keyStoreUnavailableFallsBack()
    {
        const QString user = QStringLiteral("nostore@b.c");
        bool ok = false;
        QVERIFY(withoutKeyStore([&] { ok = connectAs(user); }));
        QVERIFY(ok);
        QVERIFY(m_log.contains(QStringLiteral("The local key store is unavailable, the database key is derived from the account")));
        QVERIFY(disconnectDb());
        // The file opens with the derived passphrase, so the fallback really keyed it that way and
        // did not just log the warning.
        QCOMPARE(dbtest::cli(dbtest::dbPath(user), dbtest::passphrase(user), QStringLiteral("PRAGMA user_version;")),
                 QStringList({"1"}));

        QVERIFY(connectAs(user));
        QVERIFY(disconnectDb());
        QCOMPARE(dbtest::cli(dbtest::dbPath(user), dbtest::key(user), QStringLiteral("PRAGMA user_version;")),
                 QStringList({"1"}));

        // Re-keyed, it cannot be opened while the store is unavailable again; it is kept, not replaced.
        QVERIFY(withoutKeyStore([&] { ok = connectAs(user); }));
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(dbtest::dbPath(user) + QStringLiteral(".unreadable")));
        // The account's key can be looked up again because withoutKeyStore has put the folder back
        // by now. That it opens the file shows the failed attempt left it as it was.
        QCOMPARE(dbtest::cli(dbtest::dbPath(user), dbtest::key(user), QStringLiteral("PRAGMA user_version;")),
                 QStringList({"1"}));
    }

    void wrongKeyMovesFileAsideAndRecreates()
    {
        const QString user = QStringLiteral("wrong@b.c");
        const QString path = dbtest::dbPath(user);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(QFile(path + ".unreadable").open(QIODevice::WriteOnly)); // an older one, replaced
        // Keyed with neither the account's own key nor its derived passphrase, so both ways of
        // opening it fail.
        QCOMPARE(dbtest::cli(path, QStringLiteral("another"),
                             QStringLiteral("CREATE TABLE history(x); INSERT INTO history VALUES (42); "
                                            "SELECT count(*) FROM history;")),
                 QStringList({"1"}));

        QVERIFY(connectAs(user));
        QVERIFY(m_log.contains(QStringLiteral("Invalid database encryption key")));
        // The old file is kept aside, still readable under its own key; a new one took its place.
        QCOMPARE(dbtest::cli(path + ".unreadable", QStringLiteral("another"), QStringLiteral("SELECT x FROM history;")),
                 QStringList({"42"}));
        QCOMPARE(dbtest::cli(path, dbtest::key(user), QStringLiteral("PRAGMA user_version;")),
                 QStringList({"1"}));
    }

    void unmovableFileFailsTheConnection()
    {
        const QString user = QStringLiteral("stuck@b.c");
        const QString path = dbtest::dbPath(user);
        QDir().mkpath(QFileInfo(path).absolutePath());
        dbtest::cli(path, QStringLiteral("another"), QStringLiteral("CREATE TABLE history(x);"));
        // A non-empty folder where the file would be moved: neither removable nor replaceable.
        QVERIFY(QDir().mkpath(path + ".unreadable/blocker"));

        QVERIFY(!connectAs(user));
        QVERIFY(m_log.contains(QStringLiteral("Old database deletion failure")));
        // When the file cannot be set aside it stays in place, and no new database is written over
        // it.
        QVERIFY(QFile::exists(path));
        const QList<QVariant> jobs = answer(m_db, &DatabaseManager::getJobsDone, [&] { m_db->getJobs(); });
        // An empty list would mean a time-out. The operation has to answer, with false, rather
        // than leave its caller waiting.
        QVERIFY(!jobs.isEmpty());
        QCOMPARE(jobs.at(0).toBool(), false);
        QDir(path + ".unreadable").removeRecursively();
    }

    // A locked file can look like one that does not open. This checks that the manager does not
    // take it for a wrong key, which would move the user's data aside.
    void busyFileIsKept()
    {
        const QString user = QStringLiteral("busy@b.c");
        const QString path = dbtest::dbPath(user);
        QVERIFY(connectAs(user));
        QVERIFY(disconnectDb());
        {
            // Another connection holds the file exclusively.
            QSqlDatabase locker = QSqlDatabase::addDatabase(new SqlCipherDriver, QStringLiteral("locker"));
            locker.setDatabaseName(path);
            QVERIFY(locker.open());
            {
                // The query and the connection object live in nested blocks because Qt wants both
                // gone before removeDatabase is called for that name.
                QSqlQuery q(locker);
                // The key has to be given before the first statement that reads the file.
                QVERIFY(q.exec(QStringLiteral("PRAGMA key='%1';").arg(dbtest::key(user))));
                // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first
                // read or write.
                QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE;")));

                QVERIFY(!connectAs(user));
                QVERIFY(!QFile::exists(path + ".unreadable"));
                q.exec(QStringLiteral("ROLLBACK;"));
            }
            locker.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        // With the lock released the same file opens again, so the earlier failure left no lasting
        // trace.
        QVERIFY(connectAs(user));
        QVERIFY(!QFile::exists(path + ".unreadable"));
    }

    void laterVersionKept()
    {
        const QString user = QStringLiteral("v2@b.c");
        const QString path = dbtest::dbPath(user);
        QDir().mkpath(QFileInfo(path).absolutePath());
        dbtest::cli(path, dbtest::passphrase(user), QStringLiteral("CREATE TABLE future(x); PRAGMA user_version=2;"));
        QVERIFY(connectAs(user));
        QVERIFY(!QFile::exists(path + ".unreadable"));
        // The version stays 2 rather than being set back to 1. Of the two names just one exists,
        // the table future, so no migration added jobs.
        QCOMPARE(dbtest::cli(path, dbtest::key(user),
                             QStringLiteral("PRAGMA user_version; SELECT count(*) FROM sqlite_master WHERE name IN "
                                            "('future', 'jobs');")),
                 QStringList({"2", "1"}));
    }

    void failedMigrationRollsBackThenRecreates()
    {
        const QString user = QStringLiteral("migrate@b.c");
        const QString path = dbtest::dbPath(user);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Version 0 with an index named like a table: the fifth statement fails.
        dbtest::cli(path, dbtest::passphrase(user),
                    QStringLiteral("CREATE TABLE other(a); CREATE INDEX job_items ON other(a);"));
        QVERIFY(connectAs(user));
        // The connection succeeds all the same: after the failed migration the old file is set
        // aside and a new one is created.
        QVERIFY(m_log.contains(QStringLiteral("Could not execute query within transaction during db migration")));
        // The failed attempt left nothing behind in the old file: no table of the earlier statements.
        QCOMPARE(dbtest::cli(path + ".unreadable", dbtest::key(user),
                             QStringLiteral("PRAGMA user_version; SELECT count(*) FROM sqlite_master WHERE name IN "
                                            "('ticket_types', 'tickets', 'jobs');")),
                 QStringList({"0", "0"}));
        QCOMPARE(dbtest::cli(path, dbtest::key(user), QStringLiteral("PRAGMA user_version;")),
                 QStringList({"1"}));
    }

    // Each operation has to answer false without a connection. On a time-out value(0) would be an
    // invalid variant, which does not equal false, so the comparisons also require that an answer
    // arrives.
    void operationsNeedAConnection()
    {
        QVERIFY(disconnectDb());
        QVERIFY(disconnectDb()); // always true, also with nothing open
        QCOMPARE(answer(m_db, &DatabaseManager::addJobDone, [&] { m_db->addJob(JobData{{12, 1}}); }).value(0),
                 QVariant(false));
        QCOMPARE(answer(m_db, &DatabaseManager::getJobsDone, [&] { m_db->getJobs(); }).value(0), QVariant(false));
        QCOMPARE(answer(m_db, &DatabaseManager::updateFinishedJobDone,
                        [&] { m_db->updateFinishedJobData(1, 0, 0, QDateTime()); })
                     .value(0),
                 QVariant(false));
        QCOMPARE(answer(m_db, &DatabaseManager::deleteJobDataByIdDone, [&] { m_db->deleteJobDataById(1); }).value(0),
                 QVariant(false));
    }

    void linksSqlCipherOnly()
    {
        QVERIFY(connectAs(QStringLiteral("a@b.c")));
        // Lists the libraries mapped into this process. Two SQLite builds side by side would
        // export the same function names, and calls could end up in the one without encryption.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray loaded = maps.readAll();
        QVERIFY(loaded.contains("libsqlcipher"));
        QVERIFY(!loaded.contains("libsqlite3"));
        QVERIFY(!loaded.contains("qsqlite"));

        // The second half looks at the desktop program's libraries through ldd, which also lists
        // indirect ones. Without a built program it is skipped, after the checks on this process
        // have passed.
        const QString program = qEnvironmentVariable("ORV_BUILD_DIR") + QStringLiteral("/desktop/orvdesktop");
        if (!QFile::exists(program))
            QSKIP("orvdesktop not built");
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        QVERIFY(ldd.waitForFinished(60000));
        const QByteArray libs = ldd.readAllStandardOutput();
        QVERIFY(libs.contains("libsqlcipher"));
        QVERIFY(!libs.contains("libsqlite3"));
    }
};

// Needs no display, but does set up the application object whose event loop delivers the manager's
// queued answers. The slots run in the order they are declared.
QTEST_GUILESS_MAIN(TstDatabaseConnection)
#include "tst_databaseconnection.moc"
