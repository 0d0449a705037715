#pragma once

#include "hbQDSupport/engine/QueueLineFormat.h"
#include "hbQDSupport/engine/qdCampaignMsg.h"

#include <QFile>
#include <QString>
#include <optional>

// The message queue file between processing and sending: where it lies,
// and writing, reading, counting and closing its lines. One file at a time.
class qdmsgqueue
{
public:
    qdmsgqueue() = default;
    // Lines still buffered are written out: WriteMessage has accepted them.
    // A queue they cannot complete is removed.
    ~qdmsgqueue();
    qdmsgqueue(const qdmsgqueue &) = delete;
    qdmsgqueue &operator=(const qdmsgqueue &) = delete;

    // Stored with a final "/" added when it has none.
    void setRootFolder(const QString &folder);
    void setMessageQueueFileName(const QString &name) { m_fileName = name; }
    // The name put; after an open, the path the open resolved.
    QString MessageQueueFileName() const { return m_fileName; }

    // Appends one line to the file open for writing. Throws HbqdError when
    // no file is open for writing or the write fails ("The disk is full
    // (...)." when it lacks room); a failed write removes the file, so no
    // queue missing lines is ever left to be sent.
    void WriteMessage(const qdCampaignMsg &cmsg);
    // The same for a line made from a template and the member's UTF-8 texts.
    void writeLine(const QueueLineFormat::LineTemplate &line, QByteArrayView email, QByteArrayView account);
    // The next message of the file open for reading; nothing at its end.
    std::optional<qdCampaignMsg> ReadMessage();
    // The number of messages in the queue file; 0 for a missing file.
    qint32 Count();
    // Lines of the file last opened for reading (or counted) that were not a
    // message and were skipped.
    qint32 SkippedLines() const { return m_reader.skippedLines(); }
    // How far reading has come in the file open for reading, and its size,
    // in bytes: a reader's progress.
    qint64 readPosition() const { return m_reader.position(); }
    qint64 readSize() const { return m_reader.size(); }

    bool OpenQueueRead();
    // Replaces the file by a new, empty one open for writing.
    bool OpenQueueWrite();
    // Throws HbqdError (and removes the file) when the last buffered lines
    // cannot be written.
    void CloseQueue();

    static QString defaultFileName() { return QStringLiteral("~mqueue.txt"); }

private:
    QString resolvePath();
    int writePending();
    void checkWritable() const;
    void writeFullBlock();
    [[noreturn]] void discardWriter(int error);
    void closeWriter();
    void closeFiles();

    QString m_fileName;
    QString m_rootFolder;
    QFile m_writer;
    QByteArray m_pending; // lines written but not yet handed to the file
    QueueLineReader m_reader;
};
