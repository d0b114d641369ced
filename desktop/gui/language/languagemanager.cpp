#include "gui/language/languagemanager.h"

#include <QDebug>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

#include "gui/guiutils.h"
#include "gui/language/pluralrules.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvtrstring.h"
#include "orvconstants.h"
#include "settings/settingsmanager.h"
#include "utils/utils.h"

namespace {

const QString CATALOGUE_PREFIX = QStringLiteral("orv_");
const QString CATALOGUE_FOLDER = QStringLiteral(":/languages");

// The placeholder "%L?(\d{1,2})" starting at `from`: its end, or -1. Hand-scanned, as
// delegates call this on every paint; ASCII digits only, as the pattern's \d.
int placeholderEnd(const QString& text, int from, int* number)
{
    const int size = text.size();
    if (from >= size || text.at(from) != QLatin1Char('%'))
        return -1;
    int i = from + 1;
    if (i < size && text.at(i) == QLatin1Char('L'))
        ++i;
    auto digit = [&text, size](int at) {
        return at < size && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9') ? text.at(at).unicode() - '0' : -1;
    };
    const int first = digit(i);
    if (first < 0)
        return -1;
    const int second = digit(i + 1);
    *number = second < 0 ? first : first * 10 + second;
    return second < 0 ? i + 1 : i + 2;
}

// The plural token "{/" placeholder "/" forms "/}" starting at `from` (forms: one or more
// characters other than '/'): its end, or -1.
int tokenEnd(const QString& text, int from, int* number, int* formsStart, int* formsEnd)
{
    const int size = text.size();
    if (from + 1 >= size || text.at(from) != QLatin1Char('{') || text.at(from + 1) != QLatin1Char('/'))
        return -1;
    const int afterPlaceholder = placeholderEnd(text, from + 2, number);
    if (afterPlaceholder < 0 || afterPlaceholder >= size || text.at(afterPlaceholder) != QLatin1Char('/'))
        return -1;
    const int start = afterPlaceholder + 1;
    const int slash = text.indexOf(QLatin1Char('/'), start);
    if (slash <= start || slash + 1 >= size || text.at(slash + 1) != QLatin1Char('}'))
        return -1;
    *formsStart = start;
    *formsEnd = slash;
    return slash + 2;
}

bool hasPlaceholder(const QString& text)
{
    int number = 0;
    for (int i = text.indexOf(QLatin1Char('%')); i >= 0; i = text.indexOf(QLatin1Char('%'), i + 1)) {
        if (placeholderEnd(text, i, &number) >= 0)
            return true;
    }
    return false;
}

struct PluralToken
{
    int number;
    QString whole;
    QString forms;
};

} // namespace

LanguageManager::LanguageManager() : QTranslator(nullptr)
{
    qRegisterMetaType<LangIds>("LangIds");
    qRegisterMetaType<OrvTrString>("OrvTrString");
}

void LanguageManager::initialize()
{
    fillLanguageTable();
    const QString saved = SettingsManager::getLanguage();
    LangIds id = English;
    if (!saved.isEmpty()) {
        for (auto it = m_languages.constBegin(); it != m_languages.constEnd(); ++it) {
            if (it->localeCode == saved) {
                id = it.key();
                break;
            }
        }
    }
    // No window exists yet: nothing to re-translate.
    loadLanguage(id, false);
    QCoreApplication::installTranslator(this);
}

void LanguageManager::fillLanguageTable()
{
    const PluralRules::Rule rule = PluralRules::forLocale(QStringLiteral("en_US"));
    m_languages.insert(English, LanguageData{QStringLiteral("en_US"), QStringLiteral("English"), rule.rule, rule.formCount});
}

void LanguageManager::notifyLanguageChanged()
{
    OrvDeskCore::instance()->retranslate();
}

void LanguageManager::setAppLanguage(LangIds id)
{
    if (!m_languages.contains(id)) {
        qWarning() << "No such language";
        return;
    }
    loadLanguage(id, true);
}

LanguageData LanguageManager::getCurrentLanguage() const
{
    return m_currentLanguage ? m_languages.value(*m_currentLanguage) : LanguageData();
}

void LanguageManager::loadLanguage(LangIds id, bool notify)
{
    if (m_currentLanguage && *m_currentLanguage == id)
        return;
    m_currentLanguage = id;
    const LanguageData language = m_languages.value(id);
    // Stored before the load, also when the load fails.
    SettingsManager::setLanguage(language.localeCode);
    const bool loaded = load(CATALOGUE_PREFIX + language.localeCode, CATALOGUE_FOLDER);
    if (!loaded)
        qWarning() << "No translation catalogue for" << language.localeCode;
    if (loaded && notify)
        notifyLanguageChanged();
}

