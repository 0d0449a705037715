#include "editor/TextFileWriter.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Large enough that a file of megabytes takes few writes to the system, small
// beside the text.
constexpr qsizetype BufferUnits = 128 * 1024;

} // namespace

TextFileWriter::TextFileWriter(const QString &path) : m_file(path), m_buffer(BufferUnits, Qt::Uninitialized)
{
    // A folder or a device of that name is refused before anything is made
    // beside it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        m_failure = QStringLiteral("%1 is not a file.").arg(path);
    else if (!m_file.open(QIODevice::WriteOnly))
        m_failure = m_file.errorString();
}

// The text gathers in the buffer, which goes to the file as UTF-8 whenever
// it fills. It is encoded as QString::toUtf8 encodes (a lone surrogate
// becomes "?"); a high surrogate that ends the buffer waits for what follows
// it, so the bytes are those of the whole text encoded at once, however it
// came in pieces.
void TextFileWriter::write(QStringView text)
{
    while (!text.isEmpty() && !m_failure) {
        if (m_used == BufferUnits)
            flush(Pending::Kept);
        const qsizetype take = std::min(text.size(), BufferUnits - m_used);
        std::copy_n(text.data(), take, m_buffer.data() + m_used);
        m_used += take;
        text = text.sliced(take);
    }
}

void TextFileWriter::writeWithCrLf(QStringView text)
{
    for (qsizetype from = 0;;) {
        const qsizetype lineEnd = text.indexOf(u'\n', from);
        const QStringView line = text.sliced(from, (lineEnd < 0 ? text.size() : lineEnd) - from);
        if (line.size() + 2 <= BufferUnits - m_used) {
            // A line and its break that fit go in at once.
            QChar *out = std::copy_n(line.data(), line.size(), m_buffer.data() + m_used);
            if (lineEnd >= 0) {
                *out++ = u'\r';
                *out++ = u'\n';
            }
            m_used = out - m_buffer.data();
        } else {
            write(line);
            if (lineEnd >= 0)
                write(u"\r\n");
        }
        if (lineEnd < 0)
            return;
        from = lineEnd + 1;
    }
}

void TextFileWriter::flush(Pending pending)
{
    qsizetype ready = m_used;
    if (pending == Pending::Kept && ready > 0 && m_buffer.at(ready - 1).isHighSurrogate())
        --ready;
    if (!m_failure && ready > 0) {
        const QByteArray bytes = QStringView(m_buffer).first(ready).toUtf8();
        if (m_file.write(bytes) != bytes.size())
            m_failure = m_file.errorString();
    }
    std::copy(m_buffer.constData() + ready, m_buffer.constData() + m_used, m_buffer.data());
    m_used -= ready;
}

std::optional<QString> TextFileWriter::commit()
{
    flush(Pending::Written);
    if (m_failure) {
        m_file.cancelWriting();
        return m_failure;
    }
    if (!m_file.commit())
        return m_file.errorString();
    return std::nullopt;
}
