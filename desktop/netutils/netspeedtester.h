#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

#include <functional>

#include "httpmodule/implqt/orvnetworkaccessmanager.h"

class QNetworkReply;

// Measures download throughput by fetching the test file from a storage host.
class NetSpeedTester : public QObject
{
    Q_OBJECT
public:
    enum TestType { Download = 0 };
    Q_ENUM(TestType)

    static const QString TEST_FILE_URL_SETTING; // "speedtest/url"
    static const QString DEFAULT_TEST_FILE_URL;
    // A download that receives nothing for this long ends as failed.
    static const QString STALL_TIMEOUT_SETTING; // "speedtest/stall_ms"
    static constexpr int DEFAULT_STALL_TIMEOUT_MS = 30000;

    using Clock = std::function<QDateTime()>;

    explicit NetSpeedTester(QObject* parent = nullptr);
    ~NetSpeedTester() override;

    // Starts a download test unless one runs.
    void startTest();
    bool isRunning() const { return m_reply != nullptr; }
    // Tests replace the wall clock to measure against fixed times.
    void setClock(Clock clock);

signals:
    // 0 when the test failed (an error, or no data for the stall time-out).
    void downloadSpeedCalced(qulonglong bytesPerSec);

private slots:
    void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void onReplyReceived();

private:
    OrvNetworkAccessManager m_networkManager;
    QDateTime m_startTime;
    QNetworkReply* m_reply = nullptr;
    Clock m_clock;
};

Q_DECLARE_METATYPE(NetSpeedTester::TestType)
