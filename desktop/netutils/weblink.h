#pragma once

#include <QString>
#include <QUrl>

// Opening addresses that come from outside (the back end's settings, the installation's
// configuration) in the user's browser. Only web pages are opened: a file address or another
// scheme would open local files or start programs.
namespace WebLink {

// A valid http or https address with a host.
bool isWebUrl(const QUrl& url);
// Opens the text (read tolerantly, blanks trimmed) through the desktop's opener when it is such
// an address; otherwise logs "Not valid url" and opens nothing. True when it was handed on.
bool open(const QString& link);

} // namespace WebLink
