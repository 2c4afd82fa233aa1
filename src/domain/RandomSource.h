#pragma once

#include <QtGlobal>
#include <random>

namespace lumo {

// The program's one source of random numbers. Seeded once from the clock when
// the main window loads; tests seed it with a fixed value.
class RandomSource
{
public:
    explicit RandomSource(quint64 seed = 0x4C756D6F72696121ULL) : m_engine(seed) {}

    void seed(quint64 seed) { m_engine.seed(seed); }
    void seedFromClock();

    // The next value r, 0 <= r < 1.
    double next() { return std::generate_canonical<double, 53>(m_engine); }
    // A number from 1 to n: floor(r * n) + 1.
    int numberUpTo(int n) { return static_cast<int>(next() * n) + 1; }
    // A fresh 64-bit seed for a generator of its own (the simulator's workers).
    quint64 nextSeed() { return m_engine(); }

private:
    std::mt19937_64 m_engine;
};

// An integer in low..high (low <= high), every value equally likely.
int RandomBetween(int low, int high, RandomSource& random);

} // namespace lumo
