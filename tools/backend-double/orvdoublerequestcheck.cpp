#include "orvdoublerequestcheck.h"

#include <QStringList>
#include <QTextCodec>

#include <httplib.h>

#include <algorithm>
#include <array>

#include "orvformbody.h"
#include "orvhttpconstants.h"

using namespace orv_http;

namespace OrvDoubleRequestCheck {

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (uchar(c) & 0x80) == 0; });
}

bool isUtf8(const QByteArray& bytes)
{
    // Headers are nearly always plain ASCII; the codec lookup by name costs more than the check.
    if (isAscii(bytes))
        return true;
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

QString nameProblem(const QString& name)
{
    if (name.contains(QChar(0)))
        return QStringLiteral("holds a NUL");
    // Each part between slashes or the ends, without splitting the name. A slash at either end
    // is taken (folders come with and without one, and "/" names the top); an empty part
    // between two slashes is not.
    for (int from = 0; from <= name.size();) {
        int end = name.indexOf(QLatin1Char('/'), from);
        if (end < 0)
            end = name.size();
        if (end - from == 2 && name.at(from) == QLatin1Char('.') && name.at(from + 1) == QLatin1Char('.'))
            return QStringLiteral("has a \"..\" segment");
        if (end == from && from > 0 && end < name.size())
            return QStringLiteral("has an empty path part");
        from = end + 1;
    }
    return QString();
}

namespace {

const QStringList& nameFields()
{
    static const QStringList fields = {POST_ABS_FILE_NAME, POST_ABS_ITEM_NAME, POST_PARENT_DIR, POST_DIRECTORY};
    return fields;
}

// "abs_file_name" or "batch[3][abs_file_name]".
bool isNameKey(const QString& key)
{
    const QStringList& fields = nameFields();
    static const QStringList bracketed = [&fields] {
        QStringList out;
        for (const QString& field : fields)
            out.append(QLatin1Char('[') + field + QLatin1Char(']'));
        return out;
    }();
    for (int i = 0; i < fields.size(); ++i) {
        if (key == fields.at(i) || key.endsWith(bracketed.at(i)))
            return true;
    }
    return false;
}

// The field of a batch key.
bool isNameField(const QString& field)
{
    return nameFields().contains(field);
}

} // namespace

QString problem(const httplib::Request& req, const OrvFormBody& form)
{
    for (const auto& header : req.headers) {
        // Nearly always plain ASCII: checked in place, not copied first.
        const std::string& value = header.second;
        if (!std::all_of(value.cbegin(), value.cend(), [](char c) { return (uchar(c) & 0x80) == 0; })
            && !isUtf8(QByteArray::fromStdString(value)))
            return QStringLiteral("header \"%1\" is not UTF-8").arg(QString::fromStdString(header.first));
    }
    // A batch form's keys were read by their parts: its fields are compared, not each key's end,
    // and each field once (by its slot: the same few in every item).
    const std::vector<OrvFormBody::BatchKey>& batchKeys = form.batchKeys();
    const QVector<QPair<QString, QString>>& pairs = form.pairs();
    std::array<signed char, 64> nameSlots;
    nameSlots.fill(-1);
    const auto isNameSlot = [&nameSlots](const OrvFormBody::BatchKey& key) {
        if (key.slot < 0 || size_t(key.slot) >= nameSlots.size())
            return isNameField(key.field);
        signed char& known = nameSlots[size_t(key.slot)];
        if (known < 0)
            known = isNameField(key.field) ? 1 : 0;
        return known == 1;
    };
    for (int i = 0; i < pairs.size(); ++i) {
        const auto& pair = pairs.at(i);
        if (batchKeys.empty() ? !isNameKey(pair.first) : !isNameSlot(batchKeys[size_t(i)]))
            continue;
        const QString why = nameProblem(pair.second);
        if (!why.isEmpty()) {
            QString shown = pair.second;
            shown.replace(QChar(0), QStringLiteral("%00"));
            return QStringLiteral("%1 %2: %3").arg(pair.first, why, shown);
        }
    }
    return QString();
}

} // namespace OrvDoubleRequestCheck
