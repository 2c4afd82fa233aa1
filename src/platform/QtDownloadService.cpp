/*
 * Fetches one http or https address per job, asynchronously, and reports one DownloadResult
 * through the done callback. send issues a GET, the reply's signals lead to checkHeaders and
 * readSome, and ended judges the complete answer, going back to send for a redirect. Success,
 * failure and cancelling all pass through finish, which stops the timer, lets go of the reply and
 * calls done. A null m_reply means that no request is in flight, and checkHeaders, readSome and
 * ended then return at once. The thread that starts a job has to run an event loop, since the
 * request is sent from there.
 */
#include "QtDownloadService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>

namespace lumo {

namespace {

constexpr int MaxRedirects = 5;

// For messages only: a user name and password in the address are dropped before the user sees it.
QString addressText(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// One download: a manager of its own, so that a job's end takes everything
// it made with it, and a timer restarted whenever bytes arrive.
class QtDownloadJob : public QObject, public DownloadJob
{
public:
    QtDownloadJob(const QString& version, const DownloadRequest& request, DownloadService::Progress progress,
                  DownloadService::Done done)
        : m_request(request), m_progress(std::move(progress)), m_done(std::move(done)), m_version(version)
    {
        m_timer.setSingleShot(true);
        // A timeout of 0 or less becomes 1 s (1000 ms), since a zero interval would fire as soon
        // as the event loop turned. The timer first starts in send, so the wait for the event loop
        // does not count.
        m_timer.setInterval(std::max(1, request.timeoutSeconds) * 1000);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            finish(failure(QStringLiteral("The download from %1 timed out: no answer came for %2 s.")
                               .arg(addressText(m_current))
                               .arg(m_request.timeoutSeconds)));
        });
        // The done callback runs from the event loop, never inside start.
        QTimer::singleShot(0, this, [this] { send(m_request.url); });
    }
    // Destroying the job drops the download silently: done is not called, unlike after cancel.
    ~QtDownloadJob() override { abortReply(); }

    void cancel() override
    {
        // An unfinished job calls done before cancel returns; a finished one ignores the call.
        DownloadResult result;
        result.outcome = DownloadResult::Outcome::Cancelled;
        result.error = QStringLiteral("The download from %1 was cancelled.").arg(addressText(m_current));
        finish(result);
    }

private:
    DownloadResult failure(const QString& message) const
    {
        // finalUrl is the address last requested, so after a redirect a failure names the hop that
        // failed and not the address first asked for.
        DownloadResult result;
        result.outcome = DownloadResult::Outcome::Failed;
        result.status = m_status;
        result.finalUrl = m_current;
        result.error = message;
        return result;
    }

    void abortReply()
    {
        // abort emits finished at once, so the pointer is cleared and the signals disconnected
        // first; otherwise ended would run inside this call. The reply is deleted later because
        // this can run in a slot that the same reply has called.
        if (m_reply) {
            QNetworkReply* reply = m_reply;
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }

    void finish(const DownloadResult& result)
    {
        // Keeps done to one call. The flag is set before the callback, so a cancel made from
        // inside done returns here.
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        abortReply();
        if (m_done)
            m_done(result);
    }

    void send(const QUrl& url)
    {
        // Checked before m_current changes, so that a refused redirect can name both the address
        // that redirected and its target. Before any redirect m_current is still empty, and the
        // message names url alone.
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            finish(failure(
                m_redirects == 0
                    ? QStringLiteral("The download was refused: %1 is not an http or https address.")
                          .arg(addressText(url))
                    : QStringLiteral("The download from %1 was refused: it was sent on to %2, which is "
                                     "not an http or https address.")
                          .arg(addressText(m_current), addressText(url))));
            return;
        }
        m_current = url;
        QNetworkRequest request(url);
        // Redirects are followed here, so that each is checked and counted; Qt
        // asks for gzip itself and unpacks it.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Lumoria/%1").arg(m_version));
        // Either validator makes the request conditional, so that the server can answer 304
        // without a body. Each hop gets them again, as its request is built anew.
        if (!m_request.etag.isEmpty())
            request.setRawHeader("If-None-Match", m_request.etag);
        if (!m_request.lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", m_request.lastModified);
        // Drops the body that came with a redirect, so that the size checks count this request's
        // bytes alone.
        m_body.clear();
        m_reply = m_manager.get(request);
        // Covers connecting and the wait for the first bytes; readSome starts it again.
        m_timer.start();
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { checkHeaders(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, this, [this] { readSome(); });
        // The errors are not ignored, so Qt would break the connection anyway; finishing here puts
        // the reasons into the message. The reply is disconnected by then, so ended does not
        // report a second, vaguer failure.
        QObject::connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
            QStringList texts;
            for (const QSslError& error : errors)
                texts << error.errorString();
            finish(failure(QStringLiteral("The certificate of %1 cannot be trusted: %2. Nothing was read.")
                               .arg(addressText(m_current), texts.join(QStringLiteral("; ")))));
        });
        QObject::connect(m_reply, &QNetworkReply::finished, this, [this] { ended(); });
    }

    void checkHeaders()
    {
        if (!m_reply)
            return;
        m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an oversized body before it is read. With a limit of 1000, a 200 announcing 5000
        // bytes ends here, while a 404 announcing 5000 goes on, so that ended can report the 404
        // unless readSome meets the limit first.
        if (length.isValid() && length.toLongLong() > m_request.limit && m_status / 100 == 2)
            finish(overLimit());
    }

    DownloadResult overLimit() const
    {
        return failure(QStringLiteral("The download from %1 is larger than %2 bytes and was refused.")
                           .arg(addressText(m_current))
                           .arg(m_request.limit));
    }

