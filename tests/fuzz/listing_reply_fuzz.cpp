// libFuzzer target: the desktop's reader of listing replies (folder contents, folder structure,
// file versions, search results, snapshot sizes), as the restore units walk them. The input is
// up to eight pages separated by NUL bytes (which no JSON text holds), read one after the other
// by one pager; the first byte picks the row form of the unit that reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include "processingunits/listingpager.h"

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The row forms the units read, and whether the first value is a name or a folder path.
struct Form
{
    const char* types;
    bool path;
};
const Form kForms[] = {{"snbnsbnnnn", false}, {"s.b", false}, {"sn", true}, {".nnsn", false},
                       {"snbnsbnns", false}, {"snn", false}, {".n", false}};

bool typed(const QVariant& value, char type)
{
    const int t = value.userType();
    switch (type) {
    case 's': return t == QMetaType::QString;
    case 'b': return t == QMetaType::Bool;
    case 'n': return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt
                     || t == QMetaType::ULongLong;
    default: return true;
    }
}

void readRows(const QVariantList& entries, const Form& form)
{
    const int count = int(std::strlen(form.types));
    for (const QVariant& entry : entries) {
        QVariantList row;
        if (!ListingPager::readRow(entry, form.types, row, "fuzz"))
            continue;
        if (row.size() < count)
            abort();
        for (int i = 0; i < count; ++i) {
            if (!typed(row.at(i), form.types[i]))
                abort();
        }
        if (form.types[0] != 's')
            continue;
        const QString name = row.at(0).toString();
        if (form.path) {
            // A folder path never climbs, nor is it empty.
            if (!ListingPager::isPathOfNames(name, "fuzz"))
                continue;
            const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")))
                abort();
        } else if (ListingPager::isEntryName(name, "fuzz")
                   && (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))) {
            abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Form& form = kForms[data[0] % (sizeof kForms / sizeof kForms[0])];
    const QList<QByteArray> pages = QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)).split('\0').mid(0, 8);
    ListingPager pager;
    for (const QByteArray& page : pages) {
        const QString before = pager.token();
        const bool lastBefore = pager.isLastPage();
        if (!pager.read(QString::fromUtf8(page), "fuzz")) {
            // A refused page changes nothing: the unit ends with what it had.
            if (pager.token() != before || pager.isLastPage() != lastBefore)
                abort();
            break;
        }
        // A page that is not the last must lead on, or the unit would ask for it for ever.
        if (!pager.isLastPage() && (pager.token().isEmpty() || pager.token() == before))
            abort();
        const QVariant& pageData = pager.data();
        if (pageData.type() == QVariant::Map) { // versions: rows under the file's path
            for (const QVariant& rows : pageData.toMap())
                readRows(rows.toList(), form);
        } else {
            readRows(pageData.toList(), form);
        }
        if (pager.isLastPage())
            break;
    }
    pager.reset();
    if (!pager.token().isEmpty() || pager.isLastPage() || pager.data().isValid())
        abort();
    return 0;
}
