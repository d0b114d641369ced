/*
 * The seconds become a local-time QDateTime, formatted by the language manager or else by QLocale;
 * 0 is formatted like any other moment, not left blank.
 */
#include "gui/models/filetabletext.h"

#include <QDateTime>
#include <QLocale>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"

QString file_table_text::dateText(quint64 secondsSinceEpoch)
{
    const QDateTime dateTime = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondsSinceEpoch));
    if (const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        return language->dateTimeToString(dateTime);
    return QLocale::system().toString(dateTime, QLocale::ShortFormat);
}
