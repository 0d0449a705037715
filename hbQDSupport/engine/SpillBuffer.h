#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QTemporaryFile>
#include <initializer_list>
#include <memory>

// Bytes appended at the end and read back by position: held in memory up to
// a limit, then in a private temporary file of its own that goes with the
// object. A long run keeps what it made without holding it all in memory.
class SpillBuffer
{
public:
    explicit SpillBuffer(qsizetype memoryLimit = 4 << 20) : m_memoryLimit(memoryLimit) {}

    void clear();
    qint64 size() const { return m_fileSize + m_tail.size(); }
    // Appends the parts one after the other. Throws HbqdError when the
    // temporary file cannot be made or written.
    void append(std::initializer_list<QByteArrayView> parts);
    // `count` bytes from `position`, which one append wrote; the view lives
    // until the next read or append. Throws HbqdError when the file fails.
    QByteArrayView read(qint64 position, qsizetype count) const;

private:
    void writeTail();

    qsizetype m_memoryLimit;
    QByteArray m_tail;       // the bytes after the file's, all of them until it exists
    qint64 m_fileSize = 0;
    std::unique_ptr<QTemporaryFile> m_file;
    mutable QByteArray m_window; // bytes read from the file
    mutable qint64 m_windowStart = 0;
};