    void readSome()
    {
        if (!m_reply)
            return;
        // The timeout limits silence, not the whole download: at 30 s, a transfer of ten minutes
        // passes if bytes keep coming.
        m_timer.start();
        m_body += m_reply->readAll();
        // Needed beside checkHeaders: the length may be missing, and with gzip it counts packed
        // bytes while m_body grows by unpacked ones. Exactly limit bytes still pass.
        if (m_body.size() > m_request.limit) {
            finish(overLimit());
            return;
        }
        if (m_progress) {
            // A total of -1 tells the callback that the server announced no length.
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            m_progress(m_body.size(), length.isValid() ? length.toLongLong() : -1);
        }
    }

    void ended()
    {
        if (!m_reply || m_finished)
            return;
        // Takes in bytes still waiting in the reply. This can itself end the job, through the
        // limit or a progress callback that cancels, hence the second test of m_finished.
        readSome();
        if (m_finished)
            return;
        QNetworkReply* reply = m_reply;
        m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        const QString address = addressText(m_current);
        // 304 lies in the redirect range but leads nowhere, so it has its own branch below.
        if (m_status >= 300 && m_status < 400 && m_status != 304) {
            const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (target.isEmpty()) {
                finish(failure(
                    QStringLiteral("%1 answered %2 without saying where to go.").arg(address).arg(m_status)));
                return;
            }
            // Counts before comparing: the fifth redirect gives 5 > 5 and is followed, the sixth
            // gives 6 > 5 and fails, so a job sends at most six requests.
            if (++m_redirects > MaxRedirects) {
                finish(failure(QStringLiteral("The download from %1 was redirected more than %2 times.")
                                   .arg(addressText(m_request.url))
                                   .arg(MaxRedirects)));
                return;
            }
            // A target may be relative: ../new/f.csv seen from /data/old/index becomes
            // /data/new/f.csv.
            const QUrl next = m_current.resolved(target);
            // The answered reply has to go before send overwrites m_reply, or nothing would
            // release it until the job ends.
            abortReply();
            send(next);
            return;
        }
        if (m_status == 304) {
            DownloadResult result;
            result.outcome = DownloadResult::Outcome::NotModified;
            result.status = 304;
            result.finalUrl = m_current;
            // The validators sent are handed back and the body stays empty: the caller's earlier
            // copy still holds.
            result.etag = m_request.etag;
            result.lastModified = m_request.lastModified;
            finish(result);
            return;
        }
        // Comes before the test of error, because Qt sets an error for these answers too and its
        // general text would hide the status.
        if (m_status >= 400) {
            finish(failure(
                m_status == 404
                    ? QStringLiteral("There is nothing at %1 (HTTP 404).").arg(address)
                    : QStringLiteral("%1 answered with the HTTP error %2 %3.")
                          .arg(address)
                          .arg(m_status)
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())));
            return;
        }
        // Only statuses below 300 get here: 0 when no HTTP answer came, as for an unknown host, or
        // 200 when the transfer broke midway.
        if (error != QNetworkReply::NoError) {
            finish(failure(networkMessage(error, address, reply->errorString())));
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Content-Length counts encoded bytes, so it can be compared with m_body only when nothing
        // was unpacked: 600 bytes of an announced 1000 then fail as stopped short.
        const bool encoded = !reply->rawHeader("Content-Encoding").isEmpty();
        if (!encoded && length.isValid() && m_body.size() < length.toLongLong()) {
            finish(failure(QStringLiteral("The download from %1 stopped short: %2 of %3 bytes arrived.")
                               .arg(address)
                               .arg(m_body.size())
                               .arg(length.toLongLong())));
            return;
        }
        DownloadResult result;
        result.outcome = DownloadResult::Outcome::Fetched;
        result.status = m_status;
        result.body = m_body;
        result.etag = reply->rawHeader("ETag");
        result.lastModified = reply->rawHeader("Last-Modified");
        result.contentType = reply->rawHeader("Content-Type");
        result.finalUrl = m_current;
        finish(result);
    }

    static QString networkMessage(QNetworkReply::NetworkError error, const QString& address,
                                  const QString& detail)
    {
        switch (error) {
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("The host of %1 was not found (no such host).").arg(address);
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("The connection to %1 was refused.").arg(address);
        case QNetworkReply::TimeoutError:
        // The job's own aborts do not arrive here, since abortReply disconnects the reply first.
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("The download from %1 timed out.").arg(address);
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("The secure connection to %1 failed (TLS error): %2. Nothing was read.")
                .arg(address, detail);
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("The download from %1 stopped short: the server closed the connection.")
                .arg(address);
        default:
            break;
        }
        return QStringLiteral("The download from %1 failed: %2.").arg(address, detail);
    }

    QNetworkAccessManager m_manager;
    QTimer m_timer;
    DownloadRequest m_request;
    DownloadService::Progress m_progress;
    DownloadService::Done m_done;
    QString m_version;
    // The address of the current hop; m_request.url keeps the one first asked for.
    QUrl m_current;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    int m_status = 0;
    int m_redirects = 0;
    bool m_finished = false;
};

} // namespace

QtDownloadService::QtDownloadService(QString version) : m_version(std::move(version)) {}

QtDownloadService::~QtDownloadService() = default;

// The caller owns the job and has to keep it until done has run, as destroying it ends the
// download.
std::unique_ptr<DownloadJob> QtDownloadService::start(const DownloadRequest& request, Progress progress,
                                                      Done done)
{
    return std::make_unique<QtDownloadJob>(m_version, request, std::move(progress), std::move(done));
}

} // namespace lumo
