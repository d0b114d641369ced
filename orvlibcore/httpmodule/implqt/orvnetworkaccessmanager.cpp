#include "httpmodule/implqt/orvnetworkaccessmanager.h"

OrvNetworkAccessManager::OrvNetworkAccessManager(QObject* parent) : QNetworkAccessManager(parent) {}
