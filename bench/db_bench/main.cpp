// Local database figures: the job history and ticket writes through DatabaseManager, next to
// the sqlcipher command line running the same statements in one transaction on a file keyed
// the same way.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "databasemodule/databasemanager.h"
#include "databasemodule/databasemanagerworker.h"

namespace {

namespace F = JobDataField;
namespace I = JobItemField;

template <typename Signal, typename Call>
void runAndWait(DatabaseManager* db, Signal signal, Call call, int answers = 1)
{
    QEventLoop loop;
    int left = answers;
    QObject context;
    QObject::connect(db, signal, &context, [&] { if (--left == 0) loop.quit(); }, Qt::QueuedConnection);
    call();
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
}

QString passphrase(const QString& user)
{
    const QByteArray mask = QByteArray::fromHex(DatabaseManagerWorker::DEFAULT_KEY_MASK.toLatin1());
    QByteArray hex = QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha256).toHex();
    for (int i = 0; i < hex.size(); ++i)
        hex[i] = static_cast<char>(hex[i] ^ mask[i % 3]);
    return QString::fromLatin1(hex.toHex());
}

// Runs a script through the command line: the time it took, in ms.
double cli(const QString& path, const QString& key, const QString& script)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), path});
    p.waitForStarted();
    p.write(QStringLiteral("PRAGMA key='%1';\nBEGIN;\n").arg(key).toUtf8());
    p.write(script.toUtf8());
    p.write("COMMIT;\n");
    p.closeWriteChannel();
    p.waitForFinished(600000);
    return t.nsecsElapsed() / 1e6;
}

void report(const char* what, qint64 rows, double ms, double cliMs)
{
    std::printf("%-44s %8lld rows  %9.1f ms  %10.0f rows/s   | sqlcipher CLI %9.1f ms  %10.0f rows/s\n", what,
                static_cast<long long>(rows), ms, rows / (ms / 1000.0), cliMs, rows / (cliMs / 1000.0));
}

JobData item(int i)
{
    return JobData{{I::ItemName, QStringLiteral("/Users/me/Documents/file-%1.txt").arg(i)},
                   {I::Size, quint64(1000 + i)}, {I::IsDir, false}, {I::SnapshotDate, 1600000000u},
                   {I::ModDate, 1500000000u}, {I::Sha256, QString(64, 'a')}, {I::Action, 1}};
}

JobData job(qint64 id, int items)
{
    QList<JobData> list;
    for (int i = 0; i < items; ++i)
        list.append(item(i));
    return JobData{{F::DeviceName, QStringLiteral("bench")}, {F::NumFiles, items}, {F::TotalSize, quint64(items)},
                   {F::State, 1}, {F::JobType, 1}, {F::JobId, id}, {F::TimeFinished, 0u},
                   {F::RestoreLocation, QStringLiteral("/tmp/x")}, {F::DeviceId, QStringLiteral("d")},
                   {F::SnapshotDate, 1u}, {F::PreserveFileStruct, true}, {F::Items, QVariant::fromValue(list)}};
}

