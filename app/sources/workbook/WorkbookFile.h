#pragma once

#include "app/sources/workbook/WorkbookSheet.h"

#include <QString>
#include <memory>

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
    Protected,   // encrypted with a password, which neither library opens
    TooLarge,    // the file, or an .xlsx part unpacked, beyond the limit
};

struct Result
{
    Failure failure = Failure::None;
    WorkbookSheet sheet;
};

// Reads the sheet the import uses. A part of an .xlsx (or an .xls file)
// beyond maxBytes is refused rather than unpacked.
Result readSheet(const QString &path, qint64 maxBytes);

} // namespace WorkbookFile
