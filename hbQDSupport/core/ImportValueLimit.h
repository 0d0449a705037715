#pragma once

#include <QString>

// The bound on one value an import reads from a file (a value of a comma
// file, a memo of an Access table), from the setting
// "ImportValueSizeLimitKB": far above any real contact field, so that only a
// broken or hostile file (an unclosed quote that runs to the end, a memo of
// megabytes) reaches it. A read that meets a longer value stops there and
// says where.
namespace ImportValueLimit {

// The setting's default, 1024 KB.
qint64 defaultBytes();
// The setting; a blank, unreadable or non-positive value means the default.
qint64 bytes();
// `where` followed by " Holds A Value Longer Than The Limit Of 1024 KB Set By
// ImportValueSizeLimitKB.", with the limit given in bytes.
QString holdsTooLongText(const QString &where, qint64 limitBytes);
// The same for line `line` of the file: "Line 3 Of <file> Holds A Value ...".
QString lineHoldsTooLongText(qint64 line, const QString &file, qint64 limitBytes);

} // namespace ImportValueLimit
