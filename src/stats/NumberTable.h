#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

namespace lumo {

// A table with one entry for each index from first() to last(), sized when a
// game's rules are known: entry n belongs to ball number n (a game's numbers
// may start at 0 or 1) or to rank position n (from 1).
template <typename T> class NumberTable
{
public:
    NumberTable() = default;
    NumberTable(int first, int last) { reset(first, last); }

    // Makes the table run from first to last (empty when last < first), every entry value.
    void reset(int first, int last, const T& value = T{})
    {
        m_first = first;
        m_items.assign(static_cast<std::size_t>(last >= first ? last - first + 1 : 0), value);
    }

    int first() const { return m_first; }
    int last() const { return m_first + size() - 1; }
    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    bool holds(int index) const { return index >= m_first && index <= last(); }

    T& operator[](int index)
    {
        Q_ASSERT(holds(index));
        return m_items[static_cast<std::size_t>(index - m_first)];
    }
    const T& operator[](int index) const
    {
        Q_ASSERT(holds(index));
        return m_items[static_cast<std::size_t>(index - m_first)];
    }

    void fill(const T& value) { std::fill(m_items.begin(), m_items.end(), value); }
    std::span<T> span() { return m_items; }
    std::span<const T> span() const { return m_items; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const NumberTable&, const NumberTable&) = default;

private:
    int m_first = 1;
    std::vector<T> m_items;
};

} // namespace lumo
