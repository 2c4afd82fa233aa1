// The download service against a server of the test's own on 127.0.0.1: what
// arrives, what is sent, and a clear message naming the address for each way
// a download goes wrong.
#include "TestHttpServer.h"
#include "platform/QtDownloadService.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <zlib.h>

using namespace lumo;
using lumo::test::TestHttpServer;

namespace {

// The body that the successful answers carry, so that a test can compare what arrived byte for
// byte. Its CR LF line ends would show up any translation of line ends on the way.
const QByteArray Csv = "Draw Date,Winning Numbers,Lumo Ball\r\n12/15/2026,1 2 3 4 5,6\r\n";

// A gzip stream of bytes, as a server that compresses sends it.
QByteArray Gzip(const QByteArray& bytes)
{
    z_stream stream{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own zlib wrapper, which is what "Content-Encoding: gzip" promises the client.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst-case size for this stream's settings, so it has to follow
    // deflateInit2(). With that much room, a single deflate() call with Z_FINISH can write the
    // whole stream.
    QByteArray packed(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    // Cuts off the unused tail of the worst-case buffer, which was never initialised and is not
    // part of the stream.
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

DownloadRequest Request(const QUrl& url)
{
    DownloadRequest request;
    request.url = url;
    return request;
}

// Runs one download to its end and returns what the done callback was given; doneCalls, if not
// null, receives how often it was called. The callback has to come from the event loop: a quit()
// before exec() has no effect, and the wait would then last until the guard fires.
DownloadResult Download(const DownloadRequest& request, int* doneCalls = nullptr)
{
    QtDownloadService service(QStringLiteral(LUMORIA_VERSION));
    DownloadResult result;
    int calls = 0;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Ends the wait if done never comes; calls is then 0 and the result is still a default one. A
    // minute is far above the 1 and 5 second timeouts the tests set, so the service's own timeout
    // gets to act first.
    guard.start(60000);
    const auto job = service.start(request, {}, [&](const DownloadResult& done) {
        result = done;
        ++calls;
        loop.quit();
    });
    loop.exec();
    // A second done call would come from the event loop: give it the chance.
    QTest::qWait(50);
    if (doneCalls)
        *doneCalls = calls;
    return result;
}

} // namespace

// Qt Test runs each private slot as a test of its own, except fails_data(), which fills the table
// that fails() is run with, once per row. No test relies on another: each starts its own server.
class TestDownloadService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fetchesABodyAndSaysWhoAsks();
    void sendsBackWhatTheLastDownloadLeft();
    void followsAShortRedirectChain();
    void fails_data();
    void fails();
    void namesARefusedConnectionAndATlsFailure();
    void endsOnceWhenCancelled();
};

void TestDownloadService::fetchesABodyAndSaysWhoAsks()
{
    TestHttpServer server;
    server.setAnswer(
        QStringLiteral("/plain"),
        TestHttpServer::reply(200, Csv, "ETag: \"v1\"\r\nLast-Modified: Tue, 15 Dec 2026 00:00:00 GMT\r\n"));
    server.setAnswer(QStringLiteral("/packed"),
                     TestHttpServer::reply(200, Gzip(Csv), "Content-Encoding: gzip\r\n"));

    int calls = 0;
    DownloadResult plain = Download(Request(server.url(QStringLiteral("/plain"))), &calls);
    QCOMPARE(calls, 1);
    QCOMPARE(int(plain.outcome), int(DownloadResult::Outcome::Fetched));
    QCOMPARE(plain.status, 200);
    QCOMPARE(plain.body, Csv);
    // The quotes belong to the ETag and have to be kept, since the value goes back to the server
    // unchanged in If-None-Match.
    QCOMPARE(plain.etag, QByteArray("\"v1\""));
    QCOMPARE(plain.lastModified, QByteArray("Tue, 15 Dec 2026 00:00:00 GMT"));
    const QByteArray request = server.requests().constFirst();
    QVERIFY2(request.contains("User-Agent: Lumoria/" LUMORIA_VERSION), request.constData());
    // Header names may come in any case, so the search runs on a lower-case copy. Lowering keeps
    // every byte in its place, so the position also fits the original. The slice ends at the
    // line's '\r', so a "gzip" in another header does not count.
    const qsizetype encodings = request.toLower().indexOf("accept-encoding:");
    QVERIFY2(encodings >= 0 &&
                 request.mid(encodings, request.indexOf('\r', encodings) - encodings).contains("gzip"),
             request.constData());
    // The request carried no etag, so it must not be made conditional: a 304 would leave the
    // caller without a body.
    QVERIFY(!request.contains("If-None-Match"));

    const DownloadResult packed = Download(Request(server.url(QStringLiteral("/packed"))));
    QCOMPARE(int(packed.outcome), int(DownloadResult::Outcome::Fetched));
    // The caller gets the unpacked bytes, not the gzip stream that was sent.
    QCOMPARE(packed.body, Csv);
}

void TestDownloadService::sendsBackWhatTheLastDownloadLeft()
{
    TestHttpServer server;
    server.setAnswer(QStringLiteral("/same"), TestHttpServer::reply(304, {}, {}, {}));
    DownloadRequest request = Request(server.url(QStringLiteral("/same")));
    request.etag = "\"v1\"";
    request.lastModified = "Tue, 15 Dec 2026 00:00:00 GMT";
    const DownloadResult result = Download(request);
    // A 304 is an outcome of its own, neither a failure nor a fetch with an empty body.
    QCOMPARE(int(result.outcome), int(DownloadResult::Outcome::NotModified));
    QCOMPARE(result.status, 304);
    QVERIFY(result.body.isEmpty());
    const QByteArray sent = server.requests().constFirst();
    QVERIFY2(sent.contains("If-None-Match: \"v1\""), sent.constData());
    QVERIFY2(sent.contains("If-Modified-Since: Tue, 15 Dec 2026 00:00:00 GMT"), sent.constData());
}

void TestDownloadService::followsAShortRedirectChain()
{
    TestHttpServer server;
    // /hop0 to /hop4 each redirect to the next and /hop5 answers: 5 redirects, 6 requests. That is
    // the longest chain allowed, as the "redirect loop" row expects a failure after more than 5.
    // The Location values are bare paths, so they have to be resolved against the current address.
    for (int k = 0; k < 5; ++k)
        server.setAnswer(
            QStringLiteral("/hop%1").arg(k),
            TestHttpServer::reply(302, {}, "Location: /hop" + QByteArray::number(k + 1) + "\r\n"));
    server.setAnswer(QStringLiteral("/hop5"), TestHttpServer::reply(200, Csv));
    const DownloadResult result = Download(Request(server.url(QStringLiteral("/hop0"))));
    QCOMPARE(int(result.outcome), int(DownloadResult::Outcome::Fetched));
    QCOMPARE(result.body, Csv);
    QCOMPARE(result.finalUrl, server.url(QStringLiteral("/hop5")));
    QCOMPARE(server.requests().size(), 6);
}

void TestDownloadService::fails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("never");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("expected"); // words the message holds

    QTest::newRow("404") << TestHttpServer::reply(404, "gone", {}, "text/plain").bytes << false
                         << qint64(1 << 20) << QStringLiteral("There is nothing at");
    QTest::newRow("500") << TestHttpServer::reply(500, "broken", {}, "text/plain").bytes << false
                         << qint64(1 << 20) << QStringLiteral("HTTP error 500");
    QTest::newRow("redirect to file")
        << TestHttpServer::reply(302, {}, "Location: file:///etc/passwd\r\n").bytes << false
        << qint64(1 << 20) << QStringLiteral("not an http or https address");
    // fails() serves every row's answer at /case, so this one redirects to itself.
    QTest::newRow("redirect loop") << TestHttpServer::reply(302, {}, "Location: /case\r\n").bytes << false
                                   << qint64(1 << 20) << QStringLiteral("redirected more than 5 times");
    // Announces 500 bytes, but closes the connection after the 61 of Csv.
    QTest::newRow("short body") << QByteArray(
                                       "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: 500\r\n"
                                       "Connection: close\r\n\r\n") +
                                       Csv
                                << false << qint64(1 << 20) << QStringLiteral("stopped short");
    QTest::newRow("announced over the limit")
        << TestHttpServer::reply(200, QByteArray(200, 'x')).bytes << false << qint64(100)
        << QStringLiteral("larger than 100 bytes");
    // Written by hand without a Content-Length: the body's size shows only as it arrives, so the
    // limit of 100 has to be applied while receiving.
    QTest::newRow("received over the limit")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nConnection: close\r\n\r\n") +
               QByteArray(200, 'x')
        << false << qint64(100) << QStringLiteral("larger than 100 bytes");
    QTest::newRow("no answer") << QByteArray() << true << qint64(1 << 20) << QStringLiteral("timed out");
}

void TestDownloadService::fails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, never);
    QFETCH(qint64, limit);
    QFETCH(QString, expected);
    TestHttpServer server;
    server.setAnswer(QStringLiteral("/case"), {bytes, never});
    DownloadRequest request = Request(server.url(QStringLiteral("/case")));
    request.limit = limit;
    // The "no answer" row lasts until this timeout, so it is kept short.
    request.timeoutSeconds = 1;
    int calls = 0;
    const DownloadResult result = Download(request, &calls);
    QCOMPARE(calls, 1);
    QCOMPARE(int(result.outcome), int(DownloadResult::Outcome::Failed));
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("127.0.0.1")), qPrintable(result.error));
    // Holds even where part of a body did arrive, as in "short body": a caller must not take a
    // fragment for the file.
    QVERIFY(result.body.isEmpty());
}

