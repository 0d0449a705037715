// Messages per second through dvoESMTP, one SMTP session per message, against
// a local aiosmtpd; Python's smtplib sends the same messages to the same
// server, one connection per message, as the yardstick. The two take turns
// and the median ratio of the rounds is printed with its range.
#include "bench/Alternation.h"
#include "tests/support/SmtpTestServer.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int MessageCount = 2000;
// The two senders take turns, so that drift in the machine's load or in the
// server's warm-up falls on both alike.
constexpr int Rounds = 4;
constexpr int PerRound = MessageCount / Rounds;

struct Kind
{
    const char *name;
    qsizetype attachmentBytes; // 0: none
};

double ourSeconds(dvoESMTP &client)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < PerRound; ++i) {
        client.ClearRecipients();
        client.AddRecipient(QStringLiteral("b@y.com"));
        if (!client.Send()) {
            std::fprintf(stderr, "send %d failed: rc %d\n", i, client.rc);
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e9;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SmtpTestServer::Options options;
    options.countOnly = true;
    SmtpTestServer server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QString text = QStringLiteral("Dear customer,\r\n");
    while (text.size() < 1860) // with the header lines: 2 KB
        text += QStringLiteral("our spring offer is here: have a look at the catalogue we sent.\r\n");
    int expectedMessages = 0;
    for (const Kind &kind : {Kind{"2 KB text", 0}, Kind{"70 KB with attachment", 50 * 1024}}) {
        dvoESMTP client;
        client.setMailServer(QStringLiteral("127.0.0.1"));
        client.Port = server.port();
        client.Domain = QStringLiteral("bench.test");
        client.Sender = QStringLiteral("a@x.com");
        client.SenderFriendly = QStringLiteral("Bench");
        client.MsgSubject = QStringLiteral("Spring offer");
        client.MsgBody = text;
        if (kind.attachmentBytes > 0) {
            QByteArray bytes(kind.attachmentBytes, Qt::Uninitialized);
            for (char &b : bytes)
                b = char(QRandomGenerator::global()->bounded(256));
            QFile file(dir.filePath(QStringLiteral("catalogue.pdf")));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
            file.close();
            client.AddAttachment(file.fileName());
        }
        // The very text our client sends, for smtplib to send as it is.
        client.AddRecipient(QStringLiteral("b@y.com"));
        client.OutputFileName = dir.filePath(QStringLiteral("message.eml"));
        client.WriteRawMessageFile();
        QFile written(client.OutputFileName);
        if (!written.open(QIODevice::ReadWrite) || !written.resize(written.size() - 3))
            return 1; // smtplib adds the end-of-data line itself
        const qint64 messageBytes = written.size();
        written.close();

        bool failed = false;
        const bench::Comparison c = bench::alternate(
            Rounds,
            [&] {
                const double seconds = smtplibSeconds(server.port(), client.OutputFileName);
                failed = failed || seconds <= 0;
                return seconds * 1000;
            },
            [&] {
                const double seconds = ourSeconds(client);
                failed = failed || seconds <= 0;
                return seconds * 1000;
            });
        if (failed)
            return 1;
        expectedMessages += 2 * MessageCount;
        if (!server.waitForSessions(expectedMessages, 60000)
            || server.messageCount() != expectedMessages) {
            std::fprintf(stderr, "%s: not every message arrived (%d of %d)\n", kind.name, server.messageCount(), expectedMessages);
            return 1;
        }
        std::printf("%s: %lld bytes, dvoESMTP %.1f msg/s, smtplib %.1f msg/s (medians)\n", kind.name,
                    static_cast<long long>(messageBytes), PerRound / (bench::Comparison::median(c.b) / 1000),
                    PerRound / (bench::Comparison::median(c.a) / 1000));
        c.print(kind.name, "smtplib", "dvoESMTP");
    }
    return 0;
}
