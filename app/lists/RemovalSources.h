#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DataArray;

// Where the removals tool's addresses come from besides typing, without the
// window: the comma-delimited file (every value one address), the XML file
// (the first EMAIL element of each child of the root, so a contact export
// loads unchanged), and the rules by which loaded and dropped addresses are
// appended to the address grid's array. Files are read only when they are
// regular files and no larger than MaxFileBytes; the comma file through the
// one comma tokenizer, the XML file whole.
namespace RemovalSources {

inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// Told the work done so far and the work in all.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The values of the file in order; none when it cannot be read.
std::optional<QStringList> commaFileAddresses(const QString &path, const Progress &progress = {});
// The trimmed text of each root child's first EMAIL element; none when the
// file cannot be read, is no XML, or a child is no element or has no EMAIL.
std::optional<QStringList> xmlFileAddresses(const QString &path, const Progress &progress = {});

// The last row of column 0 that is not blank (spaces only count as blank);
// 0 when every row is (rows are numbered from 1).
int lastUsedRow(const DataArray &array);
// Appends loaded addresses after the last used row; when they do not fit
// with 256 rows to spare, the array grows to that size.
void appendLoaded(DataArray &array, const QStringList &addresses);
// Appends dropped addresses after the last used row; when they do not fit,
// the array grows to hold them with 255 rows to spare.
void appendDropped(DataArray &array, const QStringList &addresses);

} // namespace RemovalSources
