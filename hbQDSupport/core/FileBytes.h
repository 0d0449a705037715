#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <cstring>

// Bytes gathered for a file and handed to it in large pieces. A writer asks
// for room for the most it can write, writes straight into it and says
// where it stopped: no call per piece of a value. What the file refuses
// shows in the device's own error state.
class FileBytes
{
public:
    explicit FileBytes(QIODevice &file) : m_file(file) { m_data.resize(BufferBytes); }
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    char *room(qsizetype n)
    {
        if (m_size + n > m_data.size()) {
            flush();
            if (n > m_data.size())
                m_data.resize(n);
        }
        return m_data.data() + m_size;
    }
    void written(const char *end) { m_size = end - m_data.constData(); }
    void append(QByteArrayView bytes) { written(put(room(bytes.size()), bytes)); }
    void flush()
    {
        m_file.write(m_data.constData(), m_size);
        m_size = 0;
    }

    // The bytes at out; where they end.
    static char *put(char *out, QByteArrayView bytes)
    {
        if (!bytes.isEmpty())
            std::memcpy(out, bytes.data(), size_t(bytes.size()));
        return out + bytes.size();
    }

private:
    static constexpr qsizetype BufferBytes = 256 * 1024;
    QIODevice &m_file;
    QByteArray m_data;
    qsizetype m_size = 0;
};
