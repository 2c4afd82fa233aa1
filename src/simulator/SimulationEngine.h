#pragma once

// The drawing simulator's engine: plays the game over and over on
// worker threads and counts how often each number comes up. No widgets: the
// controller of the Start/Stop/Continue buttons drives it and shows its counts.
//
// Work is done in blocks of 1,000 games (SimulationKernel.h). Workers take the
// next block index from a shared counter, play the whole block, and only then
// look at the halt flag, so a stop or pause always leaves whole blocks and the
// blocks played are always 0 .. k-1. A block's games depend only on the run
// seed and its index, so the counts after g games are the same whatever the
// number of threads. The run ends by itself at exactly maximumGames: the full
// blocks, then the remaining games (one, for 2,100,000,001) played by the last
// worker to finish.
//
// For the window's controller: Start is start() (restart() after a Stop),
// Continue is start(), Stop is stop() then counts(); a Quick Pick or Super Pick
// during a run brackets its reveal with pause() and resume(); the "Games"
// caption polls games() from a timer; maximumReached (queued to the window's
// thread) is the run stopping by itself at 2,100,000,001 games.

#include "SimulationKernel.h"
#include "domain/GameRules.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace lumo {

class RandomSource;

// A count for each number of a range, indexed by the number itself
// (low .. high; a game's numbers may start at 0).
class NumberCounts
{
public:
    NumberCounts() = default;
    NumberCounts(int low, int size) : m_low(low), m_counts(static_cast<std::size_t>(size), 0) {}

    int low() const { return m_low; }
    int high() const { return m_low + size() - 1; }
    int size() const { return static_cast<int>(m_counts.size()); }
    bool contains(int number) const { return number >= m_low && number <= high(); }
    qint64& operator[](int number)
    {
        Q_ASSERT(contains(number));
        return m_counts[static_cast<std::size_t>(number - m_low)];
    }
    qint64 operator[](int number) const
    {
        Q_ASSERT(contains(number));
        return m_counts[static_cast<std::size_t>(number - m_low)];
    }
    auto begin() const { return m_counts.begin(); }
    auto end() const { return m_counts.end(); }

    friend bool operator==(const NumberCounts&, const NumberCounts&) = default;

private:
    int m_low = 1;
    std::vector<qint64> m_counts;
};

struct SimulationCounts
{
    qint64 games = 0;
    NumberCounts main;  // main[n]: games in which main number n was drawn
    NumberCounts bonus; // bonus[n]: times bonus number n was drawn (a game with two counts both;
                        // empty for a game without a bonus)

    // No games yet, with a count for every number of the rules.
    static SimulationCounts For(const GameRules& rules);
};

struct SimulationOptions
{
    static constexpr qint64 MaximumGames = 2'100'000'001;

    int threads = 0;                    // worker threads; 0 = one per core
    qint64 maximumGames = MaximumGames; // 1 .. MaximumGames; the run stops by itself there
    simulation::Kernel kernel = simulation::Kernel::Auto;
    GameRules rules; // the game played; Lumoria's by default
};

// Thread affinity: the engine is a QObject of the thread that creates it; call
// start, restart, pause, resume, stop and waitUntilIdle from that thread only.
// games(), counts() and the is...() queries may be called from any thread.
// maximumReached is emitted from a worker thread: connect with the default
// (automatic) or a queued connection so the slot runs in the receiver's thread,
// never a blocking queued one (stop() may be waiting for that worker).
class SimulationEngine final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumGames = SimulationOptions::MaximumGames;
    static constexpr int BlockGames = simulation::BlockGames;

    explicit SimulationEngine(RandomSource& random, QObject* parent = nullptr);
    SimulationEngine(RandomSource& random, const SimulationOptions& options, QObject* parent = nullptr);
    // Stops the workers (each finishes its current block, a few microseconds)
    // and joins them.
    ~SimulationEngine() override;

    // Starts or continues the run with its counts kept (the first Start and
    // Continue). The first run takes its seed from the random source. Returns
    // false when the run is at its maximum (only restart() goes on) or paused;
    // a running engine just goes on.
    bool start();
    // Clears the counts and starts a fresh run with a new seed from the random
    // source (Re-Start). Stops the current run first.
    void restart();
    // Halts the workers at their next block boundary and returns once they are
    // parked: games() then stays put until resume(). Only while running.
    void pause();
    void resume();
    // Halts the workers and returns once they are parked; the counts are then
    // those of games() whole games. Also ends a pause.
    void stop();
    // Blocks until no worker is playing (stopped, paused or at the maximum), or
    // until msecs have passed (-1: no limit). True when idle.
    bool waitUntilIdle(int msecs = -1);

    // Games played in the current run: a multiple of 1,000, or maximumGames()
    // once the run has reached it. Lock-free; grows while running.
    qint64 games() const;
    // The counts of the current run as of the last time the workers parked
    // (stop, pause, maximum): exact whenever the engine is not running. The
    // games figure inside belongs to the counts.
    SimulationCounts counts() const;

    bool isRunning() const;
    bool isPaused() const;
    // The run has played maximumGames(); cleared by restart().
    bool isMaximumReached() const;

    int threadCount() const { return m_threadCount; }
    qint64 maximumGames() const { return m_maximumGames; }
    simulation::Kernel kernel() const { return m_kernelKind; }
    const GameRules& rules() const { return m_rules; }
    // The seed of the current run (0 before the first start).
    quint64 runSeed() const;

Q_SIGNALS:
    // The run has just reached maximumGames() and stopped by itself; its counts
    // are ready in counts(). Emitted from a worker thread (see above).
    void maximumReached(qint64 games);

private:
    enum class State
    {
        Idle,
        Running,
        Paused
    };
    struct Worker;

    void ensureWorkers();
    void workerLoop(Worker& worker);
    void beginSegment();
    void haltAndWait(std::unique_lock<std::mutex>& lock);
    void finishSegment(std::unique_lock<std::mutex>& lock, Worker& last);
    qint64 completedBlocks() const;

    RandomSource& m_random;
    const int m_threadCount;
    const qint64 m_maximumGames;
    const qint64 m_blockLimit; // whole blocks of a full run
    const int m_remainder;     // games after them (1 for 2,100,000,001)
    const simulation::Kernel m_kernelKind;
    const GameRules m_rules;
    // Lumoria's shape plays on its own kernels (Tally); any other on the shape
    // kernels (ShapeTally) with the plan its rules give.
    const bool m_lumoriaShape;
    const simulation::ShapePlan m_plan;
    const simulation::BlockFunction m_kernel;
    const simulation::ShapeBlockFunction m_shapeKernel;

    std::vector<std::unique_ptr<Worker>> m_workers;

    mutable std::mutex m_mutex;
    std::condition_variable m_wakeWorkers; // a new segment, or quit
    std::condition_variable m_parked;      // the segment's workers have all parked
    State m_state = State::Idle;
    quint64 m_generation = 0;     // segments begun so far
    int m_active = 0;             // workers of the segment not yet parked
    bool m_segmentActive = false; // until the segment's last worker has parked
    bool m_quit = false;
    bool m_seeded = false;
    quint64 m_runSeed = 0;
    SimulationCounts m_counts; // as of the last park

    std::atomic<bool> m_halt{false};
    std::atomic<bool> m_maximumReached{false};
    alignas(64) std::atomic<qint64> m_nextBlock{0};
};

} // namespace lumo
