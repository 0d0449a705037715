/*
 * Splits an mbox file into spans of byte offsets in one streaming pass, then reads headers or
 * whole messages from those offsets only when asked. list() fills m_spans and sizes m_keys to
 * match. headers() and message() read through readFrom(), and confirmAt() checks that the "From "
 * line's hash and, once learned, the item's identity still match the listing. When they do not,
 * listAgain() drops the listing and indexOfItem() finds the item again by key. Keys are learned
 * lazily: a span gets its key the first time its headers are read.
 */
#include "app/sources/mailstore/MboxFolder.h"

#include "app/sources/mailstore/MimeMessage.h"
#include "hbQDSupport/core/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace MailStore {

namespace {

// The line arrives without its '\n', so a lone '\r' is the blank line of a CRLF file.
bool isBlankLine(const char *line, qsizetype length)
{
    return length == 0 || (length == 1 && line[0] == '\r');
}

// The fixed seed lets a hash taken while listing be compared with one taken at a later read; both
// callers hash the line without its '\n' but with any '\r'.
size_t separatorHash(QByteArrayView line)
{
    return qHash(line, 0);
}

} // namespace

MboxFolder::MboxFolder(const QString &file, const QString &relativePath, const QString &name)
    : MailFolder(FolderKind::Mail, QStringLiteral("mbox"), relativePath, name), m_file(file)
{
}

// An empty file is accepted, so a folder with no mail yet still opens as an mbox; a file that
// cannot be opened is not one.
bool MboxFolder::isMbox(const QString &file)
{
    QFile f(file);
    if (!RegularFile::openForReading(f))
        return false;
    const QByteArray start = f.read(5);
    return start.isEmpty() || start == "From ";
}

void MboxFolder::list()
{
    if (m_listed)
        return;
    // Set before the open, so a file that fails to open lists as empty until refresh() clears the
    // flag.
    m_listed = true;
    QFile file(m_file);
    if (!RegularFile::openForReading(file))
        return;

    // One pass over the lines, a block at a time; a line cut by the block's
    // end is carried into the next.
    constexpr qint64 BlockSize = 1024 * 1024;
    QByteArray carried;
    qint64 carriedAt = 0; // the file offset of carried's first byte
    // Starts true so that a "From " line on the very first line opens a message.
    bool previousBlank = true;
    bool inHeaders = false;
    Span current;
    bool haveMessage = false;

    qint64 previousStart = 0; // where the line before this one began
    // offset is where the line begins in the file and next is where the following line begins; a
    // "From " line separates messages only when it follows a blank line or starts the file.
    auto onLine = [&](const char *line, qsizetype length, qint64 offset, qint64 next) {
        const bool blank = isBlankLine(line, length);
        if (previousBlank && length >= 5 && std::memcmp(line, "From ", 5) == 0) {
            if (haveMessage) {
                // The blank line before "From " separates; it is no part of the message.
                current.end = std::max(current.start, previousStart);
                current.next = offset;
                if (inHeaders)
                    current.headerEnd = offset;
                m_spans.push_back(current);
            }
            // Every offset after the separator starts at the end of the "From " line until later
            // lines move headerEnd, end and next.
            current = Span{offset, next, next, next, next, separatorHash(QByteArrayView(line, length))};
            haveMessage = true;
            inHeaders = true;
        } else if (inHeaders && blank) {
            // headerEnd lies after the blank line, so the header block that is read includes the
            // blank line that ends it.
            current.headerEnd = next;
            inHeaders = false;
        }
        previousBlank = blank;
        previousStart = offset;
    };

    for (;;) {
        const QByteArray block = file.read(BlockSize);
        if (block.isEmpty())
            break;
        // dataAt is the file offset of data[0], which keeps every offset passed to onLine a true
        // file offset across blocks.
        QByteArray data = carried + block;
        const qint64 dataAt = carriedAt;
        qsizetype pos = 0;
        for (;;) {
            const char *start = data.constData() + pos;
            const void *newline = std::memchr(start, '\n', size_t(data.size() - pos));
            if (!newline)
                break;
            const qsizetype length = static_cast<const char *>(newline) - start;
            // For example, "From a\n" found at pos 0 with dataAt 100 gives offset 100 and next
            // 107.
            onLine(start, length, dataAt + pos, dataAt + pos + length + 1);
            pos += length + 1;
        }
        carried = data.mid(pos);
        carriedAt = dataAt + pos;
        // A line longer than a block is no "From " line and no blank one:
        // what is carried stays bounded.
        if (carried.size() > BlockSize) {
            // The dropped bytes still count toward carriedAt so later offsets stay right. Clearing
            // previousBlank keeps the rest of the long line from being taken as a separator.
            previousBlank = false;
            carriedAt += carried.size();
            carried.clear();
        }
    }
    if (!carried.isEmpty())
        onLine(carried.constData(), carried.size(), carriedAt, carriedAt + carried.size());
    if (haveMessage) {
        current.end = carriedAt + carried.size();
        current.next = current.end;
        // A trailing blank line after the headers is left out of the last message, as the blank
        // line before each "From " line is for the others.
        if (previousBlank && previousStart >= current.headerEnd)
            current.end = previousStart;
        if (inHeaders)
            current.headerEnd = current.end;
        m_spans.push_back(current);
    }
    // Every key starts empty and is filled by confirmAt() on the first successful read of that
    // position.
    m_keys.resize(qsizetype(m_spans.size()));
}

