#pragma once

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

private:
    QHash<QPair<QByteArray, QByteArray>, QString> m_texts;
};
