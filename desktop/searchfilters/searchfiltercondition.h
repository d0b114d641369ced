#pragma once

#include <QVariant>

class OrvFsItem;

// One condition of a chain tested on every item a folder search finds. The chain is joined by
// each condition's link (AND or OR with the rest) and read left to right with short circuit:
// c1 op1 c2 op2 c3 is c1 op1 (c2 op2 c3). A condition owns the rest of its chain.
//
// Built on the GUI thread, then only read by the searcher's thread until it has ended.
class SearchFilterCondition
{
public:
    enum Field : int {
        FileName = 0,         // contains, ignoring case
        Extension = 1,        // equals, ignoring case; a folder has none
        Size = 2,             // bytes; files only
        ModificationTime = 5, // seconds since 1970
        IsFolder = 6,
    };
    enum Operator : int { Equals = 0, Between = 1, LessThan = 2, GreaterThan = 3 };
    enum Link : int { And = 0, Or = 1 };

    SearchFilterCondition(int field, const QVariant& value1, int op = Equals,
                          const QVariant& value2 = QVariant(), SearchFilterCondition* next = nullptr,
                          int link = And);
    // Deletes the rest of the chain, without recursion, so long chains are safe.
    ~SearchFilterCondition();

    SearchFilterCondition(const SearchFilterCondition&) = delete;
    SearchFilterCondition& operator=(const SearchFilterCondition&) = delete;

    int getField() const { return m_field; }
    int getOperator() const { return m_operator; }
    int getLink() const { return m_link; }
    const QVariant& getValue1() const { return m_value1; }
    const QVariant& getValue2() const { return m_value2; }
    SearchFilterCondition* getNext() const { return m_next; }

    // Evaluates the chain from this condition on; a null item matches nothing.
    bool matches(const OrvFsItem* item) const;

private:
    bool matchesOne(const OrvFsItem* item) const;

    int m_field;
    int m_operator;
    int m_link;
    QVariant m_value1;
    QVariant m_value2;
    SearchFilterCondition* m_next;
};