void MboxFolder::refresh()
{
    m_listed = false;
    m_indexed = false;
    m_spans.clear();
    m_keys.clear();
    m_index.clear();
}

int MboxFolder::count()
{
    list();
    return int(m_spans.size());
}

std::optional<QByteArray> MboxFolder::readFrom(const Span &span, qint64 to) const
{
    // The file is opened afresh on each read. A failed seek, or a read shorter than asked because
    // the file shrank, gives nothing, which callers treat as Changed.
    QFile file(m_file);
    if (!RegularFile::openForReading(file) || !file.seek(span.separator))
        return std::nullopt;
    QByteArray bytes = file.read(to - span.separator);
    if (bytes.size() != to - span.separator)
        return std::nullopt;
    return bytes;
}

MboxFolder::Outcome MboxFolder::confirmAt(int index, const QByteArray &bytes, MimeMessage::Headers &read)
{
    const Span &span = m_spans[size_t(index)];
    // separatorSize includes the "From " line's '\n', which is chopped below so the hash covers
    // the same bytes onLine hashed. The header block is capped at MaxHeaderBytes.
    const qsizetype separatorSize = qsizetype(span.start - span.separator);
    const qsizetype headerSize = qsizetype(std::min(span.headerEnd, span.start + MaxHeaderBytes) - span.start);
    QByteArrayView separator = QByteArrayView(bytes).first(separatorSize);
    if (separator.endsWith('\n'))
        separator.chop(1);
    if (separatorHash(separator) != span.separatorHash)
        return Outcome::Changed;
    if (!MimeMessage::readHeaders(bytes.mid(separatorSize, headerSize), read))
        return Outcome::Unreadable;
    QString &key = m_keys[index];
    // The first confirmed read records the identity; a later read that finds another identity at
    // this position reports Changed.
    if (!key.isEmpty() && key != read.identity)
        return Outcome::Changed;
    key = read.identity;
    return Outcome::Read;
}

MboxFolder::Outcome MboxFolder::readHeadersAt(int index, MailHeaders &fields)
{
    const Span span = m_spans[size_t(index)];
    const std::optional<QByteArray> bytes = readFrom(span, std::min(span.headerEnd, span.start + MaxHeaderBytes));
    if (!bytes)
        return Outcome::Changed;
    MimeMessage::Headers read;
    if (const Outcome checked = confirmAt(index, *bytes, read); checked != Outcome::Read)
        return checked;
    fields = read.fields;
    fields.EntryID = itemId(read.identity);
    // EntryID comes from the identity, so it survives compaction. With no Received date, the Date
    // header stands in.
    if (!fields.ReceivedTime.isValid())
        fields.ReceivedTime = fields.SentOn;
    return Outcome::Read;
}

