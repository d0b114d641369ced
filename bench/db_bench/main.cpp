// Local database figures: the job history and ticket writes through DatabaseManager, next to
// the sqlcipher command line running the same statements in one transaction on a file keyed
// the same way; ours and the command line alternate in every round, each starting from the
// same rows.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "../support/rounds.h"
#include "databasemodule/databasemanager.h"
#include "databasemodule/databasemanagerworker.h"
#include "platform/linux/keychainaesstore.h"

namespace {

namespace F = JobDataField;
namespace I = JobItemField;

// Turns an asynchronous call into a blocking one: it counts down the given signal and returns
// after the expected number of answers. The context object is declared last, so it is destroyed
// first and cuts the connection before the counter and the loop go away.
template <typename Signal, typename Call>
void runAndWait(DatabaseManager* db, Signal signal, Call call, int answers = 1)
{
    QEventLoop loop;
    int left = answers;
    QObject context;
    // Queued, so the countdown runs inside loop.exec(). An answer emitted directly from call()
    // would otherwise quit a loop that has not started, and the quit would be lost.
    QObject::connect(db, signal, &context, [&] { if (--left == 0) loop.quit(); }, Qt::QueuedConnection);
    call();
    // Ends the wait after ten minutes if answers are missing. With the loop as receiver, a timer
    // left over from an earlier wait does nothing once its loop is gone.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The passphrase the worker keys an account's file with: the account's own key from the local
// key store, else the one derived from the e-mail.
QString passphrase(const QString& user)
{
    // A stored key is used as the hex text of its bytes, so 32 bytes become 64 characters. The
    // result has to equal what the worker uses, or the command line can't open the file.
    const SecretBuffer key = KeychainAesStore::findKey(DatabaseManagerWorker::keyLabels(user));
    if (!key.isEmpty())
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(key.constData()), key.size()).toHex());
    const QByteArray mask = QByteArray::fromHex(DatabaseManagerWorker::DEFAULT_KEY_MASK.toLatin1());
    // The hash is turned into 64 hex characters first, and it is those characters that are masked,
    // not the 32 raw bytes.
    QByteArray hex = QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha256).toHex();
    for (int i = 0; i < hex.size(); ++i)
        hex[i] = static_cast<char>(hex[i] ^ mask[i % 3]);
    return QString::fromLatin1(hex.toHex());
}

// Runs a script through the command line: the time it took, in ms. A script the command line
// refuses (a wrong key makes every statement fail fast) stops the bench.
double cli(const QString& path, const QString& key, const QString& script)
{
    QProcess p;
    QElapsedTimer t;
    // Started before the process, so the figure includes launching sqlcipher and opening the keyed
    // file as well as the script.
    t.start();
    p.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), QStringLiteral("-bail"), path});
    p.waitForStarted();
    // The key has to come before any statement that touches the database. Everything after it runs
    // in one transaction, and because of -bail an error stops the shell before COMMIT.
    p.write(QStringLiteral("PRAGMA key='%1';\nBEGIN;\n").arg(key).toUtf8());
    p.write(script.toUtf8());
    p.write("COMMIT;\n");
    // End of input is what makes the shell exit; without it the wait below would last until its
    // timeout.
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const double ms = t.nsecsElapsed() / 1e6;
    const QByteArray errors = p.readAllStandardError().trimmed();
    // Text on the error stream counts as a failure even with exit code 0.
    if (p.exitCode() != 0 || !errors.isEmpty()) {
        std::fprintf(stderr, "sqlcipher command line failed: %s\n", errors.left(200).constData());
        std::exit(1);
    }
    return ms;
}

// Rows per second from the median times, beside the medians and minimums themselves.
void report(const char* what, qint64 rows, const bench_rounds::Samples& ours, const bench_rounds::Samples& cli)
{
    bench_rounds::print(what, ours, "sqlcipher", cli, "ms");
    // The medians are in ms, hence the division: 10000 rows in 250 ms are 40000 rows/s.
    std::printf("%-40s ours %10.0f rows/s median | sqlcipher  %10.0f rows/s median\n", "", rows / (ours.median() / 1000.0),
                rows / (cli.median() / 1000.0));
}

// Item 7 is file-7.txt with size 1007. The values match those written by itemInserts, so both
// sides store the same rows; change the two together.
JobData item(int i)
{
    return JobData{{I::ItemName, QStringLiteral("/Users/me/Documents/file-%1.txt").arg(i)},
                   {I::Size, quint64(1000 + i)}, {I::IsDir, false}, {I::SnapshotDate, 1600000000u},
                   {I::ModDate, 1500000000u}, {I::Sha256, QString(64, 'a')}, {I::Action, 1}};
}

// Builds a job with its items nested inside as a QVariant list, so that one addJob call carries
// them all.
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

