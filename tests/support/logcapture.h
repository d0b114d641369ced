#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

// Collects every message the program logs (from any thread) and passes it on (unless told to
// keep quiet, for loops that log thousands). Install it in initTestCase() (after the test
// library has put its own handler in place) or for one step; the destructor puts the previous
// handler back. One capture at a time.
class LogCapture
{
public:
    LogCapture() = default;
    ~LogCapture() { uninstall(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void install(bool passOn = true)
    {
        s_passOn = passOn;
        s_instance = this;
        s_previous = qInstallMessageHandler(handler);
    }
    void uninstall()
    {
        if (s_instance != this)
            return;
        qInstallMessageHandler(s_previous);
        s_instance = nullptr;
    }

    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        for (const auto& message : m_messages)
            texts << message.second;
        return texts;
    }
    // Warnings and critical messages only, as the event log keeps them.
    QStringList warnings() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        for (const auto& message : m_messages)
            if (message.first == QtWarningMsg || message.first == QtCriticalMsg)
                texts << message.second;
        return texts;
    }
    bool contains(const QString& text) const
    {
        const QStringList all = messages();
        return std::any_of(all.cbegin(), all.cend(), [&](const QString& m) { return m.contains(text); });
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_messages.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
    {
        if (s_instance) {
            QMutexLocker lock(&s_instance->m_mutex);
            s_instance->m_messages << qMakePair(type, msg);
        }
        if (s_previous && s_passOn)
            s_previous(type, context, msg);
    }

    mutable QMutex m_mutex;
    QList<QPair<QtMsgType, QString>> m_messages;
    static inline LogCapture* s_instance = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_passOn = true;
};
