#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <initializer_list>

namespace lumo {

// The numbers of one drawing or ticket, in order, held in place: a game draws
// at most eight main and two bonus numbers, so a list never allocates and a
// drawing stays a plain value. Unused places hold 0, so that two lists are
// equal exactly when they hold the same numbers in the same order.
template <int Capacity> class BallList
{
public:
    static constexpr int MaxSize = Capacity;

    constexpr BallList() = default;
    constexpr BallList(std::initializer_list<int> numbers)
    {
        Q_ASSERT(numbers.size() <= Capacity);
        for (int n : numbers)
            m_items[static_cast<std::size_t>(m_size++)] = n;
    }
    template <std::size_t N> constexpr BallList(const std::array<int, N>& numbers)
    {
        static_assert(N <= Capacity);
        for (int n : numbers)
            m_items[static_cast<std::size_t>(m_size++)] = n;
    }
    template <typename Range> static constexpr BallList from(const Range& numbers)
    {
        BallList list;
        for (int n : numbers)
            list.push_back(n);
        return list;
    }

    constexpr int size() const { return m_size; }
    constexpr bool empty() const { return m_size == 0; }
    constexpr int& operator[](int index)
    {
        Q_ASSERT(index >= 0 && index < m_size);
        return m_items[static_cast<std::size_t>(index)];
    }
    constexpr int operator[](int index) const
    {
        Q_ASSERT(index >= 0 && index < m_size);
        return m_items[static_cast<std::size_t>(index)];
    }
    // The number at index, or 0 past the end: a bonus a game does not draw reads as none.
    constexpr int value(int index) const { return index >= 0 && index < m_size ? m_items[index] : 0; }
    constexpr void push_back(int n)
    {
        Q_ASSERT(m_size < Capacity);
        m_items[static_cast<std::size_t>(m_size++)] = n;
    }
    constexpr void clear() { *this = BallList(); }
    // Grows with zeros or shrinks to size numbers.
    constexpr void resize(int size)
    {
        Q_ASSERT(size >= 0 && size <= Capacity);
        for (int i = size; i < m_size; ++i)
            m_items[static_cast<std::size_t>(i)] = 0;
        m_size = size;
    }
    constexpr bool contains(int n) const { return std::find(begin(), end(), n) != end(); }

    constexpr int* begin() { return m_items.data(); }
    constexpr int* end() { return m_items.data() + m_size; }
    constexpr const int* begin() const { return m_items.data(); }
    constexpr const int* end() const { return m_items.data() + m_size; }
    constexpr const int* data() const { return m_items.data(); }

    friend constexpr bool operator==(const BallList&, const BallList&) = default;

private:
    std::array<int, Capacity> m_items{};
    int m_size = 0;
};

// The most numbers any game draws: eight main numbers and two bonus numbers.
inline constexpr int MaxMainCount = 8;
inline constexpr int MaxBonusCount = 2;
using MainBalls = BallList<MaxMainCount>;
using BonusBalls = BallList<MaxBonusCount>;

} // namespace lumo
