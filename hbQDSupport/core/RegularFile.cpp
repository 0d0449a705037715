#include "hbQDSupport/core/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Non-blocking, so a FIFO with no writer cannot hold the open; the type is
// then checked on what was opened, not on the path a moment earlier.
int openRegular(const QString &path, struct stat &info)
{
    if (path.isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads into bytes from offset `from` until it is full or the file ends;
// the bytes held after the read, or -1 on a read error.
qint64 readUpTo(int fd, QByteArray &bytes, qint64 from)
{
    qint64 total = from;
    while (total < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

} // namespace

namespace RegularFile {

bool openForReading(QFile &file)
{
    struct stat info {};
    const int fd = openRegular(file.fileName(), info);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

Outcome read(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    struct stat info {};
    const Descriptor fd(openRegular(path, info));
    if (fd.get() < 0)
        return Outcome::NotReadable;
    if (info.st_size > maxBytes)
        return Outcome::TooLarge;
    // The file may grow while it is read: one byte past the limit tells.
    bytes.resize(qsizetype(info.st_size) + 1);
    qint64 total = 0;
    for (;;) {
        const qint64 before = total;
        total = readUpTo(fd.get(), bytes, total);
        if (total < 0) {
            bytes.clear();
            return Outcome::NotReadable;
        }
        if (total < bytes.size() || total == before || total > maxBytes)
            break; // the end of the file, or past the limit
        bytes.resize(qsizetype(qMin<qint64>(maxBytes + 1, total * 2 + 4096)));
    }
    if (total > maxBytes) {
        bytes.clear();
        return Outcome::TooLarge;
    }
    bytes.resize(qsizetype(total));
    return Outcome::Read;
}

Outcome readStart(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    struct stat info {};
    const Descriptor fd(openRegular(path, info));
    if (fd.get() < 0)
        return Outcome::NotReadable;
    bytes.resize(qsizetype(qMin<qint64>(maxBytes, info.st_size)));
    const qint64 total = readUpTo(fd.get(), bytes, 0);
    if (total < 0) {
        bytes.clear();
        return Outcome::NotReadable;
    }
    bytes.resize(qsizetype(total));
    return Outcome::Read;
}

} // namespace RegularFile
