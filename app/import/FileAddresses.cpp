/*
 * Pulls address candidates out of a file's raw bytes, and reads a saved message's sender from its
 * first From: line, reading the file in 1 MiB chunks. ScanFileForEmailAddresses opens the file and
 * feeds each chunk to an AddressRuns. AddressRuns keeps the run of address characters the last
 * chunk ended in, so a candidate split across chunks is reported whole. GetMessageFromAddress
 * searches a carried window for "from:", collects the bytes up to the next LF and hands the
 * decoded line to fromLineAddress. Open and read failures come back as the FileResult's text.
 */
#include "app/import/FileAddresses.h"

#include "hbQDSupport/core/AnsiText.h"
#include "hbQDSupport/core/RegularFile.h"

#include <QFile>
#include <array>
#include <cstring>

namespace FileAddresses {

namespace {

constexpr qint64 ChunkBytes = 1 << 20;

struct Range
{
    unsigned char low, high;
};
// Tried in this order; the first match decides.
constexpr Range AddressCharacters[] = {{0x30, 0x39}, {0x40, 0x5A}, {0x61, 0x7A}, {0x2D, 0x2E}, {0x5F, 0x5F}};

// The same rule as a table, for the scan's inner loops.
const std::array<bool, 256> &addressTable()
{
    // Built once, on first use, from IsEmailAddressChar, so the table and the range list cannot
    // disagree; a byte then costs one lookup.
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = IsEmailAddressChar(static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

QString cannotRead(const QFile &file)
{
    return file.errorString().isEmpty() ? QStringLiteral("The File Cannot Be Read.") : file.errorString();
}

// Reads an opened regular file in chunks; false (with the reason) when a
// read fails part-way.
template <class Feed>
bool readChunks(QFile &file, FileResult &result, Feed &&feed)
{
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), ChunkBytes);
        if (got < 0) {
            result.errorText = cannotRead(file);
            return false;
        }
        if (got == 0)
            return true;
        // A feed that returns false stops the read early, and that still counts as a successful
        // read.
        if (!feed(QByteArrayView(chunk.constData(), got)))
            return true;
    }
}

bool openFile(QFile &file, FileResult &result)
{
    if (RegularFile::openForReading(file))
        return true;
    result.errorText = file.exists() ? cannotRead(file) : QStringLiteral("The File Does Not Exist.");
    return false;
}

// Blanks are spaces only.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

bool IsEmailAddressChar(unsigned char value)
{
    for (const Range &range : AddressCharacters)
        if (value >= range.low && value <= range.high)
            return true;
    return false;
}

void AddressRuns::feed(QByteArrayView bytes)
{
    const std::array<bool, 256> &isAddress = addressTable();
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype p = 0; // no run reaches back before p
    if (!m_run.isEmpty()) {
        // The run the last piece ended in goes on here.
        while (p < n && isAddress[b[p]]) {
            m_runHasAt = m_runHasAt || b[p] == '@';
            ++p;
        }
        m_run.append(bytes.data(), p);
        // The whole piece was address characters, so the run may go on into the next piece; it is
        // neither reported nor dropped yet.
        if (p == n)
            return;
        if (m_runHasAt)
            m_found(m_run);
        m_run.clear();
        m_runHasAt = false;
    }
    while (p < n) {
        // Only runs holding an at sign matter, so the scan jumps from at sign to at sign and
        // widens each to its run. For example, in "x a@b@c y" the first at sign widens to "a@b@c",
        // one candidate, and p moves past it.
        const void *at = std::memchr(b + p, '@', size_t(n - p));
        if (!at) {
            // No at sign is left, so only the trailing run is kept, marked as having no at sign,
            // in case the next piece adds one.
            qsizetype start = n;
            while (start > p && isAddress[b[start - 1]])
                --start;
            m_run.append(bytes.data() + start, n - start);
            return;
        }
        const qsizetype i = static_cast<const unsigned char *>(at) - b;
        qsizetype start = i;
        while (start > p && isAddress[b[start - 1]])
            --start;
        qsizetype end = i + 1;
        while (end < n && isAddress[b[end]])
            ++end;
        // The run reaches the end of the piece, so it is carried with its at sign already known
        // instead of being reported cut short.
        if (end == n) {
            m_run.append(bytes.data() + start, n - start);
            m_runHasAt = true;
            return;
        }
        m_found(bytes.sliced(start, end - start));
        p = end; // b[end] is no address character
    }
}

void AddressRuns::finish()
{
    if (m_runHasAt)
        m_found(m_run);
    m_run.clear();
    m_runHasAt = false;
}

FileResult ScanFileForEmailAddresses(const QString &path, const std::function<void(const QString &)> &found)
{
    FileResult result;
    QFile file(path);
    if (!openFile(file, result))
        return result;
    AddressRuns runs([&found](QByteArrayView candidate) { found(QString::fromLatin1(candidate)); });
    if (readChunks(file, result, [&runs](QByteArrayView chunk) {
            runs.feed(chunk);
            return true;
        }))
        runs.finish();
    return result;
}

QString fromLineAddress(const QString &lineText)
{
    const qsizetype close = lineText.indexOf(u'>');
    // close must be above 0: a ">" at the very start has nothing before it to enclose. For
    // example, in "Ann <a@b>" the "<" is at 4 and the ">" at 8, which gives mid(5, 3), "a@b".
    if (close > 0) {
        const qsizetype open = lineText.indexOf(u'<');
        // A ">" before the "<" names no bracketed address: the line stands.
        if (open < close)
            return trimBlanks(lineText.mid(open + 1, close - open - 1));
    }
    return trimBlanks(lineText);
}

QString GetMessageFromAddress(const QString &path, FileResult *resultOut)
{
    FileResult result;
    QFile file(path);
    QByteArray line;
    bool inLine = false;
    bool ended = false;
    if (openFile(file, result)) {
        static const QByteArray From = QByteArrayLiteral("from:");
        QByteArray window; // the bytes still to search, carried over chunk edges
        readChunks(file, result, [&](QByteArrayView chunk) {
            if (!inLine) {
                window.append(chunk);
                const qsizetype at = QByteArrayView(window).toByteArray().toLower().indexOf(From);
                if (at < 0) {
                    // Without a match only the last four bytes are kept: too few to hold "from:",
                    // but enough for one split across a chunk edge.
                    window = window.right(From.size() - 1);
                    return true;
                }
                inLine = true;
                // From here on, chunk is the bytes after "from:"; those bytes and every later
                // chunk go into the line until an LF.
                chunk = QByteArrayView(window).sliced(at + From.size());
            }
            const qsizetype lf = chunk.indexOf('\n');
            if (lf < 0) {
                line.append(chunk);
                return true;
            }
            line.append(chunk.first(lf));
            ended = true;
            return false;
        });
    }
    if (resultOut)
        *resultOut = result;
    if (!ended)
        return QString();
    // A CR LF ending leaves the CR at the end of the line; chopping it makes CR LF and LF lines
    // alike.
    if (line.endsWith('\r'))
        line.chop(1);
    return fromLineAddress(AnsiText::decodeExternal(line));
}

} // namespace FileAddresses
