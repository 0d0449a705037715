#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reads a file whose path came from outside (a message file, an attachment,
// a queue file) without trusting what the path names: only a regular file is
// read, so a device such as /dev/zero, a FIFO, a socket or a folder is
// refused before anything can block or stream.
namespace RegularFile {

enum class Outcome {
    Read,        // bytes holds the whole file
    NotReadable, // missing, not a regular file, or refused by the system
    TooLarge,    // more than maxBytes
};

// The whole file, never more than maxBytes.
Outcome read(const QString &path, qint64 maxBytes, QByteArray &bytes);

// The first maxBytes of the file (all of it when it is shorter): what a
// reader of headers needs of a file that may be large.
Outcome readStart(const QString &path, qint64 maxBytes, QByteArray &bytes);

// Opens file (its name set) for reading when it names a regular file; false
// for anything else, without blocking on a FIFO. The caller bounds its reads.
bool openForReading(QFile &file);

} // namespace RegularFile
