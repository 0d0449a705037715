#include "hbQDSupport/engine/qdmsgqueue.h"

#include "common/core/AppPaths.h"
#include "common/core/HbqdError.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Lines are collected and handed to the file in blocks of this size.
constexpr qsizetype BlockSize = 1 << 16;

HbqdError writeError(int error)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (error == ENOSPC)
        return HbqdError(HbqdError::DeviceIOError, QStringLiteral("The disk is full (") + reason + QStringLiteral(")."));
    return HbqdError(HbqdError::DeviceIOError, QStringLiteral("Device I/O error: ") + reason);
}

// Hands every byte to the file; the system's error number when it takes
// fewer (a full disk takes part of a block and then refuses the rest), else 0.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        data += n;
        left -= n;
    }
    return 0;
}

} // namespace

qdmsgqueue::~qdmsgqueue()
{
    closeFiles();
}

void qdmsgqueue::setRootFolder(const QString &folder)
{
    m_rootFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

QString qdmsgqueue::resolvePath()
{
    if (!m_fileName.trimmed().isEmpty())
        return m_fileName;
    if (!m_rootFolder.trimmed().isEmpty())
        return m_rootFolder + defaultFileName();
    return AppPaths::dataFolder() + u'/' + defaultFileName();
}

int qdmsgqueue::writePending()
{
    const int error = writeAll(m_writer.handle(), m_pending);
    m_pending.resize(0); // keeps the block's memory for the next lines
    return error;
}

void qdmsgqueue::discardWriter(int error)
{
    m_writer.close();
    // A queue that lacks lines must never be sent: it goes.
    QFile::remove(m_writer.fileName());
    throw writeError(error);
}

void qdmsgqueue::closeWriter()
{
    if (!m_writer.isOpen())
        return;
    if (const int error = writePending())
        discardWriter(error);
    m_writer.close();
}

void qdmsgqueue::closeFiles()
{
    m_reader.close();
    try {
        closeWriter();
    } catch (const HbqdError &) {
        // dropped without closing: the incomplete queue is gone already
    }
}

bool qdmsgqueue::OpenQueueWrite()
{
    closeFiles();
    m_fileName = resolvePath();
    QFile::remove(m_fileName);
    m_writer.setFileName(m_fileName);
    m_pending.reserve(BlockSize + 1024);
    // The queue lists contacts' addresses: private to its owner.
    return m_writer.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                         QFile::ReadOwner | QFile::WriteOwner);
}

bool qdmsgqueue::OpenQueueRead()
{
    closeFiles();
    m_fileName = resolvePath();
    return m_reader.open(m_fileName);
}

void qdmsgqueue::WriteMessage(const qdCampaignMsg &cmsg)
{
    checkWritable();
    QueueLineFormat::appendLine(m_pending, cmsg);
    writeFullBlock();
}

void qdmsgqueue::writeLine(const QueueLineFormat::LineTemplate &line, QByteArrayView email, QByteArrayView account)
{
    checkWritable();
    line.append(m_pending, email, account);
    writeFullBlock();
}

void qdmsgqueue::checkWritable() const
{
    if (!m_writer.isOpen())
        throw HbqdError(HbqdError::BadFileNameOrNumber, QStringLiteral("Bad file name or number"));
}

void qdmsgqueue::writeFullBlock()
{
    if (m_pending.size() < BlockSize)
        return;
    if (const int error = writePending())
        discardWriter(error);
}

std::optional<qdCampaignMsg> qdmsgqueue::ReadMessage()
{
    return m_reader.next();
}

qint32 qdmsgqueue::Count()
{
    OpenQueueRead();
    qint32 count = 0;
    while (m_reader.next())
        ++count;
    m_reader.close();
    return count;
}

void qdmsgqueue::CloseQueue()
{
    m_reader.close();
    closeWriter();
}