// The command line's counterpart of item(), one INSERT per row. Each arg() fills the lowest marker
// left, so the calls have to stay in the order of %1 to %4.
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
    // Declared first so that it is removed last, after the database manager is gone. The data path
    // is set before any lookup, which keeps the bench's databases inside this folder.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    qputenv("ORV_CORE_CONFIG", dir.filePath(QStringLiteral("none.ini")).toUtf8());
    QCoreApplication app(argc, argv);

    const QString user = QStringLiteral("bench@b.c");
    const QString cliUser = QStringLiteral("cli@b.c");
    DatabaseManager db;
    // Connecting the command line's account first gives it a database file with its tables, which
    // the scripts rely on. The second connect then moves the manager to the other account, so the
    // two sides write to separate files.
    runAndWait(&db, &DatabaseManager::connected, [&] { db.connect(cliUser); });
    runAndWait(&db, &DatabaseManager::connected, [&] { db.connect(user); });
    // The file is named after the MD5 of the account's address in hex. This has to follow the
    // manager's own naming, or the command line would open a different file.
    const QString cliPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(cliUser.toUtf8(), QCryptographicHash::Md5).toHex()) + ".db";
    // Read after the connect above, so that a key stored for the account by then is found.
    const QString cliKey = passphrase(cliUser);
    const int rounds = bench_rounds::count(5);
    std::printf("bench_db: %d rounds, ours and the sqlcipher command line alternating; load average %s\n", rounds,
                qPrintable(bench_rounds::loadAverage()));
    QElapsedTimer t;
    // All timings share the one timer, so calls to timed must not be nested.
    const auto timed = [&t](const std::function<void()>& work) {
        t.start();
        work();
        return t.nsecsElapsed() / 1e6;
    };

    // The same 100 jobs of 100 items on both sides, for the reads and the updates.
    QString hundredJobs;
    QList<JobData> jobs;
    // Ids 100 to 199 stay clear of id 1, which the job of 10000 items uses.
    for (qint64 id = 100; id < 200; ++id) {
        jobs.append(job(id, 100));
        hundredJobs += QStringLiteral("INSERT INTO jobs (job_id, group_id, state_id) VALUES (%1, 1, 1);\n").arg(id)
            + itemInserts(id, 100);
    }
    // The rows go to /dev/null, so the shell doesn't send them back through the pipe.
    QString reads = QStringLiteral(".output /dev/null\nSELECT job_id, group_id, state_id, device_name, num_files, "
                                   "num_skipped_files, num_errors, total_size, time_finished FROM jobs ORDER BY job_id "
                                   "DESC LIMIT 100;\n");
    // Two queries per job, for its items and its restore data, come on top of the one for the job
    // list: 201 SELECTs in all.
    for (qint64 id = 100; id < 200; ++id) {
        reads += QStringLiteral("SELECT item_name, is_dir, size, snapshot_date, mod_date, sha256, action FROM "
                                "job_items WHERE job_id=%1;\nSELECT restore_location, device_id, snapshot_date, "
                                "preserve_file_struct FROM restore_job_data WHERE job_id=%1;\n")
                     .arg(id);
    }
    QString updates;
    for (int i = 0; i < 1000; ++i) {
        // Goes round the 100 jobs ten times: update 250 hits job 150. From the second pass on, the
        // DELETEs find no rows left.
        const int id = 100 + (i % 100);
        updates += QStringLiteral("DELETE FROM job_items WHERE job_id=%1;\nDELETE FROM restore_job_data WHERE "
                                  "job_id=%1;\nUPDATE jobs SET state_id=6, num_errors=0, time_finished=1 WHERE "
                                  "job_id=%1;\n")
                       .arg(id);
    }
    const QString clearJobs = QStringLiteral("DELETE FROM jobs;\nDELETE FROM job_items;\nDELETE FROM restore_job_data;\n");

    // insertTicketsData, 1000 tickets x 10 messages, as the help desk hands them over.
    TicketDataList tickets;
    QSet<quint32> ticketIds;
    QString ticketScript;
    for (quint32 id = 1; id <= 1000; ++id) {
        TicketMessageDataList messages;
        for (int m = 0; m < 10; ++m) {
            // Message 3 of ticket 7 gets id 703. The ids stay unique as long as a ticket has at
            // most 100 messages.
            const qint32 mid = static_cast<qint32>(id * 100 + m);
            messages.append(TicketMessageData(mid, QStringLiteral("message text"), QDateTime::fromSecsSinceEpoch(m),
                                              1, false));
            // Update first, insert if nothing was updated: Changes() gives the row count of the
            // statement just before, so each INSERT has to follow its own UPDATE directly. On the
            // emptied tables the UPDATE matches nothing and the INSERT writes the row.
            ticketScript += QStringLiteral("UPDATE ticket_messages SET text='message text', is_read=0 WHERE "
                                           "message_id=%1;\nINSERT INTO ticket_messages (message_id, ticket_id, text, "
                                           "timestamp, sender_type, is_read) SELECT %1, %2, 'message text', %3, 1, 0 "
                                           "WHERE (Select Changes() = 0);\n")
                                .arg(mid)
                                .arg(id)
                                .arg(m);
        }
        tickets.append(TicketData(id, 1, false, QStringLiteral("me"), QStringLiteral("subject"),
                                  QDateTime::fromSecsSinceEpoch(1), QDateTime::fromSecsSinceEpoch(2), messages));
        ticketIds.insert(id);
        ticketScript += QStringLiteral("UPDATE tickets SET type_id=1, is_closed=0, modified=2 WHERE ticket_id=%1;\n"
                                       "INSERT INTO tickets (ticket_id, type_id, is_closed, user, subject, created, "
                                       "modified) SELECT %1, 1, 0, 'me', 'subject', 1, 2 WHERE (Select Changes() = 0);\n")
                            .arg(id);
    }
    const QString clearTickets = QStringLiteral("DELETE FROM tickets;\nDELETE FROM ticket_messages;\n");

    bench_rounds::Samples addOurs, addCli, getOurs, getCli, updateOurs, updateCli, ticketOurs, ticketCli;
    // Built once before the rounds, so that addJob is timed without the cost of making its data.
    const JobData big = job(1, 10000);
    for (int round = 0; round < rounds; ++round) {
        addOurs.add(timed([&] { runAndWait(&db, &DatabaseManager::addJobDone, [&] { db.addJob(big); }); }));
        // The script is put together before cli starts its clock, so building the text is not
        // counted.
        addCli.add(cli(cliPath, cliKey,
                       QStringLiteral("INSERT INTO jobs (job_id, group_id, state_id) VALUES (1, 1, 1);\n")
                           + itemInserts(1, 10000)));
        // Clean-up runs outside timed and the result of cli is dropped, so it enters no figure.
        // Both sides are empty again before the hundred jobs go in.
        runAndWait(&db, &DatabaseManager::deleteJobDataByIdDone, [&] { db.deleteJobDataById(1); });
        cli(cliPath, cliKey, clearJobs);

        // Refills both sides untimed; the reads and then the updates below work on these same
        // jobs.
        for (const JobData& j : qAsConst(jobs))
            runAndWait(&db, &DatabaseManager::addJobDone, [&] { db.addJob(j); });
        cli(cliPath, cliKey, hundredJobs);
        getOurs.add(timed([&] { runAndWait(&db, &DatabaseManager::getJobsDone, [&] { db.getJobs(); }); }));
        getCli.add(cli(cliPath, cliKey, reads));

        updateOurs.add(timed([&] {
            runAndWait(
                &db, &DatabaseManager::updateFinishedJobDone,
                [&] {
                    // All 1000 calls are issued without waiting in between, and runAndWait then
                    // counts 1000 answers. Waiting for each one would add an event loop round trip
                    // per update.
                    for (int i = 0; i < 1000; ++i)
                        db.updateFinishedJobData(100 + (i % 100), 6, 0, QDateTime::currentDateTime());
                },
                1000);
        }));
        updateCli.add(cli(cliPath, cliKey, updates));
        // The updates leave the job rows in place, so they are deleted here; otherwise the next
        // round's inserts would meet the same ids.
        for (qint64 id = 100; id < 200; ++id)
            runAndWait(&db, &DatabaseManager::deleteJobDataByIdDone, [&] { db.deleteJobDataById(id); });
        cli(cliPath, cliKey, clearJobs);

        ticketOurs.add(timed([&] {
            runAndWait(&db, &DatabaseManager::insertTicketsDataDone, [&] { db.insertTicketsData(tickets); });
        }));
        ticketCli.add(cli(cliPath, cliKey, ticketScript));
        // Uses the ids gathered while the tickets were built, so our side is emptied like the
        // command line's.
        runAndWait(&db, &DatabaseManager::deleteTicketsDataDone, [&] { db.deleteTicketsData(ticketIds); });
        cli(cliPath, cliKey, clearTickets);
    }
    std::printf("load average after the rounds: %s\n", qPrintable(bench_rounds::loadAverage()));
    report("addJob, 10000 items", 10000, addOurs, addCli);
    // 10100 rows are the 100 jobs plus their 100 x 100 items; likewise the 11000 below are 1000
    // tickets plus 10000 messages.
    report("getJobs, 100 jobs x 100 items", 10100, getOurs, getCli);
    report("updateFinishedJobData x 1000", 1000, updateOurs, updateCli);
    report("insertTicketsData, 1000 x 10 messages", 11000, ticketOurs, ticketCli);
    return 0;
}
