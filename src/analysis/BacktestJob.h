#pragma once

#include "Backtest.h"

#include <QFutureWatcher>
#include <QObject>

namespace lumo {

// Both methods over the same drawings, tickets and seed.
struct BacktestComparison
{
    BacktestResult quick;
    BacktestResult super;
};

// Runs the backtest of both methods on a worker thread, reporting progress to
// the thread that started it. One run at a time: a new start cancels the one
// before and waits for it.
class BacktestJob final : public QObject
{
    Q_OBJECT
public:
    explicit BacktestJob(QObject* parent = nullptr);
    ~BacktestJob() override;

    // options.method is ignored: Quick Pick runs first, then Super Pick.
    void start(const UsableHistory& history, const BacktestOptions& options);
    void cancel();
    bool isRunning() const { return m_running; }
    // Blocks until the worker has stopped (after cancel(), within one progress step).
    void wait();

Q_SIGNALS:
    void progressed(int done, int total);
    void finished(const lumo::BacktestComparison& comparison);
    void cancelled();

private:
    void onFinished();

    QFutureWatcher<BacktestComparison> m_watcher;
    bool m_running = false;
};

} // namespace lumo
