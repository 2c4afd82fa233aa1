#pragma once

#include "platform/DownloadService.h"

#include <QList>
#include <QTimer>
#include <deque>
#include <memory>

namespace lumo {

// Downloads answered from a script: each start takes the next queued answer.
// An answer is given from the event loop, never inside start, as the network
// gives it; held answers wait for finish() so that a test sees the download
// under way (its progress, its Cancel). cancel() ends a download with
// Outcome::Cancelled at once, and a cancelled download gives nothing else.
class ScriptedDownloads final : public DownloadService
{
public:
    struct Answer
    {
        DownloadResult result;
        bool hold = false; // wait for finish()
    };

    void queue(DownloadResult result, bool hold = false) { m_answers.push_back({std::move(result), hold}); }
    static DownloadResult fetched(QByteArray body, int status = 200)
    {
        DownloadResult result;
        result.outcome = DownloadResult::Outcome::Fetched;
        result.status = status;
        result.body = std::move(body);
        return result;
    }
    static DownloadResult failed(QString error, int status = 0)
    {
        DownloadResult result;
        result.status = status;
        result.error = std::move(error);
        return result;
    }

    // Makes services that hand every download to this one, for an
    // application that owns its service while the test keeps the script.
    std::function<std::unique_ptr<DownloadService>()> factory()
    {
        return [this] { return std::make_unique<Forward>(*this); };
    }

    // The requests started, oldest first.
    const QList<DownloadRequest>& requests() const { return m_requests; }
    bool running() const { return m_running != nullptr; }

    // Reports progress of the held download.
    void progress(qint64 received, qint64 total)
    {
        if (m_running)
            m_running->progress(received, total);
    }
    // Ends the held download with its answer.
    void finish()
    {
        if (m_running)
            m_running->end(m_running->answer);
    }

    std::unique_ptr<DownloadJob> start(const DownloadRequest& request, Progress progress, Done done) override
    {
        m_requests.push_back(request);
        auto job = std::make_unique<Job>(this, std::move(progress), std::move(done));
        if (m_answers.empty()) {
            job->answer = failed(QStringLiteral("%1: no answer was scripted").arg(request.url.toString()));
        } else {
            job->answer = std::move(m_answers.front().result);
            job->hold = m_answers.front().hold;
            m_answers.pop_front();
        }
        m_running = job.get();
        if (!job->hold) {
            Job* running = job.get();
            QTimer::singleShot(0, running->alive.get(), [running] {
                running->progress(running->answer.body.size(), running->answer.body.size());
                running->end(running->answer);
            });
        }
        return job;
    }

private:
    struct Forward final : DownloadService
    {
        explicit Forward(ScriptedDownloads& script) : to(script) {}
        std::unique_ptr<DownloadJob> start(const DownloadRequest& request, Progress progress,
                                           Done done) override
        {
            return to.start(request, std::move(progress), std::move(done));
        }
        ScriptedDownloads& to;
    };
    struct Job final : DownloadJob
    {
        Job(ScriptedDownloads* script, Progress onProgress, Done onDone)
            : owner(script), progress(std::move(onProgress)), done(std::move(onDone))
        {
        }
        ~Job() override
        {
            if (owner->m_running == this)
                owner->m_running = nullptr;
        }
        void cancel() override
        {
            DownloadResult cancelled;
            cancelled.outcome = DownloadResult::Outcome::Cancelled;
            end(cancelled);
        }
        void end(const DownloadResult& result)
        {
            if (ended)
                return;
            ended = true;
            if (owner->m_running == this)
                owner->m_running = nullptr;
            done(result);
        }
        ScriptedDownloads* owner;
        Progress progress;
        Done done;
        DownloadResult answer;
        bool hold = false;
        bool ended = false;
        // Ends the scheduled answer with the job.
        std::unique_ptr<QObject> alive = std::make_unique<QObject>();
    };

    std::deque<Answer> m_answers;
    QList<DownloadRequest> m_requests;
    Job* m_running = nullptr;
};

} // namespace lumo
