#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The streams of a compound file, the container of .xls workbooks (and of
// password-protected .xlsx packages), read through libgsf: it follows the
// sector chains and the mini stream that small streams live in, and
// refuses chains that loop or leave the file.
namespace CompoundFile {

// The first of `names` that the compound file `file` holds, whole. Nothing
// when the file is no compound file, holds none of them, or is damaged (a
// stream that claims more than the file holds is damaged).
std::optional<QByteArray> readStream(const QByteArray &file, const QStringList &names);

} // namespace CompoundFile
