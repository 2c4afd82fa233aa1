#pragma once

#include "WheelModel.h"

#include <atomic>

namespace lumo {

// How a search runs. The budget is counted in units of work (the steps of the
// annealing, weighed by the tickets and m-subsets each one touches), never in
// clock time, so the same options give the same wheel on any machine.
struct WheelSearchOptions
{
    quint64 seed = 0;
    int threads = 1; // independent chains, each with the whole budget
    qint64 work = 0; // per chain
};

inline constexpr double DefaultSearchSeconds = 10.0;
inline constexpr double MaxSearchSeconds = 3600.0;
// The work one chain does in about `seconds` seconds on the machine the
// program was measured on.
qint64 SearchWorkForSeconds(double seconds);

// Read by other threads while a search runs (a window's progress bar).
struct WheelSearchProgress
{
    std::atomic<int> bestSize{0};    // the smallest wheel found so far by any chain; 0 before the first
    std::atomic<qint64> workDone{0}; // summed over the chains
    std::atomic<bool> cancel{false}; // set to stop the search early
};

struct WheelSearchResult
{
    QList<NumberSet> tickets; // the smallest wheel found (its numbers, keys included)
    int thread = 0;           // the chain that found it
    qint64 workToBest = 0;    // the work that chain had done when it first reached this size
    qint64 workDone = 0;      // the work of that chain in all
    bool cancelled = false;
};

// Looks for a wheel for the request (which must pass SearchProblem) with as few
// tickets as it can: each chain starts from a greedy wheel and anneals over the
// count of uncovered m-subsets, dropping a ticket after each success. A chain
// stops early at the lower bound or at the smallest known size, and then the
// others stop at the work it took. The result is the smallest wheel of any
// chain (among equals, the one reached with the least work, then the first
// chain): the same for the same seed and thread count unless cancelled.
WheelSearchResult SearchWheel(const WheelRequest& wheelRequest, const WheelSearchOptions& options,
                              WheelSearchProgress* progress = nullptr);

} // namespace lumo
