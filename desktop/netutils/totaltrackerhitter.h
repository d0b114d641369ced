#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class OrvNetworkAccessManager;

// Sends single page hits to the provider's page-hit tracker. Answers are not read and failures
// are silent: a lost hit only skews a counter.
class TotalTrackerHitter : public QObject
{
    Q_OBJECT
public:
    static const QString BASE_URL_SETTING;     // "tracker/base_url"
    static const QString DEFAULT_BASE_URL;
    static const QString SID_SETTING;          // "tracker/sid"
    static const QString DEFAULT_SID;
    static const QString CALLBACK_PATH;

    TotalTrackerHitter(const QString& sid, const QString& pid, const QString& hwx);
    ~TotalTrackerHitter() override;

    void hit(const QString& pageType);
    // The address a hit for pageType goes to.
    QUrl hitUrl(const QString& pageType) const;

private:
    QString m_baseUrl;
    QString m_sid;
    QString m_pid;
    QString m_hwx;
    OrvNetworkAccessManager* m_networkManager = nullptr;
};
