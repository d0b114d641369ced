/*
 * Turns encrypted log files into plain lines on one stream and reports of unreadable records on
 * another, continuing where the last call stopped. printNew handles a single file: it seeks to the
 * offset remembered for that path, lets the record reader scan the rest, and stores the offset the
 * scan returns for the next call. printFolder calls it for each listed file and remembers the
 * finished ones, so calling it repeatedly follows a growing folder. The counters add up over all
 * calls, and summary reads them, so it belongs after the last print.
 */
#include "orvlogprinter.h"

#include <QDir>
#include <QFile>

OrvLogPrinter::OrvLogPrinter(const SecretBuffer& key, std::FILE* out, std::FILE* err)
    : m_reader(key), m_out(out), m_err(err)
{
}

bool OrvLogPrinter::printNew(const QString& path, bool complete)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(m_err, "orvlogread: cannot open %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    qint64 offset = m_offsets.value(path, 0);
    // A stored offset past the end of the file no longer points at a record, so everything now in
    // it is read as new.
    if (file.size() < offset) {
        std::fprintf(m_err, "orvlogread: %s became shorter; reading it from the start\n", qPrintable(path));
        offset = 0;
    }
    if (!file.seek(offset)) {
        std::fprintf(m_err, "orvlogread: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QList<LogRecordReader::Record> records;
    QList<LogRecordReader::Damage> damage;
    m_offsets.insert(path, m_reader.scan(file.readAll(), offset, complete, records, damage));

    // Damage and records interleaved by offset, so a report sits where it happened.
    int d = 0;
    // Merges two lists that are each expected in ascending offset order. With records at 0 and 200
    // and damage at 100 and 300, the output is record 0, damage 100, record 200, and then damage
    // 300 from the loop after this one.
    for (const LogRecordReader::Record& record : records) {
        for (; d < damage.size() && damage.at(d).offset < record.offset; ++d) {
            // The two streams are buffered separately; without this flush a report could appear
            // ahead of lines printed before it.
            std::fflush(m_out);
            std::fprintf(m_err, "orvlogread: %s: %s; skipped\n", qPrintable(path), qPrintable(damage.at(d).reason));
        }
        // Written by length, so a zero byte inside a record does not cut it short.
        std::fwrite(record.plain.constData(), 1, std::size_t(record.plain.size()), m_out);
        if (!record.plain.endsWith('\n'))
            std::fputc('\n', m_out);
    }
    std::fflush(m_out);
    for (; d < damage.size(); ++d)
        std::fprintf(m_err, "orvlogread: %s: %s; skipped\n", qPrintable(path), qPrintable(damage.at(d).reason));
    std::fflush(m_err);

    m_printed += records.size();
    m_failed += damage.size();
    for (const LogRecordReader::Damage& one : damage)
        m_undecryptable += one.decryptFailed ? 1 : 0;
    // Damaged records do not make the result false; they show in failed() and summary().
    return true;
}

bool OrvLogPrinter::printFolder(const QString& dir, bool newestComplete)
{
    const QStringList files = LogRecordReader::logFiles(dir);
    bool ok = true;
    for (int i = 0; i < files.size(); ++i) {
        // A file read to its end once it was complete is never read again: rotation may remove it.
        const QString path = QDir(dir).filePath(files.at(i));
        if (m_done.contains(path))
            continue;
        // With three files and newestComplete false, the first two are complete and the third is
        // not. Once a fourth appears, the third gets a last read from its stored offset and is
        // then marked done.
        const bool complete = newestComplete || i + 1 < files.size();
        // A file that could not be read stays out of m_done, so the next call tries it again.
        if (!printNew(path, complete))
            ok = false;
        else if (complete)
            m_done.insert(path);
    }
    return ok;
}

QString OrvLogPrinter::summary() const
{
    // With 3 records printed and 2 failed, the text says 2 of 5.
    if (m_failed == 0)
        return QString();
    QString text = QStringLiteral("orvlogread: %1 of %2 records could not be read\n")
                       .arg(m_failed)
                       .arg(m_failed + m_printed);
    // A record that decrypts under a wrong key is a rare accident; most of them failing is not.
    if (m_undecryptable > m_printed)
        text += QStringLiteral("orvlogread: most records do not decrypt: the key is probably wrong "
                               "(give it with --key HEX or ORV_LOGS_KEY)\n");
    return text;
}
