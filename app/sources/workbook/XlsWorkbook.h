#pragma once

#include "app/sources/workbook/WorkbookFile.h"

class QFile;

// An .xls workbook (BIFF, Excel 97 to 2003) through FreeXL: the first sheet,
// since FreeXL does not report which sheet was active. `file` is the opened
// regular file; FreeXL reads it through its descriptor.
namespace XlsWorkbook {

void readSheet(QFile &file, WorkbookFile::Result &result);

} // namespace XlsWorkbook
