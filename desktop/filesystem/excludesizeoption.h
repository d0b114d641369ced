#pragma once

#include <QString>

// One entry of a size limit drop-down: the limit in bytes and the text shown for it.
struct ExcludeSizeOption
{
    quint64 bytes = 0;
    QString label;
};
