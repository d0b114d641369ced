#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The log of both programs. Every Qt log message becomes one line, encrypted on its own
// (Encryption::encryptRijndael256 under the logs key) and appended to the current file of the
// log folder as a little-endian length-prefixed record. Files are named by their creation time
// in milliseconds since the epoch; a new one starts past 1 MiB, and at most five are kept.
// The folder is made 0700 and the files 0600; a folder that is a link or another user's is not
// written to.
class EventLogger
{
public:
    // Records between two looks at the file size, and the size that starts a new file.
    static constexpr int SIZE_CHECK_INTERVAL = 100;
    static constexpr qint64 MAX_FILE_SIZE = 1048576;
    static constexpr int MAX_FILES = 5;

    // Encrypts the title (when given) for the head of every opened file, opens the log in
    // logDir and installs the message handler.
    static void initEventLogger(const QString& logDir, const QByteArray& title);

    static EventLogger& getInstance();

    // Qt message handler: formats, encrypts and writes one record. Messages that arrive after
    // the instance is gone at exit are dropped.
    static void shMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    // The encrypted form of data; empty when encryption refused it.
    static QByteArray encryptLogData(const QByteArray& data);

    // "DEBUG", "INFO", "WARN", "ERR" (critical and fatal), empty for anything else.
    static QString msgTypeAsString(QtMsgType type);

    // One log line as it is encrypted: level, local time, file, function, line, text.
    static QByteArray formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    EventLogger() = default;
    ~EventLogger();
    EventLogger(const EventLogger&) = delete;
    EventLogger& operator=(const EventLogger&) = delete;

    // Keeps the folder (creating it), continues its newest file or starts a new one.
    void init(const QString& logDir);

    // Opens fileName in the log folder, or a new file when it is empty, and writes the title.
    bool openLogFile(const QString& fileName);

    // Appends one record; starts a new file when due.
    void logEvent(const QByteArray& encrypted);

    // Names of the files in the log folder, sorted by name (that is, by age).
    QStringList retrieveLogFilesList() const;

    static QByteArray s_logsTitle;

private:
    bool writeRecord(const QByteArray& encrypted);
    QString newFileName() const;

    quint8 m_recordCounter = 0;
    QFile m_logFile;
    qint64 m_fileSize = 0;
    QMutex m_lock;
    QString m_logDir;
    QString m_folderProblem; // why the folder is not used; empty when it is ours alone
};
