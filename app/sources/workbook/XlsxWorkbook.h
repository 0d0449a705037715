#pragma once

#include "app/sources/workbook/WorkbookFile.h"

#include <stop_token>

class QIODevice;

// An .xlsx workbook (Office Open XML) through QuaZip, its parts read with
// QXmlStreamReader: the package's relationships lead to the workbook, the
// workbook names the active sheet and the date system, the styles tell which
// numbers are dates, and the shared strings hold most texts.
namespace XlsxWorkbook {

// `zipFile` is the opened file; every part is unpacked only up to maxBytes.
// A stop is seen between chunks, strings and rows.
void readSheet(QIODevice &zipFile, qint64 maxBytes, std::stop_token stop, WorkbookFile::Result &result);

} // namespace XlsxWorkbook
