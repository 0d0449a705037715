// The vCard reader on one card whose address is a quoted-printable value of
// 1,000,000 lines joined by soft line breaks (vCard 2.1, as old phones and
// address books write long values), against a plain pass over the same
// bytes: every line found, its line end dropped, the lines joined and the
// result decoded as UTF-8, the least any reader of the card must do. The two
// take turns; the median ratio of the rounds is printed with its range.
#include "app/sources/mailstore/VCardReader.h"
#include "bench/Alternation.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int Lines = 1000000;
constexpr int Rounds = 9;
const QByteArray Piece = "12 Elm St ";

QByteArray card()
{
    QByteArray bytes = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nEMAIL;INTERNET:ann@example.com\r\n"
                       "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;";
    bytes.reserve(bytes.size() + qsizetype(Lines) * (Piece.size() + 3) + 64);
    for (int i = 1; i < Lines; ++i)
        bytes += Piece + "=\r\n";
    bytes += Piece + ";Springfield;IL;62701;USA\r\nEND:VCARD\r\n";
    return bytes;
}

// The least work: the lines found and joined, then decoded.
qint64 plainPass(const QByteArray &bytes)
{
    QByteArray joined;
    joined.reserve(bytes.size());
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - start;
        if (length > 0 && bytes.at(end - 1) == '\r')
            --length;
        joined.append(bytes.constData() + start, length);
        start = end + 1;
    }
    return QString::fromUtf8(joined).size();
}

qint64 readerPass(const QByteArray &bytes)
{
    const QList<MailStore::ContactItem> cards = VCardReader::read(bytes);
    return cards.size() == 1 ? cards.first().MailingAddressStreet.size() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = card();
    std::printf("vcard: one card, an address of %d soft-broken lines, %lld bytes; plain pass first in each round\n",
                Lines, qint64(bytes.size()));
    if (readerPass(bytes) != qint64(Lines) * Piece.size() - 1) {
        std::fprintf(stderr, "the reader did not read the whole address\n");
        return 1;
    }
    qint64 checksum = 0;
    const bench::Comparison c = bench::alternate(
        Rounds, [&] { return bench::timedMs([&] { checksum += plainPass(bytes); }); },
        [&] { return bench::timedMs([&] { checksum += readerPass(bytes); }); });
    c.print("1,000,000-line card", "plain pass", "vCard reader");
    std::printf("aim: vCard reader / plain pass at most 3 (checksum %lld)\n", checksum);
    return 0;
}
