/*
 * Turns counts, times, sizes and durations into display text, mostly through the language manager.
 * The manager is looked up on each call, so texts change from the plain fallback to the translated
 * form as soon as the core has one; size() needs no manager.
 */
#include "gui/models/jobrowtexts.h"

#include <QLocale>
#include <QStringList>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"

namespace {
const LanguageManager* language()
{
    return OrvDeskCore::instance()->getLanguageManager();
}
} // namespace

QString JobRowTexts::pluralCount(const QString& text, const QString& count)
{
    if (const LanguageManager* manager = language())
        return manager->parsePluralStr(text, QStringList{count});
    // Without a manager the count is dropped and the text comes back as it was given.
    return text;
}

QString JobRowTexts::relativeDateTime(const QDateTime& time)
{
    if (const LanguageManager* manager = language())
        return manager->dateTimeToRelativeString(time);
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

QString JobRowTexts::completedDateTime(const QDateTime& time)
{
    if (const LanguageManager* manager = language())
        return manager->completedDateTimeToString(time);
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

QString JobRowTexts::size(quint64 bytes)
{
    return GuiUtils::sizeToString(bytes);
}

QString JobRowTexts::duration(qint64 seconds)
{
    if (const LanguageManager* manager = language())
        return manager->durationToString(seconds);
    // Bare seconds without a unit: 90 gives "90".
    return QString::number(seconds);
}
