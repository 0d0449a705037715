// The file address scanner over a large text file (about 200 MB holding
// 100,000 addresses among lines of plain text), against a plain byte pass
// over the same file that only counts at signs. The sides run in turns; the
// median ratio of the rounds is printed with its range, then the peak memory
// the process held beyond the file's own size, which stays bounded since the
// file is read in chunks.
//   filescan_bench [megabytes] [rounds]   (default 200 and 7)
#include "app/import/FileAddresses.h"
#include "bench/Alternation.h"
#include "bench/PeakMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Addresses = 100000;

void writeFile(const QString &path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    const QByteArray filler = "The quick brown fox jumps over the lazy dog; nothing to find here, only words.\r\n";
    const qint64 perAddress = megabytes * 1024 * 1024 / Addresses;
    QByteArray block;
    while (block.size() + filler.size() < perAddress)
        block += filler;
    for (int i = 0; i < Addresses; ++i) {
        file.write(block);
        file.write("Reply to <customer" + QByteArray::number(i) + "@host" + QByteArray::number(i % 97)
                   + ".example.com>.\r\n");
    }
}

qint64 countAtSigns(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    qint64 count = 0;
    for (qint64 got; (got = file.read(chunk.data(), chunk.size())) > 0;)
        for (qint64 i = 0; i < got; ++i)
            count += chunk[i] == '@';
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("addresses.txt"));
    writeFile(path, megabytes);
    const qint64 before = peakBytes();
    qint64 plain = 0, found = 0;
    const bench::Comparison c = bench::alternate(
        rounds, [&] { return bench::timedMs([&] { plain = countAtSigns(path); }); },
        [&] {
            return bench::timedMs([&] {
                found = 0;
                FileAddresses::ScanFileForEmailAddresses(path, [&found](const QString &) { ++found; });
            });
        });
    std::printf("file %lld MB, %lld at signs, %lld candidates\n", megabytes, plain, found);
    c.print("scan", "byte pass", "scanner");
    std::printf("peak memory grew %.1f MB while scanning a %lld MB file\n", (peakBytes() - before) / 1048576.0,
                megabytes);
    return found == Addresses ? 0 : 1;
}
