#pragma once

#include <atomic>
#include <iterator>
#include <memory>
#include <vector>

// A list only ever appended to, held in chunks shared between its copies: a copy costs a
// reference per chunk, and a change after it copies the one chunk it falls in, not the whole
// list. Copies may be read on other threads while the original changes, as long as copies are
// made and let go under the same lock as the changes.
template <typename T>
class OrvDoubleChunkedList
{
public:
    static constexpr int CHUNK = 1024;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator(const OrvDoubleChunkedList* list, int at)
            : m_list(list)
            , m_at(at)
        {
        }
        const T& operator*() const { return m_list->at(m_at); }
        const T* operator->() const { return &m_list->at(m_at); }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }

    private:
        const OrvDoubleChunkedList* m_list;
        int m_at;
    };

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T& at(int i) const { return (*m_chunks[size_t(i / CHUNK)])[size_t(i % CHUNK)]; }
    // The element to change in place; its chunk is copied first when a copy of the list shares it.
    T& modify(int i) { return own(size_t(i / CHUNK))[size_t(i % CHUNK)]; }
    void append(T value)
    {
        if (m_size % CHUNK == 0) {
            m_chunks.push_back(std::make_shared<std::vector<T>>());
            m_chunks.back()->reserve(CHUNK);
        }
        own(m_chunks.size() - 1).push_back(std::move(value));
        ++m_size;
    }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

private:
    std::vector<T>& own(size_t chunk)
    {
        std::shared_ptr<std::vector<T>>& shared = m_chunks[chunk];
        if (shared.use_count() > 1) {
            auto copy = std::make_shared<std::vector<T>>();
            copy->reserve(CHUNK);
            copy->insert(copy->end(), shared->begin(), shared->end());
            shared = std::move(copy);
        } else {
            // The last copy that shared it was let go: what it read comes before this change.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *shared;
    }

    std::vector<std::shared_ptr<std::vector<T>>> m_chunks;
    int m_size = 0;
};
