// The send window against the bare mail client, both sending to a local
// aiosmtpd: 2,000 queue lines through frmSendMail (contact load, message
// file read and merge, sent-item rows) and 2,000 sends of the same message
// straight through dvoESMTP. The two take turns in rounds, so drift in the
// machine's load falls on both alike; the figure is the median of the
// rounds' ratios, with their range. Aim: the window adds no more than 20%
// (ratio <= 1.2). It also reports the longest time the event loop went
// without running during the window's sends: the window must stay responsive.
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestEnvironment.h"
#include "app/sending/frmSendMail.h"
#include "common/ui/DialogSeam.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 8;
int Lines = 2000; // or the first argument
int PerRound = Lines / Rounds;

QString address(int i) { return QString::asprintf("member%05d@y.com", i); }
QString account(int i) { return QString::asprintf("K%05d", i); }

QString bodyText()
{
    QString text = QStringLiteral("Dear <!--FIRST-->,\n");
    while (text.size() < 1800)
        text += QStringLiteral("our spring offer is here: have a look at the catalogue we sent.\n");
    return text;
}

double windowSeconds(const std::shared_ptr<db::Connection> &c, const std::shared_ptr<idgen> &ids,
                     const QString &queuePath, const QString &accountKey, qint64 &longestGapMs)
{
    QElapsedTimer gap;
    gap.start();
    // A beat every 5 ms: a busier one would take the CPU from the sends it measures.
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, gap.restart());
    });
    QElapsedTimer timer;
    timer.start();
    auto *window = new frmSendMail;
    window->setConnection(c);
    window->setIDGenerator(ids);
    window->setMessageQueueFileName(queuePath);
    window->setMailAccountRecID(accountKey);
    window->setSaveHistory(1);
    window->show();
    gap.restart();
    beat.start();
    window->SendQueue();
    beat.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return double(timer.nsecsElapsed()) / 1e9;
}

double bareSeconds(dvoESMTP &client, int round)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = round * PerRound; i < (round + 1) * PerRound; ++i) {
        client.ClearRecipients();
        client.AddRecipient(address(i));
        if (!client.Send()) {
            std::fprintf(stderr, "bare send %d failed: rc %d\n", i, client.rc);
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    useTemporaryHome(); // private settings and data, no display needed
    QTemporaryDir home;
    QApplication app(argc, argv);
    if (argc > 1) {
        Lines = std::max(Rounds, QString::fromLocal8Bit(argv[1]).toInt() / Rounds * Rounds);
        PerRound = Lines / Rounds;
    }
    // The closing summary box is answered at once.
    DialogSeam::setHandler([](const DialogSeam::Request &) { return DialogSeam::Reply{true, {}}; });

    SmtpTestServer::Options options;
    options.countOnly = true;
    SmtpTestServer server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    auto c = std::make_shared<db::Connection>();
    c->Open(QStringLiteral("DBQ=") + home.filePath(QStringLiteral("qdcompanion.mdb")) + u';',
            db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(*c);
    auto ids = std::make_shared<idgen>();
    const QString messagePath = home.filePath(QStringLiteral("offer.txt"));
    {
        QFile file(messagePath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(("[HEADER]\nSubject: Spring offer\nReplace: FIRST\n[/HEADER]\n" + bodyText()).toUtf8());
    }
    {
        db::Transaction t(*c);
        c->Execute(QStringLiteral("INSERT INTO qdsmtpaccounts (RecID, Email, MailServer, Port, UseAuthentication) "
                                  "VALUES ('ACC', 'shop@x.com', '127.0.0.1', ?, 0)"),
                   {int(server.port())});
        for (int i = 0; i < Lines; ++i)
            c->Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail, First) VALUES (?, ?, 'Ann')"),
                       {account(i), address(i)});
        t.commit();
    }
    // One queue file per round, written before any timing.
    QStringList queues;
    for (int round = 0; round < Rounds; ++round) {
        qdmsgqueue queue;
        queue.setMessageQueueFileName(home.filePath(QStringLiteral("queue%1.txt").arg(round)));
        if (!queue.OpenQueueWrite())
            return 1;
        for (int i = round * PerRound; i < (round + 1) * PerRound; ++i) {
            qdCampaignMsg msg;
            msg.Email = address(i);
            msg.MessageFileName = messagePath;
            msg.Account = account(i);
            msg.CampaignItemRecID = QStringLiteral("ITEM");
            msg.CampaignName = QStringLiteral("Bench");
            msg.CampaignRecID = QStringLiteral("C");
            msg.HistoryRecID = QStringLiteral("RUN");
            msg.CampaignType = QStringLiteral("1");
            msg.SendDate = QStringLiteral("2024-05-06");
            queue.WriteMessage(msg);
        }
        queue.CloseQueue();
        queues << queue.MessageQueueFileName();
    }

    dvoESMTP bare;
    bare.setMailServer(QStringLiteral("127.0.0.1"));
    bare.Port = server.port();
    bare.Sender = QStringLiteral("shop@x.com");
    bare.MsgSubject = QStringLiteral("Spring offer");
    bare.MsgBody = bodyText().replace(QStringLiteral("<!--FIRST-->"), QStringLiteral("Ann"));

    QList<double> ratios;
    double windowTotal = 0;
    double bareTotal = 0;
    qint64 longestGapMs = 0;
    for (int round = 0; round < Rounds; ++round) {
        const double w = windowSeconds(c, ids, queues[round], QStringLiteral("ACC"), longestGapMs);
        const double b = bareSeconds(bare, round);
        if (w <= 0 || b <= 0)
            return 1;
        windowTotal += w;
        bareTotal += b;
        ratios << w / b;
    }
    if (!server.waitForSessions(2 * Lines, 60000) || server.messageCount() != 2 * Lines) {
        std::fprintf(stderr, "not every message arrived (%d of %d)\n", server.messageCount(), 2 * Lines);
        return 1;
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = (ratios[Rounds / 2 - 1] + ratios[Rounds / 2]) / 2;
    std::printf("%d lines: send window %.1f msg/s, bare dvoESMTP %.1f msg/s\n", Lines, Lines / windowTotal,
                Lines / bareTotal);
    std::printf("window / bare: median %.3f (range %.3f .. %.3f over %d rounds)\n", median, ratios.first(),
                ratios.last(), Rounds);
    std::printf("longest time without the event loop during the window's sends: %lld ms\n",
                static_cast<long long>(longestGapMs));
    return 0;
}
