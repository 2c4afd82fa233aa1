#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QUrl>

class QTcpServer;

namespace lumo::test {

// A small HTTP server for the download tests, on 127.0.0.1 only and on a port
// the system chooses, answering from a thread of its own so that a test may
// wait for another process (lumoria-cli) that downloads from it.
//
// Each path answers with the bytes it was given, as they are (status line,
// headers, body), so that a test can send what no proper server would: a body
// shorter than its Content-Length, or nothing at all.
class TestHttpServer
{
public:
    struct Answer
    {
        QByteArray bytes;   // written as they are, then the connection is closed
        bool never = false; // reads the request and answers nothing, keeping the connection open
    };

    TestHttpServer();
    ~TestHttpServer();

    // An answer of status with body and the extra header lines ("Name: value\r\n" each).
    static Answer reply(int status, const QByteArray& body, const QByteArray& headers = {},
                        const QByteArray& contentType = "text/csv");
    void setAnswer(const QString& path, const Answer& answer);
    // The address of path on this server.
    QUrl url(const QString& path) const;
    // The requests received so far, each its request line and headers.
    QList<QByteArray> requests() const;

private:
    QThread m_thread;
    QObject* m_anchor = nullptr;    // lives in m_thread: what is run there is run through it
    QTcpServer* m_server = nullptr; // lives in m_thread
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, Answer> m_answers;
    QList<QByteArray> m_requests;
};

} // namespace lumo::test
