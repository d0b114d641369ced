/*
 * Decrypts each file of the folder with the process's logs key and searches every record for every
 * secret.
 */
#include "logsecretscanner.h"

#include <QDir>

#include "eventlog/logrecordreader.h"

QStringList LogSecretScanner::scan(const QString& logDir, const QStringList& secrets)
{
    QStringList hits;
    LogRecordReader reader;
    for (const QString& name : LogRecordReader::logFiles(logDir)) {
        QList<LogRecordReader::Record> records;
        if (!reader.readFile(QDir(logDir).filePath(name), records)) {
            // Counted as a hit, so a caller that expects an empty list also fails on a file that
            // could not be searched.
            hits.append(QStringLiteral("unreadable: %1").arg(reader.error()));
            continue;
        }
        for (int i = 0; i < records.size(); ++i) {
            const QString text = QString::fromLocal8Bit(records.at(i).plain);
            for (const QString& secret : secrets) {
                // Every text contains the empty string, so an empty secret would match all
                // records.
                if (!secret.isEmpty() && text.contains(secret))
                    hits.append(QStringLiteral("%1 record %2 contains %3").arg(name).arg(i).arg(secret));
            }
        }
    }
    return hits;
}
