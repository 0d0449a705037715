#include "app/sources/mailstore/MboxFolder.h"

#include "app/sources/mailstore/MimeMessage.h"
#include "common/core/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace MailStore {

namespace {

bool isBlankLine(const char *line, qsizetype length)
{
    return length == 0 || (length == 1 && line[0] == '\r');
}

} // namespace

MboxFolder::MboxFolder(const QString &file, const QString &relativePath, const QString &name)
    : MailFolder(FolderKind::Mail, QStringLiteral("mbox"), relativePath, name), m_file(file)
{
}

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
    m_listed = true;
    QFile file(m_file);
    if (!RegularFile::openForReading(file))
        return;

    // One pass over the lines, a block at a time; a line cut by the block's
    // end is carried into the next.
    constexpr qint64 BlockSize = 1024 * 1024;
    QByteArray carried;
    qint64 carriedAt = 0; // the file offset of carried's first byte
    bool previousBlank = true;
    bool inHeaders = false;
    Span current;
    bool haveMessage = false;

    qint64 previousStart = 0; // where the line before this one began
    auto onLine = [&](const char *line, qsizetype length, qint64 offset, qint64 next) {
        const bool blank = isBlankLine(line, length);
        if (previousBlank && length >= 5 && std::memcmp(line, "From ", 5) == 0) {
            if (haveMessage) {
                // The blank line before "From " separates; it is no part of the message.
                current.end = std::max(current.start, previousStart);
                if (inHeaders)
                    current.headerEnd = offset;
                m_spans.push_back(current);
            }
            current = Span{next, next, next};
            haveMessage = true;
            inHeaders = true;
        } else if (inHeaders && blank) {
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
        QByteArray data = carried + block;
        const qint64 dataAt = carriedAt;
        qsizetype pos = 0;
        for (;;) {
            const char *start = data.constData() + pos;
            const void *newline = std::memchr(start, '\n', size_t(data.size() - pos));
            if (!newline)
                break;
            const qsizetype length = static_cast<const char *>(newline) - start;
            onLine(start, length, dataAt + pos, dataAt + pos + length + 1);
            pos += length + 1;
        }
        carried = data.mid(pos);
        carriedAt = dataAt + pos;
        // A line longer than a block is no "From " line and no blank one:
        // what is carried stays bounded.
        if (carried.size() > BlockSize) {
            previousBlank = false;
            carriedAt += carried.size();
            carried.clear();
        }
    }
    if (!carried.isEmpty())
        onLine(carried.constData(), carried.size(), carriedAt, carriedAt + carried.size());
    if (haveMessage) {
        current.end = carriedAt + carried.size();
        if (previousBlank && previousStart >= current.headerEnd)
            current.end = previousStart;
        if (inHeaders)
            current.headerEnd = current.end;
        m_spans.push_back(current);
    }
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

std::optional<QByteArray> MboxFolder::readSpan(qint64 from, qint64 to)
{
    QFile file(m_file);
    if (!RegularFile::openForReading(file) || !file.seek(from))
        return std::nullopt;
    QByteArray bytes = file.read(to - from);
    if (bytes.size() != to - from)
        return std::nullopt; // the folder changed under the listing
    return bytes;
}

std::optional<MailHeaders> MboxFolder::readItem(int index)
{
    list();
    if (index < 0 || index >= qsizetype(m_spans.size()))
        return std::nullopt;
    const Span &span = m_spans[size_t(index)];
    const std::optional<QByteArray> block =
        readSpan(span.start, std::min(span.headerEnd, span.start + MaxHeaderBytes));
    MimeMessage::Headers read;
    if (!block || !MimeMessage::readHeaders(*block, read))
        return std::nullopt;
    m_keys[index] = read.identity;
    read.fields.EntryID = itemId(read.identity);
    if (!read.fields.ReceivedTime.isValid())
        read.fields.ReceivedTime = read.fields.SentOn;
    return read.fields;
}

std::optional<MailHeaders> MboxFolder::headers(int index)
{
    return readItem(index);
}

std::optional<QByteArray> MboxFolder::message(int index, qint64 maxBytes)
{
    list();
    if (index < 0 || index >= qsizetype(m_spans.size()))
        return std::nullopt;
    const Span &span = m_spans[size_t(index)];
    if (span.end - span.start > maxBytes)
        return std::nullopt;
    std::optional<QByteArray> bytes = readSpan(span.start, span.end);
    // mboxrd and mboxo writers quote body lines that begin with "From ".
    if (bytes)
        bytes->replace("\n>From ", "\nFrom ");
    return bytes;
}

int MboxFolder::indexOfItem(const QString &itemKey)
{
    list();
    if (!m_indexed) {
        m_indexed = true;
        for (int i = 0; i < int(m_spans.size()); ++i) {
            if (m_keys.at(i).isEmpty())
                readItem(i);
            if (!m_keys.at(i).isEmpty() && !m_index.contains(m_keys.at(i)))
                m_index.insert(m_keys.at(i), i);
        }
    }
    return m_index.value(itemKey, -1);
}

} // namespace MailStore
