#pragma once

#include <QString>
#include <QUrl>

// Storage addresses as QUrl(text, QUrl::TolerantMode) has them, for transfers that go to one
// origin by the thousand: the scheme and authority are parsed once and kept, and per address
// only its path and query are set, which a parse of the whole address does with them as well.
// An address of any other shape (another origin, a fragment, a path starting with "//") is
// parsed whole.
class StorageUrlCache
{
public:
    QUrl url(const QString& text);

private:
    // Where the origin of text ends (its path's '/'), or -1 when it is of no shape kept here.
    static int originEnd(const QString& text);

    QString m_originText; // "scheme://authority", without the path
    QUrl m_origin;
};