void TestDownloadService::namesARefusedConnectionAndATlsFailure()
{
    // A port that was just free: nothing listens there any more.
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The probe stops listening when the block ends,
        // which must be before the download starts.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const DownloadResult refused =
        Download(Request(QUrl(QStringLiteral("http://127.0.0.1:%1/r.csv").arg(closedPort))));
    QCOMPARE(int(refused.outcome), int(DownloadResult::Outcome::Failed));
    QVERIFY2(refused.error.contains(QStringLiteral("refused")), qPrintable(refused.error));
    QVERIFY2(refused.error.contains(QStringLiteral("127.0.0.1")), qPrintable(refused.error));

    // https to a server that speaks plain HTTP: the handshake fails and nothing is read.
    TestHttpServer server;
    server.setAnswer(QStringLiteral("/r.csv"), TestHttpServer::reply(200, Csv));
    QUrl secure = server.url(QStringLiteral("/r.csv"));
    secure.setScheme(QStringLiteral("https"));
    DownloadRequest request = Request(secure);
    request.timeoutSeconds = 5;
    const DownloadResult tls = Download(request);
    QCOMPARE(int(tls.outcome), int(DownloadResult::Outcome::Failed));
    QVERIFY(tls.body.isEmpty());
    QVERIFY2(tls.error.contains(QStringLiteral("127.0.0.1")), qPrintable(tls.error));
    // Either word will do, as long as the message points to the secure connection.
    QVERIFY2(tls.error.contains(QStringLiteral("TLS")) || tls.error.contains(QStringLiteral("certificate")),
             qPrintable(tls.error));
}

void TestDownloadService::endsOnceWhenCancelled()
{
    TestHttpServer server;
    server.setAnswer(QStringLiteral("/slow"), {{}, true});
    // Uses the service directly, because Download() returns only after the end and gives no handle
    // to cancel.
    QtDownloadService service(QStringLiteral(LUMORIA_VERSION));
    int calls = 0;
    DownloadResult result;
    auto job =
        service.start(Request(server.url(QStringLiteral("/slow"))), {}, [&](const DownloadResult& done) {
            result = done;
            ++calls;
        });
    // Waits, with the event loop running, until the request has reached the server, so that
    // cancel() meets a download under way and not one still to be sent.
    QTRY_COMPARE(server.requests().size(), 1);
    job->cancel();
    // A second cancel() must not bring a second done call; the wait below gives a late one time to
    // show.
    job->cancel();
    QTest::qWait(50);
    QCOMPARE(calls, 1);
    QCOMPARE(int(result.outcome), int(DownloadResult::Outcome::Cancelled));
}

// The tests need an event loop but no window, so a QCoreApplication is enough and they run without
// a display.
QTEST_GUILESS_MAIN(TestDownloadService)
#include "test_download_service.moc"
