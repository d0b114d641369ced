#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaType>
#include <QString>

// Translatable text kept as its English source and translation context, translated anew on
// every call, so a text shown after a language switch is in the new language.
class OrvTrString
{
public:
    OrvTrString() = default;
    OrvTrString(const QByteArray& sourceText, const QByteArray& context) : m_sourceText(sourceText), m_context(context) {}

    // Empty when either part is empty; else the catalogue's translation or the source text.
    QString translate() const
    {
        if (m_sourceText.isEmpty() || m_context.isEmpty())
            return QString();
        return QCoreApplication::translate(m_context.constData(), m_sourceText.constData());
    }
    bool isEmpty() const { return m_sourceText.isEmpty(); }

private:
    QByteArray m_sourceText;
    QByteArray m_context;
};

Q_DECLARE_METATYPE(OrvTrString)
