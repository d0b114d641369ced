#pragma once

#include <QMetaType>

// Ids of the offered languages, one byte wide, so they travel in QVariant item data.
enum LangIds : quint8 {
    English = 8,
};

Q_DECLARE_METATYPE(LangIds)
