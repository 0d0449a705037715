// Long lists through the windows: the search window finding every contact
// (an "Email" search that every address matches) and the queue preview of
// a queue with a line per contact, each against the main window's fill of
// the master list with the same contacts.
//   Time: the three run in turns on one program, a search or preview
//   against a fill, and the median ratio of the rounds is printed with its
//   range; each starts from freed memory (the fill would otherwise reuse the
//   memory of its last fill, as it does for the user).
//   Memory: each is measured in a program of its own, started fresh from
//   this one: its peak resident memory above what the program held before
//   (the windows open, nothing read), and what it still holds above that once
//   the search window or the preview is closed. Aims: search and preview at
//   most twice the fill's time and peak; after closing, within 20 MB.
//   largelists_bench [contacts] [rounds]   (default 100000 5)
#include "app/contacts/frmqdFindItem.h"
#include "app/sending/frmCampaignSendPreview.h"
#include "app/shell/MainContext.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "bench/Alternation.h"
#include "bench/BenchContacts.h"
#include "common/ui/CompactRowsModel.h"
#include "hbQDSupport/engine/qdmsgqueue.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Kilobytes of the process's resident memory now ("VmRSS") or at its peak
// since the last reset ("VmHWM").
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QLatin1String(field) + QStringLiteral(":\\s+(\\d+) kB"));
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

// The peak starts again from what is resident now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void writeQueue(const QString &path, int lines)
{
    qdmsgqueue queue;
    queue.setMessageQueueFileName(path);
    queue.OpenQueueWrite();
    qdCampaignMsg msg;
    msg.MessageFileName = QStringLiteral("/home/user/messages/spring-offer.htm");
    msg.CampaignRecID = bench::CampaignKey;
    msg.CampaignItemRecID = QStringLiteral("1111222233334444555566667777888A");
    msg.CampaignName = QStringLiteral("Spring Offer");
    msg.HistoryRecID = QStringLiteral("9999888877776666555544443333222B");
    msg.CampaignType = QStringLiteral("1");
    msg.SendDate = QStringLiteral("2024-05-06");
    for (int i = 0; i < lines; ++i) {
        msg.Email = QStringLiteral("user%1@host%2.example.com").arg(i).arg(i % 97);
        msg.Account = bench::hexKey('A', i);
        queue.WriteMessage(msg);
    }
    queue.CloseQueue();
}

// The search the window runs: every address begins with "user".
int searchAll(frmqdFindItem &find)
{
    find.cmbSearchType->setCurrentIndex(0);
    find.txt->setText(QStringLiteral("user"));
    find.CommandSearch->click();
    return find.rowCount();
}

std::unique_ptr<frmCampaignSendPreview> previewQueue(const QString &queuePath)
{
    auto preview = std::make_unique<frmCampaignSendPreview>();
    preview->setMessageQueueFileName(queuePath);
    preview->LoadDataFromMessageQueue();
    return preview;
}

struct Program {
    std::shared_ptr<db::Connection> connection;
    std::unique_ptr<frmQDMain> window;
    std::unique_ptr<frmqdFindItem> find;
};

Program openProgram(const QString &databasePath)
{
    Program p;
    p.connection = std::make_shared<db::Connection>();
    p.connection->OpenFile(databasePath);
    MainContext::HomePageUrl = QStringLiteral("about:blank");
    p.window = std::make_unique<frmQDMain>();
    p.window->setConnection(p.connection);
    p.window->Init();
    p.window->show();
    p.find = std::make_unique<frmqdFindItem>(p.window.get());
    p.find->setConnection(p.connection);
    p.find->show();
    settle();
    return p;
}

