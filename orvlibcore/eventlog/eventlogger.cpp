#include "eventlog/eventlogger.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crypto/encryption.h"
#include "crypto/encryptionkeystorage.h"
#include "utils/privatefolder.h"

namespace {

const QString MESSAGE_TMPL = QStringLiteral("%1 %2 %3 %4 line %5 - %6\n");
const QString DATE_TIME_FORMAT = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString DEBUG_STR = QStringLiteral("DEBUG");
const QString INFO_STR = QStringLiteral("INFO");
const QString WARNING_STR = QStringLiteral("WARN");
const QString ERROR_STR = QStringLiteral("ERR");

// Set when the process-wide instance is destroyed; later messages have nowhere to go.
std::atomic<bool> g_loggerGone{false};

// A message raised while this thread is already inside the handler (the log's own machinery
// complaining) must not re-enter it: the write lock is not recursive.
thread_local bool t_inHandler = false;

struct LoggerHolder {
    EventLogger logger;
    ~LoggerHolder() { g_loggerGone.store(true); }
};

} // namespace

QByteArray EventLogger::s_logsTitle;

EventLogger::~EventLogger()
{
    QMutexLocker locker(&m_lock);
    m_logFile.close();
}

EventLogger& EventLogger::getInstance()
{
    static LoggerHolder holder;
    return holder.logger;
}

void EventLogger::initEventLogger(const QString& logDir, const QByteArray& title)
{
    // Encrypting once here resolves the key setting and builds the cipher tables on the
    // starting thread, before any message can arrive from another one.
    if (!title.isEmpty())
        s_logsTitle = encryptLogData(title);
    else
        encryptLogData(QByteArrayLiteral("\n"));
    getInstance().init(logDir);
    qInstallMessageHandler(shMessageHandler);
}

QString EventLogger::msgTypeAsString(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return DEBUG_STR;
    case QtInfoMsg: return INFO_STR;
    case QtWarningMsg: return WARNING_STR;
    case QtCriticalMsg:
    case QtFatalMsg: return ERROR_STR;
    }
    return QString();
}

QByteArray EventLogger::formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    // The multi-argument arg() fills every placeholder in one pass, so "%1" in msg stays.
    return MESSAGE_TMPL
        .arg(msgTypeAsString(type), QDateTime::currentDateTime().toString(DATE_TIME_FORMAT),
             QLatin1String(context.file), QLatin1String(context.function), QString::number(context.line), msg)
        .toLocal8Bit();
}

void EventLogger::shMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (g_loggerGone.load())
        return;
    if (t_inHandler) {
        std::fprintf(stderr, "%s\n", qPrintable(msg));
        return;
    }
    t_inHandler = true;
    const QByteArray encrypted = encryptLogData(formatLine(type, context, msg));
    if (!encrypted.isEmpty())
        getInstance().logEvent(encrypted);
    t_inHandler = false;
}

QByteArray EventLogger::encryptLogData(const QByteArray& data)
{
    QByteArray out;
    try {
        const SecretBuffer key = EncryptionKeyStorage::getLogsKey();
        if (!Encryption::encryptRijndael256(data, out, key))
            out.clear();
    } catch (const char* error) {
        // Never let the cipher's table failure escape a message handler.
        std::fprintf(stderr, "%s\n", error);
        out.clear();
    }
    return out;
}

void EventLogger::init(const QString& logDir)
{
    QMutexLocker locker(&m_lock);
    m_logDir = logDir;
    // The lines are encrypted with a key every installation shares, and they name the user's
    // files: the folder is the user's alone, as the key store's is.
    m_folderProblem.clear();
    if (!PrivateFolder::ensure(m_logDir, true, &m_folderProblem) && m_folderProblem.isEmpty())
        m_folderProblem = QStringLiteral("cannot create %1").arg(m_logDir);
    QDir dir(m_logDir);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    if (!files.isEmpty() && openLogFile(files.last()))
        return;
    openLogFile(QString());
}

QString EventLogger::newFileName() const
{
    // Two files created within one millisecond would share a name; take the next free stamp,
    // which keeps name order equal to age order.
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    const QDir dir(m_logDir);
    while (dir.exists(QString::number(stamp)))
        ++stamp;
    return QString::number(stamp);
}

bool EventLogger::openLogFile(const QString& fileName)
{
    const QString path = m_logDir + QLatin1Char('/') + (fileName.isEmpty() ? newFileName() : fileName);
    if (m_logFile.isOpen())
        m_logFile.close();
    if (!m_folderProblem.isEmpty()) {
        std::fprintf(stderr, "Cannot open file: %s Error: %s\n", qPrintable(path), qPrintable(m_folderProblem));
        return false;
    }
    // Made 0600 from the start (not after a window at the umask's mode); a file of an earlier
    // version, made 0644, is closed to others on opening. Never through a link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st;
    bool usable = fd >= 0 && ::fstat(fd, &st) == 0;
    if (usable && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        usable = false;
    }
    if (usable && (st.st_mode & 077) != 0)
        usable = ::fchmod(fd, 0600) == 0;
    if (!usable) {
        std::fprintf(stderr, "Cannot open file: %s Error: %s\n", qPrintable(path), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_logFile.setFileName(path);
    if (!m_logFile.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        std::fprintf(stderr, "Cannot open file: %s Error: %s\n", qPrintable(path), qPrintable(m_logFile.errorString()));
        ::close(fd);
        return false;
    }
    m_fileSize = m_logFile.size();
    if (!s_logsTitle.isEmpty())
        writeRecord(s_logsTitle);
    return true;
}

bool EventLogger::writeRecord(const QByteArray& encrypted)
{
    // Length and bytes in one write, so a record is never split; a short write is cut back
    // so that the records after it stay readable.
    QByteArray record;
    record.reserve(encrypted.size() + 4);
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << encrypted;
    if (m_logFile.write(record) == record.size()) {
        m_fileSize += record.size();
        return true;
    }
    m_logFile.resize(m_fileSize);
    return false;
}

void EventLogger::logEvent(const QByteArray& encrypted)
{
    QMutexLocker locker(&m_lock);
    if (!m_logFile.isOpen()) {
        std::fprintf(stdout, "Log file is not opened\n");
        std::fflush(stdout);
        return;
    }
    writeRecord(encrypted);
    if (++m_recordCounter < SIZE_CHECK_INTERVAL)
        return;
    m_recordCounter = 0;
    if (m_logFile.size() < MAX_FILE_SIZE)
        return;
    const QStringList files = retrieveLogFilesList();
    if (files.size() >= MAX_FILES)
        QFile::remove(m_logDir + QLatin1Char('/') + files.first());
    openLogFile(QString());
}

QStringList EventLogger::retrieveLogFilesList() const
{
    return QDir(m_logDir).entryList(QDir::Files, QDir::Name);
}
