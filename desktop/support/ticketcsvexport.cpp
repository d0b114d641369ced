/*
 * Builds CSV text from conversation rows and saves it through a QSaveFile, which writes to a
 * temporary file until commit(). write() puts out header() and then line() for each row, and
 * line() leaves the quoting to field().
 */
#include "support/ticketcsvexport.h"

#include <QSaveFile>
#include <QTextStream>

namespace {
const QString kSeparator = QStringLiteral(", ");
} // namespace

QString TicketCsvExport::header()
{
    return QStringLiteral("Title, Subtitle, Message timestamp, Message text");
}

QString TicketCsvExport::field(const QString& value, bool alwaysQuoted)
{
    // The separator's comma, the quote and both line-break characters would each split or garble
    // an unquoted field.
    const bool quoted = alwaysQuoted || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char(','))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!quoted)
        return value;
    QString escaped = value;
    // Doubled before the outer quotes are added, or those would be doubled as well: 5" disk, new
    // becomes "5"" disk, new".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString TicketCsvExport::line(const Row& row)
{
    return field(row.title, false) + kSeparator + field(row.subtitle, false) + kSeparator
        + field(row.timestamp.toString(Qt::TextDate), false) + kSeparator + field(row.text, true);
}

bool TicketCsvExport::write(const QString& path, const QList<Row>& rows, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out.setGenerateByteOrderMark(false);
        out << header() << '\n';
        for (const Row& row : rows)
            out << line(row) << '\n';
        // Pushes the stream's buffer into the file, so that status() covers the last rows too.
        out.flush();
        if (out.status() != QTextStream::Ok) {
            file.cancelWriting();
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
