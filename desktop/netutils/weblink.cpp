/*
 * Checks an address with isWebUrl before open passes it to the desktop.
 */
#include "netutils/weblink.h"

#include <QDebug>
#include <QDesktopServices>

namespace WebLink {

bool isWebUrl(const QUrl& url)
{
    // Text without a scheme, such as "page", parses as a relative path with no host and is refused
    // here.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool open(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (!isWebUrl(url)) {
        qWarning() << "Not valid url";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace WebLink
