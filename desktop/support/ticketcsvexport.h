#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Writes a ticket's conversation as a CSV file: the header line, then one line per message
// (title, subtitle, timestamp, text) with ", " between the fields. The text is always quoted;
// another field only when it holds a quote, a comma or a line break; inner quotes are doubled.
// UTF-8 without byte-order mark. The old file is replaced only after a complete write.
class TicketCsvExport
{
public:
    struct Row
    {
        QString title;
        QString subtitle;
        QDateTime timestamp;
        QString text;
    };

    static QString header();
    static QString line(const Row& row);
    // False with the reason in error when the file could not be opened, written or committed.
    static bool write(const QString& path, const QList<Row>& rows, QString* error = nullptr);

private:
    static QString field(const QString& value, bool alwaysQuoted);
};
