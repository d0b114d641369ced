/*
 * Holds a problem type's id and name as a plain value that compares by both and can travel in a
 * QVariant, alone or as a list.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One support-ticket problem type.
class TicketTypeData
{
public:
    // Gives id 0 and an empty name.
    TicketTypeData() = default;
    TicketTypeData(quint32 id, const QString& name)
        : m_id(id)
        , m_name(name)
    {
    }

    quint32 getId() const { return m_id; }
    const QString& getName() const { return m_name; }

    bool operator==(const TicketTypeData& other) const { return m_id == other.m_id && m_name == other.m_name; }

private:
    quint32 m_id = 0;
    QString m_name;
};

using TicketTypeDataList = QList<TicketTypeData>;

Q_DECLARE_METATYPE(TicketTypeData)
Q_DECLARE_METATYPE(TicketTypeDataList)
