#pragma once

#include "app/sources/workbook/WorkbookSheet.h"

#include <QString>
#include <stop_token>

// A workbook file read through the library of its format: .xls (Excel 97 to
// 2003) through FreeXL, .xlsx (Excel 2007 and later) through QuaZip. The
// format is told by the file's first bytes, not its name. Each reads the
// sheet the import uses into a WorkbookSheet: the active sheet of an .xlsx;
// the first sheet of an .xls, whose active sheet FreeXL does not report.
namespace WorkbookFile {

enum class Failure {
    None,
    NotReadable, // missing, not a regular file, or refused by the system
    NotWorkbook, // neither format, or damaged
    Protected,   // encrypted with a password, which neither reader opens
    TooLarge,    // the file, or an .xlsx part unpacked, beyond the limit
    Cancelled,   // the caller asked the read to stop
};

struct Result
{
    Failure failure = Failure::None;
    WorkbookSheet sheet;
};

// Reads the sheet the import uses. A part of an .xlsx (or an .xls file) beyond
// maxBytes is refused rather than unpacked. A stop asked through `stop` is
// seen between records and rows, and ends the read as Cancelled.
Result readSheet(const QString &path, qint64 maxBytes, std::stop_token stop = {});

} // namespace WorkbookFile
