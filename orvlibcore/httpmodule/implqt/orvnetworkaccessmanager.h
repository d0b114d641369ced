#pragma once

#include <QNetworkAccessManager>

// The network access manager every HTTP user of both programs creates.
// Qt 5.15 no longer switches a manager to "not accessible" and deprecates the bearer
// management API, so there is no accessibility state to restore here.
class OrvNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit OrvNetworkAccessManager(QObject* parent = nullptr);
    ~OrvNetworkAccessManager() override = default;

protected:
    // Every request also turns Nagle's algorithm off on connections opened since the last look.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;
};
