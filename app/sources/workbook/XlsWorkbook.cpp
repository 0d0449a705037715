#include "app/sources/workbook/XlsWorkbook.h"

#include "common/core/DateValues.h"

#include <QFile>
#include <freexl.h>

namespace XlsWorkbook {

namespace {

using WorkbookCells::CellValue;

// Closes the workbook on every way out.
class Handle
{
public:
    ~Handle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

CellValue valueOf(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return CellValue::ofNumber(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return CellValue::ofNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return CellValue::ofText(QString::fromUtf8(cell.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
        return CellValue::ofDateTime(DateValues::fromStoredText(QString::fromUtf8(cell.value.text_value)));
    case FREEXL_CELL_TIME: {
        const QTime time = QTime::fromString(QString::fromUtf8(cell.value.text_value), QStringLiteral("HH:mm:ss"));
        return CellValue::ofDateTime(QDateTime(DateValues::zeroDate().date(), time));
    }
    default:
        return CellValue();
    }
}

} // namespace

void readSheet(QFile &file, WorkbookFile::Result &result)
{
    // The descriptor names the very file that was checked to be regular.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(file.handle());
    Handle workbook;
    if (freexl_open(path.constData(), workbook.out()) != FREEXL_OK) {
        result.failure = WorkbookFile::Failure::NotWorkbook;
        return;
    }
    unsigned int password = 0;
    if (freexl_get_info(workbook.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
        && password == FREEXL_BIFF_OBFUSCATED) {
        result.failure = WorkbookFile::Failure::Protected;
        return;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(workbook.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(workbook.get(), 0) != FREEXL_OK) {
        result.failure = WorkbookFile::Failure::NotWorkbook;
        return;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(workbook.get(), &rows, &columns) != FREEXL_OK) {
        result.failure = WorkbookFile::Failure::NotWorkbook;
        return;
    }
    WorkbookSheet::Builder sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(workbook.get(), r, c, &cell) != FREEXL_OK) {
                result.failure = WorkbookFile::Failure::NotWorkbook;
                return;
            }
            if (cell.type != FREEXL_CELL_NULL)
                sheet.setText(int(r) + 1, int(c) + 1, WorkbookCells::cellText(valueOf(cell)));
        }
    }
    result.sheet = sheet.finish();
}

} // namespace XlsWorkbook