// In a program of its own: "<rows> <peak kB> <kB held after closing>".
int measure(const QString &what, const QString &databasePath, const QString &queuePath)
{
    Program p = openProgram(databasePath);
    const qint64 before = statusKb("VmRSS");
    resetPeak();
    int rows = 0;
    std::unique_ptr<frmCampaignSendPreview> preview;
    if (what == QLatin1String("fill")) {
        p.window->LoadMasterList();
        rows = p.window->memberList()->rowCount();
    } else if (what == QLatin1String("search")) {
        rows = searchAll(*p.find);
    } else {
        preview = previewQueue(queuePath);
        rows = preview->rows()->rowCount();
    }
    settle();
    const qint64 peak = statusKb("VmHWM") - before;
    if (what == QLatin1String("search"))
        p.find->close();
    preview.reset();
    settle();
    const qint64 after = statusKb("VmRSS") - before;
    std::printf("%d %lld %lld\n", rows, peak, after);
    return 0;
}

struct Memory {
    int rows = 0;
    double peakMb = 0, afterMb = 0;
};

Memory measureApart(const QString &what, const QString &databasePath, const QString &queuePath)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--measure"), what, databasePath, queuePath});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return {};
    return {parts[0].toInt(), parts[1].toDouble() / 1024, parts[2].toDouble() / 1024};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    bench::usePrivateFolders(home);
    QApplication app(argc, argv);
    if (argc >= 5 && QLatin1String(argv[1]) == QLatin1String("--measure"))
        return measure(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]));

    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    const QString databasePath = home.filePath(QStringLiteral("bench.mdb"));
    const QString queuePath = home.filePath(QStringLiteral("~mqueue.txt"));
    {
        db::Connection seeding;
        seeding.OpenFile(databasePath, db::OpenMode::CreateIfMissing);
        bench::seedContacts(seeding, contacts);
        seeding.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    writeQueue(queuePath, contacts);

    const Memory fill = measureApart(QStringLiteral("fill"), databasePath, queuePath);
    const Memory search = measureApart(QStringLiteral("search"), databasePath, queuePath);
    const Memory preview = measureApart(QStringLiteral("preview"), databasePath, queuePath);

    Program p = openProgram(databasePath);
    int searched = 0, previewed = 0, filled = 0;
    // Each fill into fresh memory, as each search and preview reads into.
    auto fillOnce = [&] {
        p.window->memberList()->releaseRows();
        CompactRows::returnFreedMemory();
        return bench::timedMs([&] {
            p.window->LoadMasterList();
            filled = p.window->memberList()->rowCount();
        });
    };
    const bench::Comparison searchTime = bench::alternate(rounds, fillOnce, [&] {
        p.find->show();
        const double ms = bench::timedMs([&] { searched = searchAll(*p.find); });
        p.find->close();
        return ms;
    });
    const bench::Comparison previewTime = bench::alternate(rounds, fillOnce, [&] {
        std::unique_ptr<frmCampaignSendPreview> preview;
        const double ms = bench::timedMs([&] { preview = previewQueue(queuePath); });
        previewed = preview->rows()->rowCount();
        return ms;
    });

    std::printf("rows: fill %d, search %d, preview %d (measured apart: %d, %d, %d)\n", filled, searched, previewed,
                fill.rows, search.rows, preview.rows);
    searchTime.print("search finding every contact", "master-list fill", "search");
    previewTime.print("queue preview of a line per contact", "master-list fill", "preview");
    std::printf("peak memory above the open windows: fill %.1f MB, search %.1f MB (ratio %.2f), "
                "preview %.1f MB (ratio %.2f)\n",
                fill.peakMb, search.peakMb, search.peakMb / fill.peakMb, preview.peakMb,
                preview.peakMb / fill.peakMb);
    std::printf("held after closing: search window %.1f MB, preview %.1f MB (limit 20 MB)\n", search.afterMb,
                preview.afterMb);
    std::fflush(stdout);
    const bool rowsRight = filled == contacts && searched == contacts && previewed == contacts
                           && search.rows == contacts && preview.rows == contacts;
    return rowsRight ? 0 : 1;
}
