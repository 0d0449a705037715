#include "hbQDSupport/engine/qdmsgqueue.h"

#include "common/core/AppPaths.h"
#include "common/core/HbqdError.h"

namespace {

// Lines are collected and handed to the file in blocks of this size.
constexpr qsizetype BlockSize = 1 << 16;

HbqdError writeError(const QString &reason)
{
    return HbqdError(HbqdError::DeviceIOError, QStringLiteral("Device I/O error: ") + reason);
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

bool qdmsgqueue::writePending()
{
    const bool written = m_writer.write(m_pending) == m_pending.size();
    m_pending.resize(0); // keeps the block's memory for the next lines
    return written;
}

void qdmsgqueue::closeFiles()
{
    m_reader.close();
    if (m_writer.isOpen())
        writePending();
    m_writer.close();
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
    if (m_pending.size() >= BlockSize && !writePending())
        throw writeError(m_writer.errorString());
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
    const bool written = !m_writer.isOpen() || writePending();
    const QString reason = m_writer.errorString();
    closeFiles();
    if (!written)
        throw writeError(reason);
}
