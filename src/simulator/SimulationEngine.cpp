/*
 * Plays a run of games, cut into numbered blocks, on a pool of threads and counts how often each
 * number comes up. start(), restart() and resume() open a segment under m_mutex; a halt or the
 * maximum ends it. Within a segment the workers claim blocks from an atomic counter and write only
 * to their own tally and block count. The last worker to finish merges the tallies into m_counts
 * and wakes whoever waits. Finished blocks survive a pause, so the next segment goes on from their
 * sum.
 */
#include "SimulationEngine.h"

#include "domain/RandomSource.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>

namespace lumo {

// One worker thread and what only it writes while the run goes on.
struct alignas(64) SimulationEngine::Worker
{
    // Atomic because games() adds these up from other threads during play. The alignment of the
    // struct keeps two workers' counters out of the same 64 bytes, so they do not slow each other
    // down.
    std::atomic<qint64> blocks{0};     // whole blocks played in this run
    simulation::Tally tally;           // Lumoria's shape
    simulation::ShapeTally shapeTally; // any other
    std::thread thread;
};

namespace {

int ThreadCountFor(const SimulationOptions& options)
{
    if (options.threads > 0)
        return options.threads;
    return std::max(1, QThread::idealThreadCount());
}

qint64 MaximumFor(const SimulationOptions& options)
{
    // The assertion speaks up in debug builds only; in a release build the value is clamped
    // instead.
    Q_ASSERT(options.maximumGames >= 1 && options.maximumGames <= SimulationOptions::MaximumGames);
    return std::clamp<qint64>(options.maximumGames, 1, SimulationOptions::MaximumGames);
}

// The rules to play: unsound ones (which a history's checks never let through)
// would overrun the kernels' tables, so Lumoria's are played instead.
GameRules RulesFor(const SimulationOptions& options)
{
    Q_ASSERT(RulesProblem(options.rules).isEmpty());
    return RulesProblem(options.rules).isEmpty() ? options.rules : GameRules::Lumoria();
}

// The requested kernel, or the portable one when this processor cannot run it.
simulation::Kernel KernelFor(const SimulationOptions& options)
{
    const simulation::Kernel kernel = simulation::ResolveKernel(options.kernel);
    return simulation::KernelAvailable(kernel) ? kernel : simulation::Kernel::Portable;
}

} // namespace

SimulationCounts SimulationCounts::For(const GameRules& rules)
{
    SimulationCounts counts;
    counts.main = NumberCounts(rules.mainLow, rules.mainRange());
    counts.bonus = NumberCounts(rules.hasBonus() ? rules.bonusNumberLow() : 1, rules.bonusRange());
    return counts;
}

SimulationEngine::SimulationEngine(RandomSource& random, QObject* parent)
    : SimulationEngine(random, SimulationOptions{}, parent)
{
}

// Later members are computed from earlier ones, such as m_blockLimit from m_maximumGames and
// m_plan from m_rules. C++ initialises them in the order the class declares them, so that order
// must fit. Were a block 1000 games, a maximum of 2500 would give a limit of 2 blocks and a
// remainder of 500.
SimulationEngine::SimulationEngine(RandomSource& random, const SimulationOptions& options, QObject* parent)
    : QObject(parent), m_random(random), m_threadCount(ThreadCountFor(options)),
      m_maximumGames(MaximumFor(options)), m_blockLimit(m_maximumGames / BlockGames),
      m_remainder(static_cast<int>(m_maximumGames % BlockGames)), m_kernelKind(KernelFor(options)),
      m_rules(RulesFor(options)), m_lumoriaShape(m_rules.sameShape(GameRules::Lumoria())),
      m_plan(simulation::ShapePlan::For(m_rules)), m_kernel(simulation::BlockKernel(m_kernelKind)),
      m_shapeKernel(simulation::ShapeBlockKernel(m_kernelKind, m_plan)),
      m_counts(SimulationCounts::For(m_rules))
{
    // The workers' slots exist from the start (games() reads them from any
    // thread); their threads are started by the first run.
    m_workers.reserve(static_cast<std::size_t>(m_threadCount));
    for (int i = 0; i < m_threadCount; ++i)
        m_workers.push_back(std::make_unique<Worker>());
}

SimulationEngine::~SimulationEngine()
{
    {
        // Setting m_quit under the mutex means a worker about to sleep cannot miss the wake-up.
        // The lock is released before the joins, because workers need it to leave their loop.
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_halt.store(true, std::memory_order_relaxed);
    }
    m_wakeWorkers.notify_all();
    for (const auto& worker : m_workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}

void SimulationEngine::ensureWorkers()
{
    // The threads are started together, so the first one answers for all.
    if (m_workers.front()->thread.joinable())
        return;
    for (const auto& worker : m_workers)
        worker->thread = std::thread([this, w = worker.get()] { workerLoop(*w); });
}

// Called with m_mutex held and every worker parked.
void SimulationEngine::beginSegment()
{
    ensureWorkers();
    m_halt.store(false, std::memory_order_relaxed);
    // Every claimed block below the limit is finished before its worker parks, so the finished
    // ones have no gaps. Workers with 4, 3 and 5 blocks done make block 12 the next.
    m_nextBlock.store(completedBlocks(), std::memory_order_relaxed);
    m_active = m_threadCount;
    m_segmentActive = true;
    m_state = State::Running;
    // A worker compares this with the generation it last served, so it joins each segment once and
    // does not run again when it comes back to wait.
    ++m_generation;
    m_wakeWorkers.notify_all();
}

// Workers see the halt only between blocks, so this takes up to about one block. The wait releases
// the mutex, and callers must expect m_state to have changed on return.
void SimulationEngine::haltAndWait(std::unique_lock<std::mutex>& lock)
{
    m_halt.store(true, std::memory_order_relaxed);
    m_parked.wait(lock, [this] { return !m_segmentActive; });
}

void SimulationEngine::workerLoop(Worker& worker)
{
    quint64 seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wakeWorkers.wait(lock, [&] { return m_quit || m_generation != seen; });
        if (m_quit)
            return;
        seen = m_generation;
        // Copied while the lock is held, since the loop below runs without it.
        const quint64 seed = m_runSeed;
        lock.unlock();

        // The hot loop: no shared writes but the claim of a block index.
        qint64 played = worker.blocks.load(std::memory_order_relaxed);
        while (!m_halt.load(std::memory_order_relaxed)) {
            const qint64 block = m_nextBlock.fetch_add(1, std::memory_order_relaxed);
            // A worker may claim an index past the end and drop it. With 10 blocks and 4 workers
            // the counter can reach 14, which is why progress is counted from finished blocks.
            if (block >= m_blockLimit)
                break;
            if (m_lumoriaShape)
                m_kernel(seed, static_cast<std::uint64_t>(block), worker.tally);
            else
                m_shapeKernel(m_plan, seed, static_cast<std::uint64_t>(block), worker.shapeTally);
            // Stored after the block is in the tally. This worker alone adds to the counter, so a
            // plain store of its own running number is enough.
            worker.blocks.store(++played, std::memory_order_release);
        }
        // Must come before m_active is lowered, because finishSegment() reads the tallies of all
        // workers.
        if (m_lumoriaShape)
            worker.tally.settle();
        else
            worker.shapeTally.settle();

        lock.lock();
        if (--m_active == 0)
            finishSegment(lock, worker);
    }
}

// The last worker of a segment, with m_mutex held; every other worker is parked.
void SimulationEngine::finishSegment(std::unique_lock<std::mutex>& lock, Worker& last)
{
    // A halt takes precedence even when the last full block is done. After a pause at that moment,
    // resume() opens a segment with no blocks left to claim, and that segment reaches the maximum.
    const bool reachedMaximum = !m_halt.load(std::memory_order_relaxed) && completedBlocks() == m_blockLimit;
    if (reachedMaximum) {
        // The games left over are played here by one worker, under the block index just after the
        // last full one, so no index is used twice.
        if (m_lumoriaShape)
            simulation::PlayPartialBlock(m_runSeed, static_cast<std::uint64_t>(m_blockLimit), m_remainder,
                                         last.tally);
        else
            simulation::PlayShapePartialBlock(m_plan, m_runSeed, static_cast<std::uint64_t>(m_blockLimit),
                                              m_remainder, last.shapeTally);
        // Set before games() is called below; otherwise counts.games would leave out the
        // remainder.
        m_maximumReached.store(true, std::memory_order_release);
        m_state = State::Idle;
    }

    // Begun from zero each time, because the tallies run on across segments and adding them to the
    // old counts would count earlier games twice.
    SimulationCounts counts = SimulationCounts::For(m_rules);
    counts.games = games();
    // Both tallies keep a number's count at its offset from the range's low end.
    const auto add = [](NumberCounts& into, const auto& tally) {
        for (int offset = 0; offset < into.size(); ++offset)
            into[into.low() + offset] += static_cast<qint64>(tally[static_cast<std::size_t>(offset)]);
    };
    for (const auto& worker : m_workers) {
        if (m_lumoriaShape) {
            add(counts.main, worker->tally.main);
            add(counts.bonus, worker->tally.bonus);
        } else {
            add(counts.main, worker->shapeTally.main);
            add(counts.bonus, worker->shapeTally.bonus);
        }
    }
    m_counts = counts;

    if (reachedMaximum) {
        // Emitted before the segment counts as over, so that whoever waits for
        // it also sees the emission done; stop() and the destructor wait too.
        lock.unlock();
        Q_EMIT maximumReached(counts.games);
        lock.lock();
    }
    m_segmentActive = false;
    m_parked.notify_all();
}

qint64 SimulationEngine::completedBlocks() const
{
    qint64 blocks = 0;
    for (const auto& worker : m_workers)
        blocks += worker->blocks.load(std::memory_order_acquire);
    return blocks;
}

// True means a run is going on, even one started earlier; false means it is paused or has reached
// its maximum. After stop() the same run continues with its seed and tallies, and only restart()
// begins afresh.
bool SimulationEngine::start()
{
    std::unique_lock lock(m_mutex);
    if (m_state == State::Running)
        return true;
    if (m_state == State::Paused || m_maximumReached.load(std::memory_order_relaxed))
        return false;
    if (!m_seeded) {
        m_runSeed = m_random.nextSeed();
        m_seeded = true;
    }
    beginSegment();
    return true;
}

void SimulationEngine::restart()
{
    std::unique_lock lock(m_mutex);
    // The workers write their tallies without the lock, so they must be parked before these are
    // cleared.
    if (m_segmentActive)
        haltAndWait(lock);
    for (const auto& worker : m_workers) {
        worker->blocks.store(0, std::memory_order_relaxed);
        worker->tally.clear();
        worker->shapeTally.clear();
    }
    m_maximumReached.store(false, std::memory_order_relaxed);
    m_counts = SimulationCounts::For(m_rules);
    m_runSeed = m_random.nextSeed();
    m_seeded = true;
    beginSegment();
}

void SimulationEngine::pause()
{
    std::unique_lock lock(m_mutex);
    if (m_state != State::Running)
        return;
    haltAndWait(lock);
    // Another thread's stop() may have set Idle during the wait, and that must not be turned into
    // a pause.
    if (m_state == State::Running)
        m_state = State::Paused;
}

void SimulationEngine::resume()
{
    std::unique_lock lock(m_mutex);
    if (m_state != State::Paused)
        return;
    beginSegment();
}

void SimulationEngine::stop()
{
    std::unique_lock lock(m_mutex);
    if (m_segmentActive)
        haltAndWait(lock);
    // Ends a paused run as well; the counts and the seed stay.
    m_state = State::Idle;
}

// Idle here means that no segment is active, so a paused run counts too. A negative time waits
// without limit, and 0 only looks.
bool SimulationEngine::waitUntilIdle(int msecs)
{
    std::unique_lock lock(m_mutex);
    const auto idle = [this] { return !m_segmentActive; };
    if (msecs < 0) {
        m_parked.wait(lock, idle);
        return true;
    }
    return m_parked.wait_for(lock, std::chrono::milliseconds(msecs), idle);
}

qint64 SimulationEngine::games() const
{
    // Before the maximum only whole blocks count; once it is reached the remainder is included. No
    // lock is taken, so this can be polled during play.
    if (m_maximumReached.load(std::memory_order_acquire))
        return m_maximumGames;
    return completedBlocks() * BlockGames;
}

// Gives the totals of the last finished segment, so during play its games can lag behind games().
SimulationCounts SimulationEngine::counts() const
{
    const std::lock_guard lock(m_mutex);
    return m_counts;
}

bool SimulationEngine::isRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Running;
}

bool SimulationEngine::isPaused() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Paused;
}

bool SimulationEngine::isMaximumReached() const
{
    return m_maximumReached.load(std::memory_order_acquire);
}

quint64 SimulationEngine::runSeed() const
{
    const std::lock_guard lock(m_mutex);
    return m_runSeed;
}

} // namespace lumo
