#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Translatable text, translated when asked, so a language switch shows at the next retranslation.
class OrvTrString
{
public:
    OrvTrString() = default;
    OrvTrString(const QByteArray& sourceText, const QByteArray& context) : m_sourceText(sourceText), m_context(context) {}

    QString translated() const
    {
        return m_sourceText.isEmpty() ? QString()
                                      : QCoreApplication::translate(m_context.constData(), m_sourceText.constData());
    }
    bool isEmpty() const { return m_sourceText.isEmpty(); }

private:
    QByteArray m_sourceText;
    QByteArray m_context;
};
