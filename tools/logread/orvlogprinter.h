#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdio>

#include "crypto/secretbuffer.h"
#include "eventlog/logrecordreader.h"

// Prints the lines of encrypted log files as they grow, and reports (on the error stream) every
// record it cannot read, with its file and offset, before going on with the next one.
class OrvLogPrinter
{
public:
    OrvLogPrinter(const SecretBuffer& key, std::FILE* out, std::FILE* err);

    // Prints what path holds past what was printed of it before. complete: the file will not
    // grow, so a record cut short at its end is damage rather than a write under way.
    // False when the file cannot be read.
    bool printNew(const QString& path, bool complete);

    // printNew for every file of a log folder, oldest first; all but the newest are complete.
    // False when a file cannot be read.
    bool printFolder(const QString& dir, bool newestComplete);

    int printed() const { return m_printed; }
    int failed() const { return m_failed; }

    // Closing lines for the error stream; empty when every record was read.
    QString summary() const;

private:
    LogRecordReader m_reader;
    std::FILE* m_out;
    std::FILE* m_err;
    QHash<QString, qint64> m_offsets;
    QSet<QString> m_done;
    int m_printed = 0;
    int m_failed = 0;
    int m_undecryptable = 0;
};
