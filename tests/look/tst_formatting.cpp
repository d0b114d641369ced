/*
 * Checks how LanguageManager and PluralRules turn counts, sizes, durations and dates into text.
 * Most tests are table-driven: a _data function fills rows and the function of the same name runs
 * once for each. They share one manager, installed by initTestCase(), and the expected English
 * wording depends on the language it loads. Date tests build their expectations from the system
 * locale instead, so they hold on machines with other regional settings. A random test then feeds
 * plural texts, sound and malformed, to the same parser as the tables.
 */
#include <QFile>
#include <QRandomGenerator>

#include "gui/language/languagemanager.h"
#include "gui/language/pluralrules.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

class TestFormatting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_look.clear(); }

    void pluralRules_data();
    void pluralRules();
    void everyCatalogueHasARuleAndIsBuilt();
    void parsePlural_data();
    void parsePlural();
    void parsePluralWarnings_data();
    void parsePluralWarnings();
    void singleCountBeyondIntIsNoNumber();
    void noLanguageLeavesTextAlone();
    void randomTextsKeepTheirText();
    void sizes_data();
    void sizes();
    void durations_data();
    void durations();
    void todayAndYesterday();
    void completedAtTime();

private:
    GuiTestLook m_look;
    // Set once in initTestCase(), before any test runs. This class does not delete it.
    LanguageManager* m_manager = nullptr;
};

void TestFormatting::initTestCase()
{
    m_manager = m_look.installLanguage();
}

using Forms = QVector<int>;
// Test data columns are stored through Qt's meta-type system, so the type is declared before
// pluralRules_data() uses it for a column.
Q_DECLARE_METATYPE(Forms)

