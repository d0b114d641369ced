#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "device/orvvolumeinfo.h"

class QFile;
struct stat;

// Stateless helpers shared by both programs; every function is reentrant.
class Utils
{
public:
    Utils() = delete;

    // Half away from zero: 2.5 -> 3, -2.5 -> -3.
    static int roundFtoI(float value);
    static int roundDtoI(double value);

    // Units 1..4 are KB..TB (1024^unit); any other unit leaves the size as it is.
    static quint64 toBytes(quint64 size, int unit);

    static QString getExtension(const QString& fileName);
    static QString fromRawExtension(const QString& ext);
    static QString toRawExtension(const QString& ext);

    // Opens a regular file (through links) for reading, never waiting on a pipe or device, and
    // with the type taken from the opened file itself. False, with the file left closed, for
    // anything else; `why`, when given, then tells what was found instead.
    static bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why = nullptr);
    // The same as a descriptor, with what fstat said of it; -1 when openRegularFile fails.
    static int openRegularFd(const QString& path, struct stat& info, QString* why = nullptr);
    // Anything at the path, a link to nothing included.
    static bool pathTaken(const QString& path);
    // What is at the path, in a few words for a log ("a link to a folder", "a named pipe"...);
    // empty for a readable regular file.
    static QString notRegularFileReason(const QString& path);

    // Streamed digests in lower-case hex. False (outputs empty) when the file cannot be
    // opened or read, or is not a regular file; nothing is logged.
    static bool calcFileChecksum(const QString& path, QByteArray& checksum,
                                 QCryptographicHash::Algorithm algorithm);
    // Both digests from a single read of the file.
    // Takes the blocks of a file in order, for work done in the same read as the digests.
    using BlockSink = std::function<void(const char* data, qint64 length)>;
    // alsoFeed, when given, gets every block too; on large files each digest and alsoFeed run
    // on threads of their own, side by side.
    static bool calcFileMd5AndSha256(const QString& path, QByteArray& md5, QByteArray& sha256,
                                     const BlockSink& alsoFeed = BlockSink());
    // The same with several sinks fed, each on a thread of its own for large files. Every block
    // but the last is FILE_READ_BLOCK_SIZE long.
    static bool calcFileMd5AndSha256(const QString& path, QByteArray& md5, QByteArray& sha256,
                                     const std::vector<BlockSink>& alsoFeed);
    // Both digests of bytes in memory.
    static bool calcMd5AndSha256(const QByteArray& data, QByteArray& md5, QByteArray& sha256);
    // Frees what the digests keep per thread (OpenSSL's error state). A QThread that hashed calls
    // it as it ends: wait() returns before the thread's own exit clean-up runs, so at process exit
    // that clean-up can come after OpenSSL's and the state is lost. Harmless on a thread that
    // never hashed; the next digest on this thread simply allocates it again.
    static void releaseThreadDigestState();

    // A reply body as the log may show it: its size and its first bytes, every byte outside
    // printable ASCII (and the quote and backslash) escaped as \xHH. A hostile body can then
    // neither forge log lines nor put its whole content (a token, say) into the log.
    static constexpr int LOGGED_BODY_BYTES = 48;
    static QString loggableBody(const QByteArray& body);

    // The digest of bytes handed over piece by piece, as they pass by (a download as it is
    // written): the same lower-case hex as calcFileChecksum gives for a file of those bytes.
    class StreamDigest
    {
    public:
        explicit StreamDigest(QCryptographicHash::Algorithm algorithm);
        ~StreamDigest();
        StreamDigest(const StreamDigest&) = delete;
        StreamDigest& operator=(const StreamDigest&) = delete;

        void add(const char* data, qint64 length);
        // Once, at the end; empty when the digest failed.
        QByteArray hexResult();
        // Empty again, for another stream of the same algorithm (cheaper than a new one).
        void restart();

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

    // Mount path of the first listed volume whose path prefixes `path`; empty when none.
    static QString getItemRoot(const QString& path);
    // The same over a given volume list.
    static QString getItemRoot(const QString& path, const QList<OrvVolumeInfo>& volumes);
    static QString getItemName(const QString& path);
    static QString genNumberedFileName(const QString& path, int n);
    static QString genUniqueFileName(const QString& path);

    // "$NAME" -> value of the environment variable (empty when unset), in place.
    static void expandEnvVarsInList(QStringList& paths);

    static QString formatAuthToken(const QString& token, const QString& tokenType);
    // The part of an e-mail address before the first at sign; the whole text when there is
    // none. Inline so the readers that use it build without this library (fuzz targets).
    static QString getEmailUserName(const QString& email)
    {
        const int at = email.indexOf(QLatin1Char('@'));
        return at < 0 ? email : email.left(at);
    }
    static QByteArray xorData(const QByteArray& data, const QByteArray& key);
    static QByteArray retrieveLogsTitle(const QString& appVersion);

    // name=value[&] with RFC 3986 percent-encoding of both sides.
    static QByteArray percentEncodedParam(const QString& name, const QVariant& value, bool more);

    static constexpr qint64 FILE_READ_BLOCK_SIZE = 524288;
};
