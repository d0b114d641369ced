/*
 * Builds a tracker address from the identifiers given at construction plus a page type, and sends
 * it as a GET request. hit() takes its address from hitUrl(), which changes no state, so the
 * address can be examined without sending anything.
 */
#include "totaltrackerhitter.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include "coresettings.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"

const QString TotalTrackerHitter::BASE_URL_SETTING = QStringLiteral("tracker/base_url");
const QString TotalTrackerHitter::DEFAULT_BASE_URL = QStringLiteral("https://tracker.invalid");
const QString TotalTrackerHitter::SID_SETTING = QStringLiteral("tracker/sid");
const QString TotalTrackerHitter::DEFAULT_SID = QStringLiteral("orvane-backup");
const QString TotalTrackerHitter::CALLBACK_PATH = QStringLiteral("/analytics_all/callback_functions/tt_callback.php");

namespace {
// QUrlQuery leaves '+' alone, which the tracker would read as a space, and writes a null value
// without '=': an empty value must still be sent as "key=".
QString queryValue(const QString& value)
{
    // A null value becomes an empty one, and "a+b" becomes "a%2Bb".
    QString v = value.isNull() ? QStringLiteral("") : value;
    return v.replace(QLatin1Char('+'), QStringLiteral("%2B"));
}
}

TotalTrackerHitter::TotalTrackerHitter(const QString& sid, const QString& pid, const QString& hwx)
    : m_sid(sid), m_pid(pid), m_hwx(hwx), m_networkManager(new OrvNetworkAccessManager())
{
    // Read once here, so a later change of the setting reaches only trackers created afterwards.
    m_baseUrl = CoreSettings::value(BASE_URL_SETTING, DEFAULT_BASE_URL).toString().trimmed();
    // CALLBACK_PATH begins with a slash, so all trailing ones are dropped to avoid a double slash
    // in the address.
    while (m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl.chop(1);
}

TotalTrackerHitter::~TotalTrackerHitter()
{
    // The manager was created without a parent, so it must be deleted here.
    delete m_networkManager;
}

QUrl TotalTrackerHitter::hitUrl(const QString& pageType) const
{
    QUrl url(m_baseUrl + CALLBACK_PATH, QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sid"), queryValue(m_sid));
    query.addQueryItem(QStringLiteral("pid"), queryValue(m_pid));
    query.addQueryItem(QStringLiteral("page_type"), queryValue(pageType));
    query.addQueryItem(QStringLiteral("hwx"), queryValue(m_hwx));
    query.addQueryItem(QStringLiteral("lng"), QStringLiteral("en"));
    url.setQuery(query);
    return url;
}

void TotalTrackerHitter::hit(const QString& pageType)
{
    QNetworkReply* reply = m_networkManager->get(QNetworkRequest(hitUrl(pageType)));
    // finished follows success and failure alike, so the reply frees itself in both cases.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
