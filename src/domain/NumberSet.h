#pragma once

#include <QtGlobal>
#include <bit>

namespace lumo {

// A set of ball numbers 0 to 127, one bit each in two words: every game's
// numbers (at most 0 to 90) fit, and a test of a ticket against a drawing
// stays two ANDs and two population counts.
class NumberSet
{
public:
    static constexpr int Capacity = 128;

    constexpr NumberSet() = default;
    template <typename Range> static constexpr NumberSet of(const Range& numbers)
    {
        NumberSet set;
        for (int n : numbers)
            set.add(n);
        return set;
    }
    // Every number from low to high.
    static constexpr NumberSet range(int low, int high)
    {
        NumberSet set;
        for (int n = low; n <= high; ++n)
            set.add(n);
        return set;
    }

    // Numbers outside 0..127 are never members: adding one does nothing.
    constexpr void add(int n)
    {
        if (n >= 0 && n < 64)
            m_low |= quint64(1) << n;
        else if (n >= 64 && n < Capacity)
            m_high |= quint64(1) << (n - 64);
    }
    constexpr void remove(int n)
    {
        if (n >= 0 && n < 64)
            m_low &= ~(quint64(1) << n);
        else if (n >= 64 && n < Capacity)
            m_high &= ~(quint64(1) << (n - 64));
    }
    constexpr bool contains(int n) const
    {
        if (n >= 0 && n < 64)
            return (m_low >> n) & 1;
        if (n >= 64 && n < Capacity)
            return (m_high >> (n - 64)) & 1;
        return false;
    }
    constexpr int count() const { return std::popcount(m_low) + std::popcount(m_high); }
    constexpr bool empty() const { return (m_low | m_high) == 0; }
    // How many numbers the two sets share, without making their intersection.
    constexpr int countShared(const NumberSet& other) const
    {
        return std::popcount(m_low & other.m_low) + std::popcount(m_high & other.m_high);
    }
    // The smallest member, or -1 for an empty set.
    constexpr int first() const
    {
        if (m_low)
            return std::countr_zero(m_low);
        if (m_high)
            return 64 + std::countr_zero(m_high);
        return -1;
    }
    // Calls f(n) for every member, smallest first.
    template <typename F> constexpr void forEach(F&& f) const
    {
        for (quint64 w = m_low; w; w &= w - 1)
            f(std::countr_zero(w));
        for (quint64 w = m_high; w; w &= w - 1)
            f(64 + std::countr_zero(w));
    }

    constexpr NumberSet& operator|=(const NumberSet& o)
    {
        m_low |= o.m_low;
        m_high |= o.m_high;
        return *this;
    }
    constexpr NumberSet& operator&=(const NumberSet& o)
    {
        m_low &= o.m_low;
        m_high &= o.m_high;
        return *this;
    }
    friend constexpr NumberSet operator|(NumberSet a, const NumberSet& b) { return a |= b; }
    friend constexpr NumberSet operator&(NumberSet a, const NumberSet& b) { return a &= b; }
    // The members of a that are not in b.
    friend constexpr NumberSet operator-(NumberSet a, const NumberSet& b)
    {
        a.m_low &= ~b.m_low;
        a.m_high &= ~b.m_high;
        return a;
    }
    friend constexpr bool operator==(const NumberSet&, const NumberSet&) = default;

    // The two words, for hashing and for code that keeps sets in bulk.
    constexpr quint64 lowWord() const { return m_low; }
    constexpr quint64 highWord() const { return m_high; }

private:
    quint64 m_low = 0;
    quint64 m_high = 0;
};

} // namespace lumo