void TestFormatting::pluralRules_data()
{
    // Counts: 0, 1, 2, 5, 11, 12, 21, 22, 101, 111, -1.
    QTest::addColumn<QStringList>("locales");
    // Form indexes start at 0, so each entry of forms must be below this number.
    QTest::addColumn<int>("formCount");
    // Entry i is the form for counts[i] in pluralRules(), so the two lists must keep the same
    // order and length. Form 1 is the singular and form 0 the general plural, the order in which a
    // token lists them: "files|file". A count of -1 takes form 0 in every row.
    QTest::addColumn<Forms>("forms");
    QTest::newRow("one and other")
        << QStringList{"sq_AL", "bg_BG", "da_DK", "nl_NL", "en_US", "fi_FI", "de_DE", "el_GR",
                       "hu_HU", "it_IT", "no_NO", "pt_PT", "es_ES", "sv_SE", "tr_TR"}
        << 2 << Forms{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("no plural") << QStringList{"zh_CN", "zh_TW", "id_ID", "ja_JP", "ko_KR"} << 1
                               << Forms{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("zero is one") << QStringList{"fr_FR", "pt_BR"} << 2 << Forms{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("czech") << QStringList{"cs_CZ"} << 3 << Forms{0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    // The last digits decide, not the whole number: 21 and 101 take form 1 like 1, and 22 takes
    // form 2 like 2, but 11, 12 and 111 fall back to form 0.
    QTest::newRow("east slavic") << QStringList{"hr_HR", "ru_RU", "sr_RS", "uk_UA"} << 3
                                 << Forms{0, 1, 2, 0, 0, 0, 1, 2, 1, 0, 0};
    // Differs from the row above in that only 1 itself is singular: 21 and 101 take form 0, while
    // 22 still takes form 2.
    QTest::newRow("polish") << QStringList{"pl_PL"} << 3 << Forms{0, 1, 2, 0, 0, 0, 0, 2, 0, 0, 0};
    QTest::newRow("lithuanian") << QStringList{"lt_LT"} << 3 << Forms{0, 1, 2, 2, 0, 0, 1, 2, 1, 0, 0};
    // Here 0 shares form 2 with 2 to 12, and so do 101 and 111, while 21 and 22 take form 0.
    QTest::newRow("romanian") << QStringList{"ro_RO"} << 3 << Forms{2, 1, 2, 2, 2, 2, 0, 0, 2, 2, 0};
    // A count of 2 gives form 3, the highest index that four forms allow, and 101 is singular
    // again.
    QTest::newRow("slovenian") << QStringList{"sl_SI"} << 4 << Forms{0, 1, 3, 0, 0, 0, 0, 0, 1, 0, 0};
}

void TestFormatting::pluralRules()
{
    QFETCH(QStringList, locales);
    QFETCH(int, formCount);
    QFETCH(Forms, forms);
    static const int counts[] = {0, 1, 2, 5, 11, 12, 21, 22, 101, 111, -1};
    for (const QString& locale : locales) {
        const PluralRules::Rule rule = PluralRules::forLocale(locale);
        // The rule is a function pointer and is null for an unknown locale, so it has to be
        // checked before the calls below.
        QVERIFY2(rule.rule, qPrintable(locale));
        QCOMPARE(int(rule.formCount), formCount);
        for (int i = 0; i < forms.size(); ++i) {
            QVERIFY2(rule.rule(counts[i]) == forms.at(i),
                     qPrintable(QStringLiteral("%1 of %2").arg(locale).arg(counts[i])));
            // An index equal to formCount would point past the last form of a token.
            QVERIFY(rule.rule(counts[i]) < formCount);
        }
    }
}

void TestFormatting::everyCatalogueHasARuleAndIsBuilt()
{
    const QStringList codes = PluralRules::localeCodes();
    // The locales listed in pluralRules_data() add up to the same number: 15 + 5 + 2 + 1 + 4 + 1 +
    // 1 + 1 + 1 = 31. A new language needs a row entry there and a new total here.
    QCOMPARE(codes.size(), 31);
    for (const QString& code : codes) {
        QVERIFY2(PluralRules::forLocale(code).rule, qPrintable(code));
        // The leading ":/" addresses Qt's resource system, so the catalogue must be built into the
        // program and not just lie on disk.
        const QString catalogue = QStringLiteral(":/languages/orv_%1.qm").arg(code);
        QVERIFY2(QFile::exists(catalogue), qPrintable(catalogue));
    }
    // An unknown locale gets a null rule and 0 forms, not English as a fallback, so callers have
    // to test the rule before using it.
    QVERIFY(!PluralRules::forLocale(QStringLiteral("xx_XX")).rule);
    QCOMPARE(int(PluralRules::forLocale(QStringLiteral("xx_XX")).formCount), 0);
}

void TestFormatting::parsePlural_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // The placeholder inside the token is filled in like the one outside, and the number then
    // selects a form. With "1" the text becomes "1 {/1/files|file/}" and then "1 file".
    const QString files = QStringLiteral("%L1 {/%L1/files|file/}");
    QTest::newRow("one") << files << QStringList{"1"} << "1 file";
    QTest::newRow("zero") << files << QStringList{"0"} << "0 files";
    QTest::newRow("five") << files << QStringList{"5"} << "5 files";
    // The group separator must not stop the argument from being read as a number: "1,234" counts
    // as 1234 and takes form 0.
    QTest::newRow("grouped argument, no placeholder left") << "{/%L1/files|file/}" << QStringList{"1,234"}
                                                           << "files";
    QTest::newRow("grouped argument kept as given") << files << QStringList{"1,234"} << "1,234 files";
    // Arguments go to placeholders by ascending number, not by position in the text: "a" belongs
    // to %1 although %2 comes first.
    QTest::newRow("lowest number first") << "%2 of %1" << QStringList{"a", "b"} << "b of a";
    QTest::newRow("two counts") << "%L1 {/%L1/files|file/} in %2 {/%2/folders|folder/}" << QStringList{"1", "3"}
                                << "1 file in 3 folders";
    // More forms than the language needs are accepted without a warning; too few are refused, as
    // parsePluralWarnings_data() shows.
    QTest::newRow("three forms, third never chosen") << "%L1 {/%L1/files|file|filez/}" << QStringList{"2"}
                                                     << "2 files";
    // A slash inside the forms breaks the token syntax, so the braces stay in the text, yet its
    // placeholder is still filled in.
    QTest::newRow("slash in forms is no token") << "%L1 {/%L1/fi/les|file/}" << QStringList{"3"}
                                                << "3 {/3/fi/les|file/}";
    QTest::newRow("empty form kept") << "[{/%1/|one/}]" << QStringList{"2"} << "[]";
    QTest::newRow("same token twice") << "{/%1/files|file/} and {/%1/files|file/}" << QStringList{"1"}
                                      << "file and file";
    QTest::newRow("placeholder twice") << "%1 %L1" << QStringList{"x"} << "x x";
    // With no argument for %2 its token has no number to choose by and stays as written, while %1
    // is filled in.
    QTest::newRow("more placeholders than arguments") << "%1 {/%2/files|file/}" << QStringList{"7"}
                                                      << "7 {/%2/files|file/}";
    QTest::newRow("no arguments") << "%1 {/%1/files|file/}" << QStringList{} << "%1 {/%1/files|file/}";
    QTest::newRow("plain text") << "Nothing to count" << QStringList{} << "Nothing to count";
    // Both digits belong to the placeholder. Read as %1 followed by "2", the text would start with
    // "12".
    QTest::newRow("two-digit number") << "%12 {/%12/files|file/}" << QStringList{"1"} << "1 file";
    QTest::newRow("negative count") << "%1 {/%1/files|file/}" << QStringList{"-1"} << "-1 files";
}

void TestFormatting::parsePlural()
{
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(m_manager->parsePluralStr(text, args), expected);
}

// In each row the text must come back wholly unchanged, with even the sound placeholders unfilled.
// The last row shows this best: its first token is correct, but the second has one form where
// English needs two, so neither is replaced.
void TestFormatting::parsePluralWarnings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("warning");
    QTest::newRow("too many arguments") << "%1 and %2" << QStringList{"1", "2", "3"}
                                        << "The count of the tokens in the string is less than the count of the "
                                           "given arguments";
    QTest::newRow("non-number") << "%L1 {/%L1/files|file/}" << QStringList{"many"}
                                << "Non-recognised number format argument given for a plural token";
    QTest::newRow("one form in English") << "%L1 {/%L1/files/}" << QStringList{"2"}
                                         << "String does not match the plural forms count for the current language";
    QTest::newRow("second token short") << "%1 {/%1/files|file/} {/%2/x/}" << QStringList{"1", "2"}
                                        << "String does not match the plural forms count for the current language";
}

void TestFormatting::parsePluralWarnings()
{
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QFETCH(QString, warning);
    // Has to be set before the call. Qt Test fails the row if this exact warning does not appear,
    // so the line demands the message as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(m_manager->parsePluralStr(text, args), text);
}

void TestFormatting::singleCountBeyondIntIsNoNumber()
{
    const QString text = QStringLiteral("%L1 {/%L1/files|file/}");
    // 2147483647 is the largest 32-bit int and still selects a form. One more no longer fits, so
    // the text comes back unchanged, with the warning given for a non-number.
    QCOMPARE(m_manager->parsePluralStr(text, 2147483647u), QStringLiteral("2147483647 files"));
    QTest::ignoreMessage(QtWarningMsg, "Non-recognised number format argument given for a plural token");
    QCOMPARE(m_manager->parsePluralStr(text, 2147483648u), text);
    // Without a token the number is only filled in.
    QCOMPARE(m_manager->parsePluralStr(QStringLiteral("%1 B"), 4294967295u), QStringLiteral("4294967295 B"));
}

void TestFormatting::noLanguageLeavesTextAlone()
{
    // No language has been loaded into this manager, so it has 0 plural forms and no rule to
    // choose by. Even the plain %1 stays unfilled.
    const LanguageManager unloaded;
    QCOMPARE(unloaded.parsePluralStr(QStringLiteral("%1 {/%1/files|file/}"), 2u),
             QStringLiteral("%1 {/%1/files|file/}"));
    QCOMPARE(unloaded.getCurrentLanguage().pluralFormCount, quint8(0));
}

namespace {

// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture local state.
int s_warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtWarningMsg)
        ++s_warnings;
}

} // namespace

