#pragma once

#include "app/import/FieldMapping.h"
#include "hbQDSupport/core/AnsiText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What the tab and comma readers of the mapping wizards share: the scan of
// a file's first line into source fields ("FIELD n" with the first line's
// value as its sample), which reads a bounded window at the file's start.
// The first line must end (CR LF or LF) within the window; it may hold any
// number of fields. The window holds far more than any first line of names
// a program writes, and keeps a file without line ends from being read
// whole just to be refused.
namespace DelimitedFile {

constexpr qint64 ScanWindowBytes = 1024 * 1024;

enum class ScanOutcome {
    Read,        // fields holds the first line's fields
    NotReadable, // missing, not a regular file, or reading failed
    NoLineEnd,   // the first line does not end within the window
};

struct Scan
{
    ScanOutcome outcome = ScanOutcome::NotReadable;
    QList<SourceField> fields;
};

// The first bytes of a file's text (after a byte-order mark), at most
// window of them, with the encoding decided from the whole file.
struct Head
{
    QByteArray bytes;
    AnsiText::Encoding encoding = AnsiText::Encoding::Utf8;
};
std::optional<Head> readHead(const QString &path, qint64 window);

// The fields of a first line, named "FIELD 1", "FIELD 2", ... in order.
QList<SourceField> namedFields(const QStringList &samples);

} // namespace DelimitedFile
