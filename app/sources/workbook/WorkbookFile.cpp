#include "app/sources/workbook/WorkbookFile.h"

#include "app/sources/workbook/XlsWorkbook.h"
#include "app/sources/workbook/XlsxWorkbook.h"
#include "hbQDSupport/core/RegularFile.h"

#include <QFile>

namespace WorkbookFile {

Result readSheet(const QString &path, qint64 maxBytes, std::stop_token stop)
{
    Result result;
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        result.failure = Failure::NotReadable;
        return result;
    }
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("PK\x03\x04")) {
        XlsxWorkbook::readSheet(file, maxBytes, stop, result);
    } else if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        // A compound file: an .xls workbook, or a password-protected .xlsx
        // (its package encrypted inside), which holds no workbook stream.
        if (file.size() > maxBytes)
            result.failure = Failure::TooLarge;
        else
            XlsWorkbook::readSheet(file.read(file.size()), stop, result);
    } else {
        result.failure = Failure::NotWorkbook;
    }
    return result;
}

} // namespace WorkbookFile
