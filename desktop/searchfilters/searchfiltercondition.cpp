/*
 * Decides whether a found item passes a linked chain of conditions. matches() walks the chain in a
 * loop and asks matchesOne() for each condition, stopping as soon as a link settles the answer.
 * matchesOne() picks the item's property by field and compares it with the stored values.
 */
#include "searchfilters/searchfiltercondition.h"

#include "filesystem/orvfsitem.h"

namespace {

bool compareNumber(int op, quint64 value, quint64 a, quint64 b)
{
    switch (op) {
    case SearchFilterCondition::Equals:
        return value == a;
    case SearchFilterCondition::Between:
        // Both ends count: 10 to 20 accepts 10 and 20 but not 21, and a lower bound above the
        // upper one accepts nothing. The other operators ignore b.
        return a <= value && value <= b;
    case SearchFilterCondition::LessThan:
        return value < a;
    case SearchFilterCondition::GreaterThan:
        return value > a;
    default:
        return false;
    }
}

// Text fields only test with "equals"; the range operators let every item through.
bool textOperator(int op)
{
    return op == SearchFilterCondition::Between || op == SearchFilterCondition::LessThan
        || op == SearchFilterCondition::GreaterThan;
}

} // namespace

SearchFilterCondition::SearchFilterCondition(int field, const QVariant& value1, int op,
                                             const QVariant& value2, SearchFilterCondition* next, int link)
    : m_field(field)
    , m_operator(op)
    , m_link(link)
    , m_value1(value1)
    , m_value2(value2)
    , m_next(next)
{
}

SearchFilterCondition::~SearchFilterCondition()
{
    // Each node is cut off from its successor before it is deleted, so its own destructor finds no
    // rest to delete and the call depth stays at one.
    SearchFilterCondition* next = m_next;
    m_next = nullptr;
    while (next) {
        SearchFilterCondition* after = next->m_next;
        next->m_next = nullptr;
        delete next;
        next = after;
    }
}

bool SearchFilterCondition::matches(const OrvFsItem* item) const
{
    if (!item)
        return false;
    for (const SearchFilterCondition* c = this;; c = c->m_next) {
        const bool result = c->matchesOne(item);
        if (!c->m_next)
            return result;
        // The link joins this result to everything after it: false AND (true OR true) stops at the
        // first condition and gives false, although grouping from the left would give true. The
        // last condition's link is not read.
        if (result && c->m_link == Or)
            return true;
        if (!result && c->m_link == And)
            return false;
    }
}

bool SearchFilterCondition::matchesOne(const OrvFsItem* item) const
{
    switch (m_field) {
    case FileName:
        if (m_operator == Equals)
            return item->getFileName().contains(m_value1.toString(), Qt::CaseInsensitive);
        return textOperator(m_operator);
    case Extension:
        if (m_operator == Equals)
            return item->getExtension().compare(m_value1.toString(), Qt::CaseInsensitive) == 0;
        return textOperator(m_operator);
    case Size:
        // A folder fails a size test whatever the operator. An unset or non-numeric value converts
        // to 0.
        return !item->isFolder()
            && compareNumber(m_operator, item->getSize(), m_value1.toULongLong(), m_value2.toULongLong());
    case ModificationTime:
        // Folders never fall inside a date range; the open-ended comparisons include them.
        if (m_operator == Between && item->isFolder())
            return false;
        return compareNumber(m_operator, item->getModificationTime(), m_value1.toULongLong(),
                             m_value2.toULongLong());
    case IsFolder:
        return m_operator == Equals && m_value1.toBool() == item->isFolder();
    default:
        return false;
    }
}