QString LanguageManager::parsePluralStr(const QString& text, const QStringList& args) const
{
    PluralFormRule rule = nullptr;
    int formCount = 0;
    if (m_currentLanguage) {
        const auto it = m_languages.constFind(*m_currentLanguage);
        if (it != m_languages.constEnd()) {
            rule = it->pluralRule;
            formCount = it->pluralFormCount;
        }
    }
    if (!rule)
        return text;

    // Argument numbers in order of first appearance, tokens included.
    QVarLengthArray<int, 8> numbers;
    for (int i = text.indexOf(QLatin1Char('%')); i >= 0;) {
        int number = 0;
        const int end = placeholderEnd(text, i, &number);
        if (end >= 0 && !std::count(numbers.begin(), numbers.end(), number))
            numbers.append(number);
        i = text.indexOf(QLatin1Char('%'), end >= 0 ? end : i + 1);
    }
    if (numbers.size() < args.size()) {
        qWarning() << "The count of the tokens in the string is less than the count of the given arguments";
        return text;
    }
    std::sort(numbers.begin(), numbers.end());

    QVarLengthArray<PluralToken, 4> tokens;
    for (int i = text.indexOf(QStringLiteral("{/")); i >= 0;) {
        int number = 0;
        int formsStart = 0;
        int formsEnd = 0;
        const int end = tokenEnd(text, i, &number, &formsStart, &formsEnd);
        if (end >= 0)
            tokens.append(PluralToken{number, text.mid(i, end - i), text.mid(formsStart, formsEnd - formsStart)});
        i = text.indexOf(QStringLiteral("{/"), end >= 0 ? end : i + 1);
    }

    QString result = text;
    for (int i = 0; i < args.size(); ++i) {
        const int number = numbers.at(i);
        bool counted = false;
        int form = 0;
        for (const PluralToken& token : tokens) {
            if (token.number != number)
                continue;
            if (!counted) {
                bool ok = false;
                const int count = GuiUtils::toEnglishInt(args.at(i), &ok);
                if (!ok) {
                    qWarning() << "Non-recognised number format argument given for a plural token";
                    return text;
                }
                form = rule(count);
                counted = true;
            }
            const QStringList forms = token.forms.split(QLatin1Char('|'), Qt::KeepEmptyParts);
            if (forms.size() < formCount) {
                qWarning() << "String does not match the plural forms count for the current language";
                return text;
            }
            result.replace(token.whole, forms.value(form));
        }
        // QString::arg warns when nothing is left to fill.
        if (hasPlaceholder(result))
            result = result.arg(args.at(i));
    }
    return result;
}

QString LanguageManager::parsePluralStr(const QString& text, uint count) const
{
    return parsePluralStr(text, QStringList{QString::number(count)});
}

QString LanguageManager::dateTimeToString(const QDateTime& dateTime) const
{
    return QStringLiteral("%1 %2").arg(dateToString(dateTime.date()), timeToString(dateTime.time()));
}

QString LanguageManager::dateToString(const QDate& date) const
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString LanguageManager::timeToString(const QTime& time) const
{
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

QString LanguageManager::timeOrDateTimeToString(const QDateTime& dateTime) const
{
    if (dateTime.date() == QDateTime::currentDateTime().date())
        return timeToString(dateTime.time());
    return dateTimeToString(dateTime);
}

QString LanguageManager::relativeDayName(const QDate& date) const
{
    const QDate today = QDateTime::currentDateTime().date();
    if (date == today)
        return tr("Today");
    if (date == today.addDays(-1))
        return tr("Yesterday");
    return QString();
}

QString LanguageManager::dateTimeToRelativeString(const QDateTime& dateTime) const
{
    const QString day = relativeDayName(dateTime.date());
    if (!day.isEmpty())
        return QStringLiteral("%1, %2").arg(day, timeToString(dateTime.time()));
    return dateTimeToString(dateTime);
}

QString LanguageManager::completedDateTimeToString(const QDateTime& dateTime) const
{
    const QString day = relativeDayName(dateTime.date());
    if (!day.isEmpty())
        return tr("Completed %1 at %2").arg(day, timeToString(dateTime.time()));
    return tr("Completed on %1 at %2").arg(dateToString(dateTime.date()), timeToString(dateTime.time()));
}

QString LanguageManager::durationToString(qint64 seconds) const
{
    const QString units[] = {tr("d"), tr("h"), tr("m"), tr("s")};
    if (seconds < 1)
        return QLatin1Char('0') + units[3];
    qint64 rest = seconds;
    qint64 parts[4];
    parts[3] = rest % 60;
    rest /= 60;
    parts[2] = rest % 60;
    rest /= 60;
    parts[1] = rest % 24;
    parts[0] = rest / 24;

    QStringList shown;
    for (int i = 0; i < 4 && shown.size() < 2; ++i) {
        if (shown.isEmpty() && parts[i] == 0)
            continue;
        shown.append(QString::number(parts[i]) + units[i]);
    }
    return shown.join(QLatin1Char(' '));
}

QString LanguageManager::sizeToString(quint64 bytes, bool round) const
{
    int unit = 0;
    for (int u = 4; u >= 1; --u) {
        if (bytes >= (quint64(1) << (10 * u))) {
            unit = u;
            break;
        }
    }
    if (unit == 0)
        return parsePluralStr(tr("%L1 {/%L1/bytes|byte/}"), uint(bytes));

    double value = double(bytes) / double(quint64(1) << (10 * unit));
    if (round)
        value = double(Utils::roundDtoI(value));
    const int decimals = value == std::floor(value) ? 0 : 2;
    return QLocale::system().toString(value, 'f', decimals) + QLatin1Char(' ')
           + digital_size_units::UNITS_SYMBOLS.value(unit);
}
