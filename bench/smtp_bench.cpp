// Messages per second through dvoESMTP, one SMTP session per message, in
// two comparisons; each takes turns with its yardstick in rounds and prints
// the median ratio of the rounds with its range.
//
// 1. Against smtp_sink, a plain epoll server in C++ that answers at once: a
//    minimal blocking client written here (socket, connect, write, read; no
//    library) sends the very bytes our client sends. The server costs next to
//    nothing, so the ratio shows what our client costs over the plainest
//    client there is. Also prints each side's CPU time per message. Aim:
//    our time within 1.25 times the plain client's.
// 2. Against Debian's aiosmtpd, Python's smtplib sending the same messages
//    to the same server, one connection per message.
//   smtp_bench [messages per side] [rounds] [sink|aiosmtpd]
//   (defaults 5000 and 10 against the sink, 2000 and 4 against aiosmtpd; both when not named)
#include "bench/Alternation.h"
#include "tests/support/SmtpTestServer.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <algorithm>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int MessageCount = 2000;
// The two senders take turns, so that drift in the machine's load or in the
// server's warm-up falls on both alike.
int Rounds = 4;
int PerRound = MessageCount / Rounds;

// CPU time of this process (user and system), in microseconds.
double cpuMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// The plainest client: blocking calls, one connection per message, every
// reply read to its last line and its code checked.
class PlainClient
{
public:
    PlainClient(quint16 port, QByteArray data) : m_port(port), m_data(std::move(data)) {}

    bool send()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_port);
        m_used = 0;
        const bool sent = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                       && reply() == 220 && command("EHLO bench.test\r\n") == 250
                       && command("MAIL FROM: <a@x.com>\r\n") == 250 && command("RCPT TO: <b@y.com>\r\n") == 250
                       && command("DATA\r\n") == 354 && command(m_data) == 250 && command("QUIT\r\n") == 221;
        ::close(m_fd);
        return sent;
    }

private:
    int command(const QByteArray &bytes)
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return -1;
            done += n;
        }
        return reply();
    }

    // The code of the next whole reply; -1 when the connection ends first.
    int reply()
    {
        for (;;) {
            for (char *line = m_buffer, *end; (end = static_cast<char *>(memmem(line, size_t(m_buffer + m_used - line), "\r\n", 2)));
                 line = end + 2) {
                if (end - line >= 3 && (end - line == 3 || line[3] == ' ')) {
                    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
                    m_used = size_t(m_buffer + m_used - (end + 2));
                    memmove(m_buffer, end + 2, m_used);
                    return code;
                }
            }
            if (m_used == sizeof m_buffer)
                return -1;
            const ssize_t n = ::recv(m_fd, m_buffer + m_used, sizeof m_buffer - m_used, 0);
            if (n <= 0)
                return -1;
            m_used += size_t(n);
        }
    }

    quint16 m_port;
    QByteArray m_data;
    int m_fd = -1;
    char m_buffer[4096];
    size_t m_used = 0;
};

struct Timing
{
    double ms = -1;
    double cpuUs = 0;
};

template <typename Send>
Timing timedSends(int count, Send &&send)
{
    QElapsedTimer timer;
    const double cpu = cpuMicroseconds();
    timer.start();
    for (int i = 0; i < count; ++i)
        if (!send(i))
            return {};
    return {timer.nsecsElapsed() / 1e6, cpuMicroseconds() - cpu};
}

struct Kind
{
    const char *name;
    qsizetype attachmentBytes; // 0: none
};

// One side's sends through our client.
Timing ourSends(dvoESMTP &client)
{
    return timedSends(PerRound, [&](int i) {
        client.ClearRecipients();
        client.AddRecipient(QStringLiteral("b@y.com"));
        if (client.Send())
            return true;
        std::fprintf(stderr, "send %d failed: rc %d\n", i, client.rc);
        return false;
    });
}

double smtplibSeconds(quint16 port, const QString &messageFile)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(HBQD_SOURCE_DIR "/bench/smtplib_send.py"), QStringLiteral("127.0.0.1"),
                  QString::number(port), QString::number(PerRound), QStringLiteral("a@x.com"),
                  QStringLiteral("b@y.com"), messageFile});
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return -1;
    return python.readAllStandardOutput().trimmed().toDouble();
}

// The client every comparison sends with, and the very bytes it sends
// (written to `file`, end-of-data line included).
struct BenchMessage
{
    QString file;
    qint64 bytes = 0;
};

void setUp(dvoESMTP &client, quint16 port, const QString &body, const QString &attachment)
{
    client.setMailServer(QStringLiteral("127.0.0.1"));
    client.Port = port;
    client.Domain = QStringLiteral("bench.test");
    client.Sender = QStringLiteral("a@x.com");
    client.SenderFriendly = QStringLiteral("Bench");
    client.MsgSubject = QStringLiteral("Spring offer");
    client.MsgBody = body;
    if (!attachment.isEmpty())
        client.AddAttachment(attachment);
}

BenchMessage writeMessage(dvoESMTP &client, const QString &file)
{
    client.ClearRecipients();
    client.AddRecipient(QStringLiteral("b@y.com"));
    client.OutputFileName = file;
    client.WriteRawMessageFile();
    return {file, QFileInfo(file).size()};
}

QString bodyText()
{
    QString text = QStringLiteral("Dear customer,\r\n");
    while (text.size() < 1860) // with the header lines: 2 KB
        text += QStringLiteral("our spring offer is here: have a look at the catalogue we sent.\r\n");
    return text;
}

