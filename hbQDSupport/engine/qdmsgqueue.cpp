#include "qdmsgqueue.h"

#include "AppPaths.h"
#include "HbqdError.h"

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

void qdmsgqueue::closeFiles()
{
    m_reader.close();
    m_writer.close();
}

bool qdmsgqueue::OpenQueueWrite()
{
    closeFiles();
    m_fileName = resolvePath();
    QFile::remove(m_fileName);
    m_writer.setFileName(m_fileName);
    // The queue lists contacts' addresses: private to its owner.
    return m_writer.open(QIODevice::WriteOnly | QIODevice::Truncate,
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
    if (!m_writer.isOpen())
        throw HbqdError(HbqdError::BadFileNameOrNumber, QStringLiteral("Bad file name or number"));
    const QByteArray line = QueueLineFormat::format(cmsg);
    if (m_writer.write(line) != line.size())
        throw HbqdError(HbqdError::DeviceIOError,
                        QStringLiteral("Device I/O error: ") + m_writer.errorString());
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
    const bool flushed = !m_writer.isOpen() || m_writer.flush();
    const QString reason = m_writer.errorString();
    closeFiles();
    if (!flushed)
        throw HbqdError(HbqdError::DeviceIOError, QStringLiteral("Device I/O error: ") + reason);
}
