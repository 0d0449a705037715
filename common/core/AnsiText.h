#pragma once

#include <QByteArray>
#include <QString>

// What the old platform called "the system's ANSI code page". We write UTF-8;
// files from outside are read as UTF-8 when their bytes are valid UTF-8 and
// as Windows-1252 otherwise.
namespace AnsiText {

QByteArray encode(QStringView text);             // UTF-8
QString decodeExternal(const QByteArray &bytes); // UTF-8 if valid, else Windows-1252
QString decodeWindows1252(const QByteArray &bytes);

} // namespace AnsiText
