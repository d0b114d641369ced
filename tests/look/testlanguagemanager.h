#pragma once

#include "gui/language/languagemanager.h"
#include "gui/language/pluralrules.h"

// The product's table plus two languages of the tests: "xx_TS", whose catalogue the test
// carries, and "xx_NO", which has none. Counts the notifications of a successful switch.
class TestLanguageManager : public LanguageManager
{
public:
    static constexpr LangIds TEST_LANGUAGE = static_cast<LangIds>(200);
    static constexpr LangIds NO_CATALOGUE = static_cast<LangIds>(201);

    int notifications = 0;

private:
    void fillLanguageTable() override
    {
        LanguageManager::fillLanguageTable();
        m_languages.insert(TEST_LANGUAGE, LanguageData{QStringLiteral("xx_TS"), QStringLiteral("Test"),
                                                       &PluralRules::english, 2});
        m_languages.insert(NO_CATALOGUE, LanguageData{QStringLiteral("xx_NO"), QStringLiteral("Missing"),
                                                      &PluralRules::english, 2});
    }
    void notifyLanguageChanged() override
    {
        ++notifications;
        LanguageManager::notifyLanguageChanged();
    }
};
