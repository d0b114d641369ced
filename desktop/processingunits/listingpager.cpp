#include "processingunits/listingpager.h"

#include <QDebug>
#include <QVariantMap>
#include <QVector>

#include <cstring>

#include "utils/jsonprocessor.h"

bool ListingPager::read(const QString& response, const char* what)
{
    const QVariant parsed = JsonProcessor::parseData(response.toUtf8());
    if (parsed.type() != QVariant::Map) {
        qWarning().noquote() << what << "listing ended: the reply is not a JSON object";
        return false;
    }
    const QVariantMap page = parsed.toMap();
    const bool last = page.value(QStringLiteral("is_last_page")).toBool();
    const QString token = page.value(QStringLiteral("next_token")).toString();
    if (!last && (token.isEmpty() || token == m_token)) {
        qWarning().noquote() << what << "listing ended: a page that is not the last carries no new token";
        return false;
    }
    m_data = page.value(QStringLiteral("data"));
    m_lastPage = last;
    m_token = token;
    return true;
}

void ListingPager::reset()
{
    m_data.clear();
    m_lastPage = false;
    m_token.clear();
}

bool ListingPager::readRow(const QVariant& entry, const char* types, QVariantList& row, const char* what)
{
    const int count = int(std::strlen(types));
    bool ok = entry.type() == QVariant::List;
    if (ok) {
        row = entry.toList();
        ok = row.size() >= count;
    }
    for (int i = 0; ok && i < count; ++i) {
        const int type = row.at(i).userType();
        switch (types[i]) {
        case 's': ok = type == QMetaType::QString; break;
        case 'b': ok = type == QMetaType::Bool; break;
        case 'n': ok = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong
                       || type == QMetaType::UInt || type == QMetaType::ULongLong;
            break;
        default: break;
        }
    }
    if (!ok)
        qWarning().noquote() << what << "listing: an entry of the wrong form was skipped";
    return ok;
}

bool ListingPager::isEntryName(const QString& name, const char* what)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))) {
        qWarning().noquote() << what << "listing: an entry with a name that is not a plain name was skipped";
        return false;
    }
    return true;
}

bool ListingPager::isPathOfNames(const QString& path, const char* what)
{
    const QVector<QStringRef> parts = path.splitRef(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QStringRef& part : parts) {
        if (!isEntryName(part.toString(), what))
            return false;
    }
    return true;
}
