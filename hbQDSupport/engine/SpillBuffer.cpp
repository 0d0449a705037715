#include "hbQDSupport/engine/SpillBuffer.h"

#include "hbQDSupport/core/HbqdError.h"

#include <QDir>

namespace {

// Writes to the file go in blocks of this size, and reads fetch at least it.
constexpr qsizetype BlockSize = 1 << 16;

HbqdError fileError(const QFile &file)
{
    return HbqdError(HbqdError::DeviceIOError, QStringLiteral("Device I/O error: ") + file.errorString());
}

} // namespace

void SpillBuffer::clear()
{
    m_tail.clear();
    m_fileSize = 0;
    m_file.reset();
    m_window.clear();
    m_windowStart = 0;
}

void SpillBuffer::append(std::initializer_list<QByteArrayView> parts)
{
    for (QByteArrayView part : parts)
        m_tail.append(part);
    if (m_file ? m_tail.size() >= BlockSize : m_tail.size() > m_memoryLimit)
        writeTail();
}

void SpillBuffer::writeTail()
{
    if (!m_file) {
        // QTemporaryFile makes the file readable by its owner only.
        m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/hbqd-run-XXXXXX"));
        if (!m_file->open())
            throw fileError(*m_file);
    }
    // Written from the bytes, so the file keeps no share of the block, and
    // the block's memory serves the next bytes.
    if (!m_file->seek(m_fileSize) || m_file->write(m_tail.constData(), m_tail.size()) != m_tail.size())
        throw fileError(*m_file);
    m_fileSize += m_tail.size();
    m_tail.resize(0);
}

QByteArrayView SpillBuffer::read(qint64 position, qsizetype count) const
{
    if (position >= m_fileSize)
        return QByteArrayView(m_tail).sliced(position - m_fileSize, count);
    if (position < m_windowStart || position + count > m_windowStart + m_window.size()) {
        m_window.resize(qMax(count, BlockSize));
        if (!m_file->seek(position))
            throw fileError(*m_file);
        const qint64 got = m_file->read(m_window.data(), m_window.size());
        if (got < count)
            throw fileError(*m_file);
        m_window.resize(got);
        m_windowStart = position;
    }
    return QByteArrayView(m_window).sliced(position - m_windowStart, count);
}
