#pragma once

#include "app/sources/workbook/WorkbookFile.h"

class QIODevice;

// An .xlsx workbook (Office Open XML) through QuaZip, its parts read with
// QXmlStreamReader: the package's relationships lead to the workbook, the
// workbook names the active sheet and the date system, the styles tell which
// numbers are dates, and the shared strings hold most texts.
namespace XlsxWorkbook {

// `zipFile` is the opened file; every part is unpacked only up to maxBytes.
void readSheet(QIODevice &zipFile, qint64 maxBytes, WorkbookFile::Result &result);

// Whether a number format shows a date or a time: a built-in date format
// number, or a format code with a day, month, year, hour or second part
// outside quoted text, escapes and bracketed colours or conditions.
bool isDateFormat(int numFmtId, const QString &formatCode);

} // namespace XlsxWorkbook
