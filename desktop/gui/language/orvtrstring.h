#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A text translated when it is shown, so a language switch reaches texts set earlier.
class OrvTrString
{
public:
    OrvTrString() = default;
    OrvTrString(const QByteArray& sourceText, const QByteArray& context)
        : m_sourceText(sourceText), m_context(context)
    {
    }

    QString toString() const
    {
        return QCoreApplication::translate(m_context.constData(), m_sourceText.constData());
    }
    bool isEmpty() const { return m_sourceText.isEmpty(); }

private:
    QByteArray m_sourceText;
    QByteArray m_context;
};
