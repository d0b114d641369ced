#include "orvdoublerequestcheck.h"

#include <QStringList>
#include <QTextCodec>

#include <httplib.h>

#include <algorithm>

#include "orvformbody.h"
#include "orvhttpconstants.h"

using namespace orv_http;

namespace OrvDoubleRequestCheck {

bool isUtf8(const QByteArray& bytes)
{
    // Headers are nearly always plain ASCII; the codec lookup by name costs more than the check.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (uchar(c) & 0x80) == 0; }))
        return true;
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

bool climbs(const QString& name)
{
    return name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

namespace {

// "abs_file_name" or "batch[3][abs_file_name]".
bool isNameKey(const QString& key)
{
    for (const QString& field : {POST_ABS_FILE_NAME, POST_ABS_ITEM_NAME, POST_PARENT_DIR, POST_DIRECTORY}) {
        if (key == field || key.endsWith(QLatin1Char('[') + field + QLatin1Char(']')))
            return true;
    }
    return false;
}

} // namespace

QString problem(const httplib::Request& req, const OrvFormBody& form)
{
    for (const auto& header : req.headers) {
        if (!isUtf8(QByteArray::fromStdString(header.second)))
            return QStringLiteral("header \"%1\" is not UTF-8").arg(QString::fromStdString(header.first));
    }
    for (auto it = form.pairs().constBegin(); it != form.pairs().constEnd(); ++it) {
        if (isNameKey(it.key()) && climbs(it.value()))
            return QStringLiteral("%1 has a \"..\" segment: %2").arg(it.key(), it.value());
    }
    return QString();
}

} // namespace OrvDoubleRequestCheck
