#pragma once

#include <QtGlobal>
#include <array>
#include <span>

namespace lumo {

// A fixed-size table whose first element is at index 1, as the game's number
// tables are: entry n belongs to ball number n (or rank position n).
template <typename T, int N> class IndexedFromOne
{
public:
    static constexpr int Size = N;

    T& operator[](int index)
    {
        Q_ASSERT(index >= 1 && index <= N);
        return m_items[static_cast<std::size_t>(index - 1)];
    }
    const T& operator[](int index) const
    {
        Q_ASSERT(index >= 1 && index <= N);
        return m_items[static_cast<std::size_t>(index - 1)];
    }

    void fill(const T& value) { m_items.fill(value); }
    std::span<T> span() { return m_items; }
    std::span<const T> span() const { return m_items; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const IndexedFromOne&, const IndexedFromOne&) = default;

private:
    std::array<T, N> m_items{};
};

} // namespace lumo
