/*
 * Answers HTTP requests from a worker thread with bytes the test has prepared. The constructor
 * starts the thread and sets up the listening server inside it; each connection then gathers its
 * request, looks up the path and writes the answer. m_answers and m_requests are shared between
 * the test's thread and the worker, so m_mutex guards both. The port is fixed before the
 * constructor returns and is read without the lock.
 */
#include "TestHttpServer.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace lumo::test {

TestHttpServer::TestHttpServer()
{
    m_thread.start();
    // The server is made in its thread, so that its sockets live there.
    m_anchor = new QObject;
    m_anchor->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_anchor,
        [this] {
            m_server = new QTcpServer();
            // Port 0 lets the system choose a free one, so the real number can be read only after
            // listen().
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                // One signal may stand for several waiting connections, so the loop takes them
                // all.
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    // Each connection has its own buffer, which must outlive this handler; the
                    // disconnected handler frees it.
                    auto* received = new QByteArray;
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, received] {
                        delete received;
                        socket->deleteLater();
                    });
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                        received->append(socket->readAll());
                        // A TLS handshake gets plain text back, as an http-only server gives it.
                        if (received->startsWith('\x16')) {
                            received->clear();
                            socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
                            socket->disconnectFromHost();
                            return;
                        }
                        // A request may arrive in pieces. Nothing is answered until the blank line
                        // that ends the headers is there.
                        const qsizetype end = received->indexOf("\r\n\r\n");
                        if (end < 0)
                            return;
                        const QByteArray head = received->left(end);
                        received->clear();
                        // The path is the second word: "GET /a.csv HTTP/1.1" gives "/a.csv". A
                        // query string stays part of it and so of the lookup key.
                        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
                        const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
                        Answer answer;
                        {
                            QMutexLocker lock(&m_mutex);
                            // Recorded before the answer is written, so a client that has its
                            // answer will find its request in requests().
                            m_requests.append(head);
                            answer = m_answers.value(path, reply(404, "not here", {}, "text/plain"));
                        }
                        if (answer.never)
                            return;
                        socket->write(answer.bytes);
                        // Closes only after the pending bytes have been written.
                        socket->disconnectFromHost();
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

TestHttpServer::~TestHttpServer()
{
    // The server is deleted in the thread it lives in, and that needs the event loop still
    // running; hence quit() comes afterwards.
    QMetaObject::invokeMethod(
        m_anchor,
        [this] {
            delete m_server;
            delete m_anchor;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

TestHttpServer::Answer TestHttpServer::reply(int status, const QByteArray& body, const QByteArray& headers,
                                             const QByteArray& contentType)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    if (!contentType.isEmpty())
        bytes += "Content-Type: " + contentType + "\r\n";
    // The length is taken from body, so 2 bytes give "Content-Length: 2". The extra headers go in
    // unchanged and must bring their own line ends.
    bytes +=
        "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + headers + "Connection: close\r\n\r\n";
    bytes += body;
    return {bytes, false};
}

void TestHttpServer::setAnswer(const QString& path, const Answer& answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path, answer);
}

QUrl TestHttpServer::url(const QString& path) const
{
    // The path follows the port directly, so it has to begin with a slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QList<QByteArray> TestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

} // namespace lumo::test
