#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Command line of orvbackend-double.
struct OrvDoubleOptions
{
    enum class UrlForm { String, Object, Mixed };

    QString bind = QStringLiteral("127.0.0.1");
    int port = 0;
    int storagePort = 0; // the storage host's listener; 0: any free port
    QString dataDir;
    QList<QPair<QString, QString>> users; // e-mail, password
    quint32 partSize = 5 * 1024 * 1024;
    quint32 signPartSize = 5 * 1024 * 1024;
    UrlForm urlForm = UrlForm::String;
    bool autoConfirm = false; // sign-ups need no confirmation
    QString s3Env; // an S3 gateway's s3.env: storage there instead of the double's own host
    int s3ExpiredAddresses = 0; // the first N part addresses handed out have expired already

    // Fault injection.
    int failPartsPct = 0;
    int truncatePartsPct = 0;
    int slowMs = 0;
    QString slowPathRegex;
    QString failDownloadRegex; // storage GETs of versions of matching paths answer 500
    int tokenTtlSec = 0; // 0: sessions never expire
    int jwtTtlSec = 0;   // sign-in tokens' lifetime; 0: the 30 days the login reply tells
    int failTokenLogins = 0;
    bool openSnapshot = false;
    bool holdAssembly = false; // complete_upload's file work waits for GET /_double/release_assembly
    QStringList wrongCountPaths;
    quint32 seed = 0;

    static constexpr quint32 MIN_S3_PART_SIZE = 5 * 1024 * 1024;

    // Parses argv; on failure returns false and puts a one-line reason into error.
    bool parse(const QStringList& args, QString& error);
    static QString usage();

private:
    bool checkS3(QString& error) const;
};
