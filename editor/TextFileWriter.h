#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Writes a whole text file as the programs write text (UTF-8, line breaks as
// given) without ever leaving it half written: the text goes to a new file
// beside the target, which replaces the old one only once it is complete on
// disk. A failure leaves the old file as it was.
//
// The text is encoded a piece at a time through one small buffer, so a text
// of megabytes is never held a second time as bytes.
namespace TextFileWriter {

// Nothing on success; otherwise why the file could not be written.
std::optional<QString> write(const QString &path, QStringView text);

// `head` as it stands, then `body` with each line break ("\n") written as
// CR LF: a message file from its header's text and its box's body.
std::optional<QString> writeWithCrLf(const QString &path, QStringView head, QStringView body);

} // namespace TextFileWriter