QString attachmentFile(const QTemporaryDir &dir, qsizetype bytes)
{
    QByteArray content(bytes, Qt::Uninitialized);
    for (char &b : content)
        b = char(QRandomGenerator::global()->bounded(256));
    QFile file(dir.filePath(QStringLiteral("catalogue.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return file.fileName();
}

// Our client against the plain one, both on smtp_sink.
bool againstSink(const QTemporaryDir &dir)
{
    QProcess sink;
    sink.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sink.start(QCoreApplication::applicationDirPath() + QStringLiteral("/smtp_sink"), QStringList());
    if (!sink.waitForReadyRead(10000)) {
        std::fprintf(stderr, "smtp_sink did not start\n");
        return false;
    }
    const quint16 port = quint16(sink.readLine().trimmed().toUInt());

    dvoESMTP client;
    setUp(client, port, bodyText(), QString());
    const BenchMessage message = writeMessage(client, dir.filePath(QStringLiteral("sink.eml")));
    QFile file(message.file);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    PlainClient plain(port, file.readAll());

    std::vector<double> ourCpu, plainCpu;
    bool failed = false;
    // One untimed turn of each first: the first connections pay for the
    // caches and the dispatcher's set-up.
    for (int i = 0; i < 50 && !failed; ++i)
        failed = !plain.send() || !client.Send();
    const bench::Comparison c = bench::alternate(
        Rounds,
        [&] {
            const Timing t = timedSends(PerRound, [&](int) { return plain.send(); });
            failed = failed || t.ms < 0;
            plainCpu.push_back(t.cpuUs / PerRound);
            return t.ms;
        },
        [&] {
            const Timing t = ourSends(client);
            failed = failed || t.ms < 0;
            ourCpu.push_back(t.cpuUs / PerRound);
            return t.ms;
        });
    sink.closeWriteChannel();
    sink.waitForFinished(10000);
    const long received = sink.readAll().trimmed().toLong();
    const long expected = 2L * (MessageCount + 50);
    if (failed || received != expected) {
        std::fprintf(stderr, "C sink: not every message arrived (%ld of %ld)\n", received, expected);
        return false;
    }
    std::printf("C sink, %d x %lld bytes per side: dvoESMTP %.0f msg/s, plain C client %.0f msg/s (medians)\n",
                MessageCount, static_cast<long long>(message.bytes), PerRound / (bench::Comparison::median(c.b) / 1000),
                PerRound / (bench::Comparison::median(c.a) / 1000));
    std::printf("C sink: CPU per message dvoESMTP %.0f us (range %.0f-%.0f), plain C client %.0f us (range %.0f-%.0f)\n",
                bench::Comparison::median(ourCpu), *std::min_element(ourCpu.begin(), ourCpu.end()),
                *std::max_element(ourCpu.begin(), ourCpu.end()), bench::Comparison::median(plainCpu),
                *std::min_element(plainCpu.begin(), plainCpu.end()), *std::max_element(plainCpu.begin(), plainCpu.end()));
    c.print("C sink", "plain C client", "dvoESMTP");
    std::printf("C sink: aim dvoESMTP / plain C client <= 1.25\n");
    return true;
}

// Our client against smtplib, both on aiosmtpd.
bool againstAiosmtpd(const QTemporaryDir &dir)
{
    SmtpTestServer::Options options;
    options.countOnly = true;
    SmtpTestServer server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    int expectedMessages = 0;
    for (const Kind &kind : {Kind{"2 KB text", 0}, Kind{"70 KB with attachment", 50 * 1024}}) {
        dvoESMTP client;
        setUp(client, server.port(), bodyText(), kind.attachmentBytes > 0 ? attachmentFile(dir, kind.attachmentBytes) : QString());
        // The very text our client sends, for smtplib to send as it is.
        const BenchMessage message = writeMessage(client, dir.filePath(QStringLiteral("message.eml")));
        QFile written(message.file);
        if (!written.open(QIODevice::ReadWrite) || !written.resize(written.size() - 3))
            return false; // smtplib adds the end-of-data line itself
        const qint64 messageBytes = written.size();
        written.close();

        bool failed = false;
        const bench::Comparison c = bench::alternate(
            Rounds,
            [&] {
                const double seconds = smtplibSeconds(server.port(), message.file);
                failed = failed || seconds <= 0;
                return seconds * 1000;
            },
            [&] {
                const Timing t = ourSends(client);
                failed = failed || t.ms < 0;
                return t.ms;
            });
        if (failed)
            return false;
        expectedMessages += 2 * MessageCount;
        if (!server.waitForSessions(expectedMessages, 60000) || server.messageCount() != expectedMessages) {
            std::fprintf(stderr, "%s: not every message arrived (%d of %d)\n", kind.name, server.messageCount(),
                         expectedMessages);
            return false;
        }
        std::printf("%s: %lld bytes, dvoESMTP %.1f msg/s, smtplib %.1f msg/s (medians)\n", kind.name,
                    static_cast<long long>(messageBytes), PerRound / (bench::Comparison::median(c.b) / 1000),
                    PerRound / (bench::Comparison::median(c.a) / 1000));
        c.print(kind.name, "smtplib", "dvoESMTP");
    }
    return true;
}

void setCounts(const QStringList &args, int messages, int rounds)
{
    MessageCount = args.size() > 1 ? args[1].toInt() : messages;
    Rounds = std::max(1, args.size() > 2 ? args[2].toInt() : rounds);
    PerRound = std::max(1, MessageCount / Rounds);
    MessageCount = PerRound * Rounds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString only = args.value(3);
    QTemporaryDir dir;
    if (only.isEmpty() || only == u"sink") {
        setCounts(args, 5000, 10);
        if (!againstSink(dir))
            return 1;
    }
    if (only.isEmpty() || only == u"aiosmtpd") {
        setCounts(args, 2000, 4);
        if (!againstAiosmtpd(dir))
            return 1;
    }
    return 0;
}
