/*
 * Gives each virtual hook a default that does nothing, so a driver overrides just what it needs.
 * With shouldWait() false by default, a driver that sends nothing does not delay closing.
 */
#include "tracking/trackingdriver.h"

void TrackingDriver::initialize(const QString&, const QString&) {}
void TrackingDriver::prepareExit() {}
void TrackingDriver::setClientId(const QString&) {}
QString TrackingDriver::getId() const { return QStringLiteral("unknown_driver"); }
bool TrackingDriver::shouldWait() const { return false; }
void TrackingDriver::logScreen(const QString&) {}
void TrackingDriver::logEvent(const QString&, const QString&, const QString&) {}
void TrackingDriver::logTime(const QString&, const QString&, int, const QString&) {}
void TrackingDriver::trackingResponseReady(QNetworkReply::NetworkError, int, int, QByteArray) {}
