#pragma once

#include <QString>

// Count -> index of the plural form to show; index 0 is the general form, 1 the one for one.
using PluralFormRule = int (*)(int count);

// One entry of the language table.
struct LanguageData
{
    QString localeCode;  // as in the catalogue's file name, "en_US"
    QString displayName; // "English"
    PluralFormRule pluralRule = nullptr;
    // How many forms a plural token of this language must offer.
    quint8 pluralFormCount = 0;
};
