#include "gui/language/languagemanager.h"

#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>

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

const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d{1,2})"));
    return pattern;
}

const QRegularExpression& tokenPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\{\\/%L?(\\d{1,2})\\/([^\\/]+)\\/\\}"));
    return pattern;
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
    QVector<int> numbers;
    QRegularExpressionMatchIterator placeholders = placeholderPattern().globalMatch(text);
    while (placeholders.hasNext()) {
        const int number = placeholders.next().capturedRef(1).toInt();
        if (!numbers.contains(number))
            numbers.append(number);
    }
    if (numbers.size() < args.size()) {
        qWarning() << "The count of the tokens in the string is less than the count of the given arguments";
        return text;
    }
    std::sort(numbers.begin(), numbers.end());

    QVector<PluralToken> tokens;
    QRegularExpressionMatchIterator found = tokenPattern().globalMatch(text);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        tokens.append(PluralToken{match.capturedRef(1).toInt(), match.captured(0), match.captured(2)});
    }

    QString result = text;
    for (int i = 0; i < args.size(); ++i) {
        const int number = numbers.at(i);
        bool counted = false;
        int form = 0;
        for (const PluralToken& token : qAsConst(tokens)) {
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
        if (placeholderPattern().match(result).hasMatch())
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
