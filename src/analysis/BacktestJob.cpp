/*
 * Runs the Quick and Super backtests one after the other on a pool thread and hands both results
 * back together. The worker speaks only through its promise; the watcher turns that into signals
 * on the job's own thread. Starting and destroying both cancel and then wait, so two runs never
 * overlap.
 */
#include "BacktestJob.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace lumo {

namespace {

void RunBoth(QPromise<BacktestComparison>& promise, const UsableHistory& history, BacktestOptions options)
{
    const qsizetype perMethod = history.size() - BacktestStartIndex(history, options.from);
    promise.setProgressRange(0, static_cast<int>(2 * perMethod));
    // One progress bar spans both methods: with 300 drawings each the range is 0 to 600, and
    // drawing 50 of the second run shows as 350. The returned value stops RunBacktest once the
    // promise is cancelled.
    const auto reporter = [&promise](qsizetype offset) {
        return [&promise, offset](qsizetype done, qsizetype) {
            promise.setProgressValue(static_cast<int>(offset + done));
            return !promise.isCanceled();
        };
    };
    BacktestComparison comparison;
    options.method = PickMethod::Quick;
    comparison.quick = RunBacktest(history, options, reporter(0));
    if (comparison.quick.cancelled)
        return;
    options.method = PickMethod::Super;
    comparison.super = RunBacktest(history, options, reporter(perMethod));
    if (comparison.super.cancelled)
        return;
    promise.addResult(comparison);
}

} // namespace

BacktestJob::BacktestJob(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, this,
            [this](int value) { Q_EMIT progressed(value, m_watcher.progressMaximum()); });
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &BacktestJob::onFinished);
}

BacktestJob::~BacktestJob()
{
    cancel();
    wait();
}

void BacktestJob::start(const UsableHistory& history, const BacktestOptions& options)
{
    cancel();
    wait();
    m_running = true;
    // QtConcurrent copies history and options, so the caller's own may change or go while the
    // worker runs.
    m_watcher.setFuture(QtConcurrent::run(RunBoth, history, options));
}

void BacktestJob::cancel()
{
    if (m_running)
        m_watcher.future().cancel();
}

void BacktestJob::wait()
{
    m_watcher.future().waitForFinished();
}

void BacktestJob::onFinished()
{
    // The end of a run that a new start replaced may still be on its way.
    if (!m_running || !m_watcher.future().isFinished())
        return;
    // Cleared before the signals go out, so that a slot may call start() again.
    m_running = false;
    const QFuture<BacktestComparison> future = m_watcher.future();
    // A cancelled run adds no result, and result() needs one to return.
    if (future.isCanceled() || future.resultCount() == 0)
        Q_EMIT cancelled();
    else
        Q_EMIT finished(future.result());
}

} // namespace lumo
