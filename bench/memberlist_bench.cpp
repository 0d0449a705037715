// Filling the main window's member list: the master list with every contact
// and a campaign list with as many members, each through the window's own
// fill (LoadMasterList, LoadList: query, rows, model, progress, status count),
// against a straight read of the same rows with the SQLite C API (stepping
// the same statement and taking every column's text). Read and fill run in
// turns, seven rounds, and the median ratio of the rounds is printed with its
// range, and the time of the first fill.
//   memberlist_bench [contacts]   (default 100000)
#include "bench/Alternation.h"
#include "app/shell/MainContext.h"
#include "bench/BenchContacts.h"
#include "hbQDSupport/db/Connection.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/MemberListQuery.h"
#include "app/shell/frmQDMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// The same statement stepped with the C API, every column's text taken.
// Returns the rows read.
int straightRead(const QString &path, const QString &sql, const QString &key)
{
    sqlite3 *handle = nullptr;
    // Opened as the database layer opens its files (no mutex: one thread).
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr);
    QByteArray boundKey = key.toUtf8();
    if (!key.isEmpty())
        sqlite3_bind_text(stmt, 1, boundKey.constData(), int(boundKey.size()), SQLITE_STATIC);
    int rows = 0;
    size_t bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_text(stmt, c))
                bytes += size_t(sqlite3_column_bytes(stmt, c));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return bytes > 0 ? rows : -1;
}

// Read and fill in turns, so that both meet the same load of the machine;
// the first fill, into memory not touched before, is reported apart.
bench::Comparison inTurns(int rounds, const std::function<void()> &fill, const std::function<void()> &read,
                          double &firstFill)
{
    firstFill = -1;
    return bench::alternate(
        rounds, [&] { return bench::timedMs(read); },
        [&] {
            const double ms = bench::timedMs(fill);
            if (firstFill < 0)
                firstFill = ms;
            return ms;
        });
}

void report(const char *what, int rows, const bench::Comparison &c, double firstFill, int readRows)
{
    std::printf("%s: %d rows filled, %d read; first fill %.1f ms\n", what, rows, readRows, firstFill);
    c.print(what, "straight read", "fill");
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    bench::usePrivateFolders(home);
    QApplication app(argc, argv);
    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    const QString path = home.filePath(QStringLiteral("bench.mdb"));
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(path, db::OpenMode::CreateIfMissing);
    bench::seedContacts(*connection, contacts);
    MainContext::HomePageUrl = QStringLiteral("about:blank");

    frmQDMain window;
    window.setConnection(connection);
    window.Init();
    window.show();

    constexpr int Rounds = 7;
    int masterRows = 0, campaignRows = 0, readMaster = 0, readCampaign = 0;
    double firstMaster = 0, firstCampaign = 0;
    const bench::Comparison master = inTurns(
        Rounds,
        [&] {
            window.LoadMasterList();
            masterRows = window.memberList()->rowCount();
        },
        [&] { readMaster = straightRead(path, MemberListQuery::MasterListSql, {}); }, firstMaster);
    const bench::Comparison campaign = inTurns(
        Rounds,
        [&] {
            window.LoadList(bench::CampaignKey);
            campaignRows = window.memberList()->rowCount();
        },
        [&] { readCampaign = straightRead(path, MemberListQuery::CampaignListSql, bench::CampaignKey); }, firstCampaign);

    report("master list", masterRows, master, firstMaster, readMaster);
    report("campaign list", campaignRows, campaign, firstCampaign, readCampaign);
    return masterRows == contacts && campaignRows == contacts ? 0 : 1;
}
