#pragma once

#include <QString>
#include <optional>

// Writes a whole text file as the programs write text (UTF-8, line breaks as
// given) without ever leaving it half written: the text goes to a new file
// beside the target, which replaces the old one only once it is complete on
// disk. A failure leaves the old file as it was.
namespace TextFileWriter {

// Nothing on success; otherwise why the file could not be written.
std::optional<QString> write(const QString &path, const QString &text);

} // namespace TextFileWriter
