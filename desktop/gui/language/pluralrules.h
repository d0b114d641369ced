#pragma once

#include <QString>
#include <QStringList>

#include "gui/language/languagedata.h"

// The plural rules of every locale a catalogue exists for. Counts are plain ints: the
// remainder of a negative count is negative, so it never matches a test for 1 to 19.
class PluralRules
{
public:
    PluralRules() = delete;

    struct Rule
    {
        PluralFormRule rule = nullptr;
        quint8 formCount = 0;
    };

    // The 31 locale codes of the catalogues.
    static const QStringList& localeCodes();
    // A rule without function and with 0 forms for an unknown locale.
    static Rule forLocale(const QString& localeCode);

    static int english(int count);        // 1 for one, else 0
    static int noPlural(int count);       // always 0
    static int frenchLike(int count);     // 1 for 0 and 1, else 0
    static int czech(int count);          // 1; 2 for 2 to 4; else 0
    static int eastSlavic(int count);     // 1 for ..1 but not ..11; 2 for ..2-4 but not ..12-14; else 0
    static int polish(int count);         // 1 for one; 2 for ..2-4 but not ..12-14; else 0
    static int lithuanian(int count);     // 1 for ..1, 2 for ..2-9, but neither for ..11-19; else 0
    static int romanian(int count);       // 2 for 0; 1 for one; 2 for ..01-19; else 0
    static int slovenian(int count);      // 1 for ..01; 3 for ..02; 2 for ..03-04; else 0
};
