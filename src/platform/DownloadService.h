#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace lumo {

// One download of a results source.
struct DownloadRequest
{
    QUrl url;
    // Sent back so that an unchanged source answers 304 and costs nothing.
    QByteArray etag;
    QByteArray lastModified;
    int timeoutSeconds = 30;                 // for the connection and between two reads
    qint64 limit = qint64(64) * 1024 * 1024; // a body over it is refused, as a results file is
};

struct DownloadResult
{
    enum class Outcome
    {
        Fetched,     // a body arrived whole
        NotModified, // 304: the source is as it was at the last download
        Failed,      // see error
        Cancelled,
    };
    Outcome outcome = Outcome::Failed;
    int status = 0; // the HTTP status of the last answer, 0 when none came
    QByteArray body;
    QByteArray etag;
    QByteArray lastModified;
    QByteArray contentType;
    QUrl finalUrl; // after redirects
    // Why it failed, for the user, naming the address: "no such host", a
    // refused connection, a timeout, a TLS error, an HTTP error status, a body
    // shorter than its Content-Length or over the limit, a redirect elsewhere
    // than http or https.
    QString error;
};

// A download under way; cancel() ends it with Outcome::Cancelled.
class DownloadJob
{
public:
    virtual ~DownloadJob() = default;
    virtual void cancel() = 0;
};

// Downloads over HTTP and HTTPS (the system's certificates, at most 5
// redirects, gzip accepted, a User-Agent naming the program). Tests answer
// from a server of their own on 127.0.0.1 or from a double.
class DownloadService
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>; // total -1 when unknown
    using Done = std::function<void(const DownloadResult&)>;
    virtual ~DownloadService() = default;
    // Starts the download; progress is called as bytes arrive and done once at
    // the end, both from the event loop of the thread that called start.
    virtual std::unique_ptr<DownloadJob> start(const DownloadRequest& request, Progress progress,
                                               Done done) = 0;
};

} // namespace lumo
