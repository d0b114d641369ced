#pragma once

// Base of items that know the item holding them; the parent is not owned.
class IChild
{
public:
    explicit IChild(IChild* parent = nullptr)
        : m_parent(parent)
    {
    }
    virtual ~IChild() = 0;

    IChild* getParent() const { return m_parent; }
    void setParent(IChild* parent) { m_parent = parent; }

protected:
    IChild(const IChild&) = default;
    IChild& operator=(const IChild&) = default;

private:
    IChild* m_parent = nullptr;
};

inline IChild::~IChild() = default;
