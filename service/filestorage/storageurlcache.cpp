#include "filestorage/storageurlcache.h"

int StorageUrlCache::originEnd(const QString& text)
{
    // A scheme of letters and "://", then an authority up to the path's '/', with no '?' or
    // '#' before it: the parse then splits the address at that '/' and at the first '?'.
    int i = 0;
    const int size = text.size();
    while (i < size && ((text.at(i) >= QLatin1Char('a') && text.at(i) <= QLatin1Char('z'))
                        || (text.at(i) >= QLatin1Char('A') && text.at(i) <= QLatin1Char('Z'))))
        ++i;
    if (i == 0 || !text.midRef(i, 3).startsWith(QLatin1String("://")))
        return -1;
    for (i += 3; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/'))
            break;
        if (c == QLatin1Char('?') || c == QLatin1Char('#'))
            return -1;
    }
    return i < size ? i : -1;
}

QUrl StorageUrlCache::url(const QString& text)
{
    const int end = m_originText.size();
    const bool known = end > 0 && text.size() > end && text.at(end) == QLatin1Char('/') && text.startsWith(m_originText);
    if (!known) {
        const int newEnd = originEnd(text);
        if (newEnd < 0)
            return QUrl(text, QUrl::TolerantMode);
        QUrl origin(text.left(newEnd), QUrl::TolerantMode);
        // Kept only when it parsed as an authority without errors: setting the path clears the
        // error state, which a parse of the whole address would have kept.
        if (!origin.isValid() || origin.host().isEmpty() || !origin.path().isEmpty() || origin.hasQuery()
            || origin.hasFragment()) {
            m_originText.clear();
            m_origin = QUrl();
            return QUrl(text, QUrl::TolerantMode);
        }
        m_originText = text.left(newEnd);
        m_origin = origin;
    }
    const int pathStart = m_originText.size();
    // Rare shapes, parsed whole rather than reasoned about: a fragment, a path starting with "//".
    if (text.midRef(pathStart, 2) == QLatin1String("//") || text.indexOf(QLatin1Char('#'), pathStart) >= 0)
        return QUrl(text, QUrl::TolerantMode);
    const int question = text.indexOf(QLatin1Char('?'), pathStart);
    QUrl url(m_origin);
    url.setPath(text.mid(pathStart, (question < 0 ? text.size() : question) - pathStart), QUrl::TolerantMode);
    // "?" at the end is an empty query, present as in a whole parse.
    if (question >= 0)
        url.setQuery(question + 1 < text.size() ? text.mid(question + 1) : QStringLiteral(""), QUrl::TolerantMode);
    return url;
}