// The seed is fixed, so each run draws the same texts and a failing round can be repeated. Adding
// or reordering draws changes all the texts after that point.
void TestFormatting::randomTextsKeepTheirText()
{
    // Plain words, tokens and placeholders of argument 1, and noise from the syntax's own
    // characters. Texts without noise have a known answer; every text must come back bounded.
    QRandomGenerator random(20261226);
    const QString noiseChars = QStringLiteral("%L{}/|0123456789ab ");
    // Words hold only the letters a to z and a final space, so in a text without noise they cannot
    // open a token or lengthen %1 into %12. The upper bound of bounded() is exclusive: 1 to 5
    // letters.
    auto randomWord = [&random] {
        QString w;
        const int n = random.bounded(1, 6);
        for (int i = 0; i < n; ++i)
            w += QChar(u'a' + random.bounded(26));
        return w + QLatin1Char(' ');
    };
    int checked = 0;
    for (int round = 0; round < 10000; ++round) {
        const bool noisy = round % 2 == 1;
        const int count = random.bounded(-3, 30);
        const QString arg = QString::number(count);
        QString text;
        QString expected;
        const int pieces = random.bounded(0, 12);
        for (int p = 0; p < pieces; ++p) {
            // Even rounds draw 0 to 2 and cannot reach the default branch. That branch adds noise
            // to text but nothing to expected, which is therefore compared in even rounds only.
            switch (random.bounded(noisy ? 4 : 3)) {
            case 0: {
                const QString w = randomWord();
                text += w;
                expected += w;
                break;
            }
            case 1: {
                const QString many = randomWord().trimmed();
                const QString one = randomWord().trimmed();
                text += QStringLiteral("{/%L1/") + many + QLatin1Char('|') + one + QStringLiteral("/}");
                // The general form stands first in the token and the singular second. Only a count
                // of 1 takes the singular; 0 and the negative counts take the other, as in
                // English.
                expected += count == 1 ? one : many;
                break;
            }
            case 2:
                // The argument is already text, so %1 and %L1 must give the same result.
                text += random.bounded(2) ? QStringLiteral("%1") : QStringLiteral("%L1");
                expected += arg;
                break;
            default:
                for (int i = random.bounded(1, 8); i > 0; --i)
                    text += noiseChars.at(random.bounded(noiseChars.size()));
                break;
            }
        }
        s_warnings = 0;
        // The handler is in place only during the call and is put back before the checks: a
        // failing QVERIFY returns at once and would otherwise leave it installed for later tests.
        const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
        const QString result = m_manager->parsePluralStr(text, QStringList{arg});
        qInstallMessageHandler(previous);
        // Each placeholder can at most become the argument.
        QVERIFY(result.size() <= text.size() * (arg.size() + 1));
        if (!noisy) {
            // Tokens carry a placeholder too, so without a percent sign the text is only words, or
            // empty. The one argument then has nowhere to go, which is the "too many arguments"
            // case.
            if (!text.contains(QLatin1Char('%'))) {
                // No placeholder: a warning, and the text unchanged.
                QCOMPARE(result, text);
                QCOMPARE(s_warnings, 1);
            } else {
                QCOMPARE(result, expected);
                QCOMPARE(s_warnings, 0);
                ++checked;
            }
        }
    }
    // Guards the test itself: of the 5000 rounds without noise, over 1000 must have reached the
    // full comparison, or a change to the generator could leave it checking almost nothing.
    QVERIFY(checked > 1000);
}