QString itemInserts(qint64 jobId, int items)
{
    QString s;
    for (int i = 0; i < items; ++i) {
        s += QStringLiteral("INSERT INTO job_items (job_id, item_name, is_dir, size, snapshot_date, mod_date, sha256, "
                            "action) VALUES(%1, '/Users/me/Documents/file-%2.txt', 0, %3, 1600000000, 1500000000, "
                            "'%4', 1);\n")
                 .arg(jobId)
                 .arg(i)
                 .arg(1000 + i)
                 .arg(QString(64, 'a'));
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    qputenv("ORV_CORE_CONFIG", dir.filePath(QStringLiteral("none.ini")).toUtf8());
    QCoreApplication app(argc, argv);

    const QString user = QStringLiteral("bench@b.c");
    const QString cliUser = QStringLiteral("cli@b.c");
    DatabaseManager db;
    runAndWait(&db, &DatabaseManager::connected, [&] { db.connect(cliUser); });
    runAndWait(&db, &DatabaseManager::connected, [&] { db.connect(user); });
    const QString cliPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(cliUser.toUtf8(), QCryptographicHash::Md5).toHex()) + ".db";
    const QString cliKey = passphrase(cliUser);
    QElapsedTimer t;

    // addJob with 10 000 items
    {
        const JobData big = job(1, 10000);
        t.start();
        runAndWait(&db, &DatabaseManager::addJobDone, [&] { db.addJob(big); });
        const double ms = t.nsecsElapsed() / 1e6;
        const double cliMs = cli(cliPath, cliKey,
                                 QStringLiteral("INSERT INTO jobs (job_id, group_id, state_id) VALUES (1, 1, 1);\n")
                                     + itemInserts(1, 10000));
        report("addJob, 10000 items", 10000, ms, cliMs);
    }

    // getJobs of 100 jobs with 100 items each
    {
        runAndWait(&db, &DatabaseManager::deleteJobDataByIdDone, [&] { db.deleteJobDataById(1); });
        QString script;
        for (qint64 id = 100; id < 200; ++id) {
            const JobData j = job(id, 100);
            runAndWait(&db, &DatabaseManager::addJobDone, [&] { db.addJob(j); });
            script += QStringLiteral("INSERT INTO jobs (job_id, group_id, state_id) VALUES (%1, 1, 1);\n").arg(id)
                + itemInserts(id, 100);
        }
        cli(cliPath, cliKey, script);
        t.start();
        runAndWait(&db, &DatabaseManager::getJobsDone, [&] { db.getJobs(); });
        const double ms = t.nsecsElapsed() / 1e6;
        QString reads = QStringLiteral("SELECT job_id, group_id, state_id, device_name, num_files, num_skipped_files, "
                                       "num_errors, total_size, time_finished FROM jobs ORDER BY job_id DESC LIMIT 100;\n");
        for (qint64 id = 100; id < 200; ++id) {
            reads += QStringLiteral("SELECT item_name, is_dir, size, snapshot_date, mod_date, sha256, action FROM "
                                    "job_items WHERE job_id=%1;\nSELECT restore_location, device_id, snapshot_date, "
                                    "preserve_file_struct FROM restore_job_data WHERE job_id=%1;\n")
                         .arg(id);
        }
        report("getJobs, 100 jobs x 100 items", 10100, ms, cli(cliPath, cliKey, QStringLiteral(".output /dev/null\n") + reads));
    }

    // 1000 updateFinishedJobData
    {
        t.start();
        runAndWait(
            &db, &DatabaseManager::updateFinishedJobDone,
            [&] {
                for (int i = 0; i < 1000; ++i)
                    db.updateFinishedJobData(100 + (i % 100), 6, 0, QDateTime::currentDateTime());
            },
            1000);
        const double ms = t.nsecsElapsed() / 1e6;
        QString script;
        for (int i = 0; i < 1000; ++i) {
            const int id = 100 + (i % 100);
            script += QStringLiteral("DELETE FROM job_items WHERE job_id=%1;\nDELETE FROM restore_job_data WHERE "
                                     "job_id=%1;\nUPDATE jobs SET state_id=6, num_errors=0, time_finished=1 WHERE "
                                     "job_id=%1;\n")
                          .arg(id);
        }
        report("updateFinishedJobData x 1000", 1000, ms, cli(cliPath, cliKey, script));
    }

    // insertTicketsData, 1000 tickets x 10 messages (no transaction, as the help desk writes them)
    {
        TicketDataList tickets;
        QString script;
        for (quint32 id = 1; id <= 1000; ++id) {
            TicketMessageDataList messages;
            for (int m = 0; m < 10; ++m) {
                const qint32 mid = static_cast<qint32>(id * 100 + m);
                messages.append(TicketMessageData(mid, QStringLiteral("message text"), QDateTime::fromSecsSinceEpoch(m),
                                                  1, false));
                script += QStringLiteral("UPDATE ticket_messages SET text='message text', is_read=0 WHERE message_id=%1;\n"
                                         "INSERT INTO ticket_messages (message_id, ticket_id, text, timestamp, "
                                         "sender_type, is_read) SELECT %1, %2, 'message text', %3, 1, 0 WHERE "
                                         "(Select Changes() = 0);\n")
                              .arg(mid)
                              .arg(id)
                              .arg(m);
            }
            tickets.append(TicketData(id, 1, false, QStringLiteral("me"), QStringLiteral("subject"),
                                      QDateTime::fromSecsSinceEpoch(1), QDateTime::fromSecsSinceEpoch(2), messages));
            script += QStringLiteral("UPDATE tickets SET type_id=1, is_closed=0, modified=2 WHERE ticket_id=%1;\n"
                                     "INSERT INTO tickets (ticket_id, type_id, is_closed, user, subject, created, "
                                     "modified) SELECT %1, 1, 0, 'me', 'subject', 1, 2 WHERE (Select Changes() = 0);\n")
                          .arg(id);
        }
        t.start();
        runAndWait(&db, &DatabaseManager::insertTicketsDataDone, [&] { db.insertTicketsData(tickets); });
        const double ms = t.nsecsElapsed() / 1e6;
        report("insertTicketsData, 1000 tickets x 10 messages", 11000, ms, cli(cliPath, cliKey, script));
    }
    return 0;
}
