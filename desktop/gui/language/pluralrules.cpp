#include "gui/language/pluralrules.h"

#include <QHash>

namespace {

struct RuleGroup
{
    PluralRules::Rule rule;
    QStringList locales;
};

const QList<RuleGroup>& ruleGroups()
{
    static const QList<RuleGroup> groups = {
        {{&PluralRules::english, 2},
         {"sq_AL", "bg_BG", "da_DK", "nl_NL", "en_US", "fi_FI", "de_DE", "el_GR", "hu_HU", "it_IT", "no_NO", "pt_PT",
          "es_ES", "sv_SE", "tr_TR"}},
        {{&PluralRules::noPlural, 1}, {"zh_CN", "zh_TW", "id_ID", "ja_JP", "ko_KR"}},
        {{&PluralRules::frenchLike, 2}, {"fr_FR", "pt_BR"}},
        {{&PluralRules::czech, 3}, {"cs_CZ"}},
        {{&PluralRules::eastSlavic, 3}, {"hr_HR", "ru_RU", "sr_RS", "uk_UA"}},
        {{&PluralRules::polish, 3}, {"pl_PL"}},
        {{&PluralRules::lithuanian, 3}, {"lt_LT"}},
        {{&PluralRules::romanian, 3}, {"ro_RO"}},
        {{&PluralRules::slovenian, 4}, {"sl_SI"}},
    };
    return groups;
}

} // namespace

const QStringList& PluralRules::localeCodes()
{
    static const QStringList codes = [] {
        QStringList all;
        for (const RuleGroup& group : ruleGroups())
            all += group.locales;
        all.sort();
        return all;
    }();
    return codes;
}

PluralRules::Rule PluralRules::forLocale(const QString& localeCode)
{
    static const QHash<QString, Rule> byLocale = [] {
        QHash<QString, Rule> table;
        for (const RuleGroup& group : ruleGroups()) {
            for (const QString& locale : group.locales)
                table.insert(locale, group.rule);
        }
        return table;
    }();
    return byLocale.value(localeCode);
}

int PluralRules::english(int count)
{
    return count == 1 ? 1 : 0;
}

int PluralRules::noPlural(int)
{
    return 0;
}

int PluralRules::frenchLike(int count)
{
    return count == 0 || count == 1 ? 1 : 0;
}

int PluralRules::czech(int count)
{
    if (count == 1)
        return 1;
    return count >= 2 && count <= 4 ? 2 : 0;
}

int PluralRules::eastSlavic(int count)
{
    const int mod10 = count % 10;
    const int mod100 = count % 100;
    if (mod10 == 1 && mod100 != 11)
        return 1;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
        return 2;
    return 0;
}

int PluralRules::polish(int count)
{
    if (count == 1)
        return 1;
    const int mod10 = count % 10;
    const int mod100 = count % 100;
    return mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14) ? 2 : 0;
}

int PluralRules::lithuanian(int count)
{
    const int mod10 = count % 10;
    const int mod100 = count % 100;
    const bool teen = mod100 >= 11 && mod100 <= 19;
    if (mod10 == 1 && !teen)
        return 1;
    if (mod10 >= 2 && !teen)
        return 2;
    return 0;
}

int PluralRules::romanian(int count)
{
    if (count == 0)
        return 2;
    if (count == 1)
        return 1;
    const int mod100 = count % 100;
    return mod100 >= 1 && mod100 <= 19 ? 2 : 0;
}

int PluralRules::slovenian(int count)
{
    const int mod100 = count % 100;
    if (mod100 == 1)
        return 1;
    if (mod100 == 2)
        return 3;
    return mod100 == 3 || mod100 == 4 ? 2 : 0;
}