void TestFormatting::sizes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<bool>("round");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << quint64(0) << false << "0 bytes";
    QTest::newRow("1") << quint64(1) << false << "1 byte";
    // Plain byte counts are written without grouping, unlike the larger units: compare "1,024.00
    // KB" below.
    QTest::newRow("1023, no group separator") << quint64(1023) << false << "1023 bytes";
    QTest::newRow("1024") << quint64(1024) << false << "1 KB";
    QTest::newRow("1536") << quint64(1536) << false << "1.50 KB";
    // The unit is chosen before rounding. 1048575 / 1024 is 1023.999, which stays in KB and only
    // then rounds to 1,024.00. Whole values such as 1 KB drop the decimals.
    QTest::newRow("just below 1 MB") << quint64(1048575) << false << "1,024.00 KB";
    QTest::newRow("1 MB") << quint64(1048576) << false << "1 MB";
    QTest::newRow("1.5 MB") << quint64(1572864) << false << "1.50 MB";
    QTest::newRow("1.5 MB rounded away from zero") << quint64(1572864) << true << "2 MB";
    QTest::newRow("1.4 MB rounded") << quint64(1468006) << true << "1 MB";
    QTest::newRow("1 GB") << (quint64(1) << 30) << false << "1 GB";
    QTest::newRow("3 TB") << (quint64(3) << 40) << false << "3 TB";
    QTest::newRow("TB is the largest unit") << (quint64(1) << 50) << false << "1,024 TB";
    // 2^64 - 1 bytes are just under 2^24 TB, and rounding gives 16,777,216. The row also shows
    // that the full unsigned range is accepted.
    QTest::newRow("largest size") << ~quint64(0) << true << "16,777,216 TB";
    QTest::newRow("bytes are not rounded to units") << quint64(1000) << true << "1000 bytes";
}

void TestFormatting::sizes()
{
    QFETCH(quint64, bytes);
    QFETCH(bool, round);
    QFETCH(QString, expected);
    QCOMPARE(m_manager->sizeToString(bytes, round), expected);
}

