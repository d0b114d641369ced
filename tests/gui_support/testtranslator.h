#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPair>
#include <QTranslator>

// A catalogue built in the test: (context, source) -> translation. Installing it sends every
// widget a language change.
class TestTranslator : public QTranslator
{
public:
    void add(const char* context, const char* source, const QString& translation)
    {
        m_texts.insert(qMakePair(QByteArray(context), QByteArray(source)), translation);
    }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return m_texts.value(qMakePair(QByteArray(context), QByteArray(source)));
    }
    bool isEmpty() const override { return m_texts.isEmpty(); }

    // Installs or removes the catalogue and delivers at once the language change that this posts
    // to the windows, so a test can also check what did not change.
    void install(bool installed = true)
    {
        if (installed)
            QCoreApplication::installTranslator(this);
        else
            QCoreApplication::removeTranslator(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

private:
    QHash<QPair<QByteArray, QByteArray>, QString> m_texts;
};
