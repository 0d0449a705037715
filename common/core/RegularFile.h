#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file whose path came from outside (a message file, an
// attachment) without trusting what the path names: only a regular file is
// read, so a device such as /dev/zero, a FIFO, a socket or a folder is
// refused before anything can block or stream, and never more than a limit.
namespace RegularFile {

enum class Outcome {
    Read,        // bytes holds the whole file
    NotReadable, // missing, not a regular file, or refused by the system
    TooLarge,    // more than maxBytes
};

Outcome read(const QString &path, qint64 maxBytes, QByteArray &bytes);

} // namespace RegularFile