// At most two neighbouring units are shown and the rest is cut off, not rounded: 3725 seconds are
// 1h 2m 5s and give "1h 2m". The smaller unit stays even when it is zero, as in "1m 0s".
void TestFormatting::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("59") << qint64(59) << "59s";
    QTest::newRow("60") << qint64(60) << "1m 0s";
    QTest::newRow("61") << qint64(61) << "1m 1s";
    QTest::newRow("3600") << qint64(3600) << "1h 0m";
    QTest::newRow("3725") << qint64(3725) << "1h 2m";
    QTest::newRow("86399") << qint64(86399) << "23h 59m";
    QTest::newRow("86400") << qint64(86400) << "1d 0h";
    QTest::newRow("90061") << qint64(90061) << "1d 1h";
    QTest::newRow("1") << qint64(1) << "1s";
    QTest::newRow("0") << qint64(0) << "0s";
    QTest::newRow("-5") << qint64(-5) << "0s";
    // 9223372036854775807 seconds are 106751991167300 days with 55807 seconds left, which is 15
    // full hours. A day count held in 32 bits would overflow here.
    QTest::newRow("largest") << qint64(9223372036854775807LL) << "106751991167300d 15h";
}

void TestFormatting::durations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(m_manager->durationToString(seconds), expected);
}

void TestFormatting::todayAndYesterday()
{
    const QLocale system = QLocale::system();
    const QDate today = QDate::currentDate();
    const QDateTime todayAt(today, QTime(10, 15));
    const QDateTime yesterdayAt(today.addDays(-1), QTime(22, 5));
    // Nine days back is neither today nor yesterday, so the relative form must fall back to date
    // and time.
    const QDateTime older(today.addDays(-9), QTime(8, 0));
    const QString time1015 = system.toString(QTime(10, 15), QLocale::ShortFormat);
    const QString time2205 = system.toString(QTime(22, 5), QLocale::ShortFormat);
    const QString yesterday = system.toString(yesterdayAt.date(), QLocale::ShortFormat);
    const QString olderDate = system.toString(older.date(), QLocale::ShortFormat);
    const QString olderTime = system.toString(older.time(), QLocale::ShortFormat);

    QCOMPARE(m_manager->timeOrDateTimeToString(todayAt), time1015);
    // This function shortens only today's date: yesterday already gets a full date, whereas
    // dateTimeToRelativeString() has a word for it.
    QCOMPARE(m_manager->timeOrDateTimeToString(yesterdayAt), yesterday + QLatin1Char(' ') + time2205);
    QCOMPARE(m_manager->dateTimeToRelativeString(todayAt), QStringLiteral("Today, ") + time1015);
    QCOMPARE(m_manager->dateTimeToRelativeString(yesterdayAt), QStringLiteral("Yesterday, ") + time2205);
    QCOMPARE(m_manager->dateTimeToRelativeString(older), olderDate + QLatin1Char(' ') + olderTime);
    QCOMPARE(m_manager->dateTimeToString(older), olderDate + QLatin1Char(' ') + olderTime);
    QCOMPARE(m_manager->dateToString(older.date()), olderDate);
    QCOMPARE(m_manager->timeToString(older.time()), olderTime);
}

void TestFormatting::completedAtTime()
{
    const QLocale system = QLocale::system();
    // Qt time formats mark a 12-hour clock with "ap" or "AP", so the lack of both means 24 hours.
    const bool twentyFourHour = !system.timeFormat(QLocale::ShortFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive);
    // Under an en_GB locale the 24-hour branch must be the one taken, so that the fixed text
    // "10:15" is really compared there.
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("en_GB")))
        QVERIFY(twentyFourHour);

    const QDate today = QDate::currentDate();
    const QString completedToday = m_manager->completedDateTimeToString(QDateTime(today, QTime(10, 15)));
    if (twentyFourHour)
        QCOMPARE(completedToday, QStringLiteral("Completed Today at 10:15"));
    else
        QCOMPARE(completedToday, QStringLiteral("Completed Today at ") + system.toString(QTime(10, 15), QLocale::ShortFormat));

    const QDateTime yesterday(today.addDays(-1), QTime(9, 30));
    QCOMPARE(m_manager->completedDateTimeToString(yesterday),
             QStringLiteral("Completed Yesterday at ") + system.toString(yesterday.time(), QLocale::ShortFormat));
    const QDateTime older(today.addDays(-30), QTime(9, 30));
    // The two-argument arg() fills both places in one pass, so nothing in the date text can be
    // mistaken for a placeholder.
    QCOMPARE(m_manager->completedDateTimeToString(older),
             QStringLiteral("Completed on %1 at %2")
                 .arg(system.toString(older.date(), QLocale::ShortFormat),
                      system.toString(older.time(), QLocale::ShortFormat)));
}

ORV_GUI_TEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