MboxFolder::Outcome MboxFolder::readMessageAt(int index, qint64 maxBytes, QByteArray &bytes)
{
    const Span span = m_spans[size_t(index)];
    // An oversized message is reported Unreadable only after its headers confirm the place; a
    // Changed result goes back to the caller, which lists again.
    if (span.end - span.start > maxBytes) {
        // Too large if it is still the message listed; else listed again.
        MailHeaders unused;
        const Outcome checked = readHeadersAt(index, unused);
        return checked == Outcome::Read ? Outcome::Unreadable : checked;
    }
    // The message ends where it ended: the blank line, then the next
    // message's "From " line where it was listed (the last may have had
    // mail appended after it).
    const bool last = size_t(index) + 1 == m_spans.size();
    const std::optional<QByteArray> read = readFrom(span, span.next + (last ? 0 : 5));
    if (!read)
        return Outcome::Changed;
    MimeMessage::Headers unused;
    if (const Outcome checked = confirmAt(index, *read, unused); checked != Outcome::Read)
        return checked;
    // The bytes between end and next must be line ends only. Anything else means the message grew
    // or moved.
    const QByteArrayView gap = QByteArrayView(*read).sliced(span.end - span.separator, span.next - span.end);
    if (std::any_of(gap.cbegin(), gap.cend(), [](char c) { return c != '\n' && c != '\r'; }))
        return Outcome::Changed;
    if (!last && !read->endsWith("From "))
        return Outcome::Changed;
    bytes = read->mid(span.start - span.separator, span.end - span.start);
    // mboxrd and mboxo writers quote body lines that begin with "From ".
    bytes.replace("\n>From ", "\nFrom ");
    return Outcome::Read;
}

// An empty key means the item's identity was never read, so it cannot be found again. The key is
// taken by value because refresh() clears m_keys, where it came from.
int MboxFolder::listAgain(QString itemKey)
{
    refresh();
    return itemKey.isEmpty() ? -1 : indexOfItem(itemKey);
}

std::optional<MailHeaders> MboxFolder::headers(int index)
{
    list();
    if (index < 0 || index >= qsizetype(m_spans.size()))
        return std::nullopt;
    MailHeaders fields;
    Outcome outcome = readHeadersAt(index, fields);
    if (outcome == Outcome::Changed) {
        // The key is read from the old listing before listAgain() clears it.
        const int again = listAgain(m_keys.at(index));
        outcome = again < 0 ? Outcome::Changed : readHeadersAt(again, fields);
    }
    return outcome == Outcome::Read ? std::optional<MailHeaders>(fields) : std::nullopt;
}

std::optional<QByteArray> MboxFolder::message(int index, qint64 maxBytes)
{
    list();
    if (index < 0 || index >= qsizetype(m_spans.size()))
        return std::nullopt;
    QByteArray bytes;
    Outcome outcome = readMessageAt(index, maxBytes, bytes);
    if (outcome == Outcome::Changed) {
        const int again = listAgain(m_keys.at(index));
        outcome = again < 0 ? Outcome::Changed : readMessageAt(again, maxBytes, bytes);
    }
    return outcome == Outcome::Read ? std::optional<QByteArray>(bytes) : std::nullopt;
}

// The index is built once per listing and reads the headers of every position whose key is still
// unknown. With duplicate keys the first position wins, and positions whose headers fail to read
// are left out.
int MboxFolder::indexOfItem(const QString &itemKey)
{
    list();
    if (!m_indexed) {
        m_indexed = true;
        for (int i = 0; i < int(m_spans.size()); ++i) {
            if (m_keys.at(i).isEmpty()) {
                MailHeaders unused;
                readHeadersAt(i, unused);
            }
            if (!m_keys.at(i).isEmpty() && !m_index.contains(m_keys.at(i)))
                m_index.insert(m_keys.at(i), i);
        }
    }
    return m_index.value(itemKey, -1);
}

} // namespace MailStore
