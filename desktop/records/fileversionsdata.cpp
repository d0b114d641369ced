/*
 * Plain value storage in which both construction and copying start from a null parent, so a copy
 * can be adopted by another tree entry than its source.
 */
#include "records/fileversionsdata.h"

FileVersionsData::FileVersionsData(const QDateTime& date, qint64 size, int number, const QString& text,
                                   bool marked, const QString& label)
    : IChild(nullptr)
    , m_date(date)
    , m_size(size)
    , m_number(number)
    , m_text(text)
    , m_marked(marked)
    , m_label(label)
{
}

FileVersionsData::~FileVersionsData() = default;

FileVersionsData* FileVersionsData::copy() const
{
    return new FileVersionsData(m_date, m_size, m_number, m_text, m_marked, m_label);
}
