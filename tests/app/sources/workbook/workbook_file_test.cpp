#include "app/sources/workbook/WorkbookFile.h"
#include "common/core/DateValues.h"
#include "tests/support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using WorkbookFile::Failure;

namespace {

constexpr qint64 Limit = 100 * 1024 * 1024;

QString fixture(const char *name)
{
    return QStringLiteral(HBQD_SOURCE_DIR "/tests/app/sources/workbook/files/") + QLatin1String(name);
}

// The data block's rows, each cell's text.
QList<QStringList> blockRows(const WorkbookSheet &sheet)
{
    const WorkbookCells::CellRange block = sheet.dataBlock();
    QList<QStringList> rows;
    for (int r = block.firstRow; r <= block.lastRow; ++r) {
        QStringList row;
        for (int c = block.firstColumn; c <= block.lastColumn; ++c)
            row << sheet.text(r, c);
        rows << row;
    }
    return rows;
}

class WorkbookFileTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(WorkbookFileTest, TheSameRowsSavedAsXlsAndXlsxReadTheSame)
{
    const WorkbookFile::Result xls = WorkbookFile::readSheet(fixture("contacts.xls"), Limit);
    const WorkbookFile::Result xlsx = WorkbookFile::readSheet(fixture("contacts.xlsx"), Limit);
    ASSERT_EQ(xls.failure, Failure::None);
    ASSERT_EQ(xlsx.failure, Failure::None);
    const QString date = DateValues::shortDateText(QDate(2024, 3, 5));
    const QList<QStringList> expected{
        {"Email", "Name", "", "City"},
        {"ann@example.com", "Ann Lee", "5551234567", "Springfield"},
        {"bob@example.com", "Bob Ray", date, "Shelbyville"},
        {"carl@example.com", "Carl", "3.25", "Ogdenville"},
        {"", "Dee", "0042", "North Haverbrook"},
    };
    EXPECT_EQ(blockRows(xlsx.sheet), expected);
    EXPECT_EQ(blockRows(xls.sheet), expected);
    // The cell standing apart is read but lies outside the block.
    EXPECT_EQ(xlsx.sheet.text(9, 7), QStringLiteral("apart"));
    EXPECT_EQ(xls.sheet.text(9, 7), QStringLiteral("apart"));
}

TEST_F(WorkbookFileTest, AnXlsxReadsItsActiveSheetAndEveryKindOfCell)
{
    const WorkbookFile::Result kinds = WorkbookFile::readSheet(fixture("kinds.xlsx"), Limit);
    ASSERT_EQ(kinds.failure, Failure::None);
    const QDate day(2024, 3, 5);
    const std::pair<const char *, QString> expected[] = {
        {"text", "plain"},
        {"whole", "5551234567"},
        {"large", "100000000000000000000"},
        {"fraction", "3.25"},
        {"true", "TRUE"},
        {"false", "FALSE"},
        {"date", DateValues::shortDateText(day)},
        {"datetime", DateValues::generalDateText(QDateTime(day, QTime(14, 30, 15)))},
        {"time", DateValues::longTimeText(QTime(9, 5))},
        {"error", "#N/A"},
    };
    for (int row = 1; row <= int(std::size(expected)); ++row) {
        EXPECT_EQ(kinds.sheet.text(row, 1), QLatin1String(expected[row - 1].first)) << row;
        EXPECT_EQ(kinds.sheet.text(row, 2), expected[row - 1].second) << expected[row - 1].first;
    }

    // Shared strings with rich text and phonetic runs, cells without
    // references, absolute part names, the 1904 date system, a cached
    // formula result, a quoted "day" in a number format.
    const WorkbookFile::Result handmade = WorkbookFile::readSheet(fixture("handmade.xlsx"), Limit);
    ASSERT_EQ(handmade.failure, Failure::None);
    const QList<QStringList> rows{
        {"Email", "Rich text", "", ""},
        {QString::fromUtf8("d\u00e9j\u00e0 vu"), DateValues::shortDateText(QDate(1904, 1, 1)), "12", "Email"},
        {"", "", "", ""},
        {"", "", "TRUE", ""},
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(handmade.sheet.text(r, c), rows[r - 1][c - 1]) << r << "," << c;
}

TEST_F(WorkbookFileTest, WhatCannotBeReadFailsWithItsReason)
{
    QByteArray contacts;
    {
        QFile file(fixture("contacts.xlsx"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contacts = file.readAll();
    }
    const QString truncated = writeTestFile(QDir(dir.path()), QStringLiteral("truncated.xlsx"), contacts.left(contacts.size() / 2));
    const QString text = writeTestFile(QDir(dir.path()), QStringLiteral("notes.xls"), "Email,Name\r\n");
    const QString empty = writeTestFile(QDir(dir.path()), QStringLiteral("empty.xlsx"), QByteArray());
    struct Case {
        const char *name;
        QString path;
        qint64 limit;
        Failure failure;
    };
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.xlsx")), Limit, Failure::NotReadable},
        {"a folder", dir.path(), Limit, Failure::NotReadable},
        {"a device", QStringLiteral("/dev/zero"), Limit, Failure::NotReadable},
        {"a text file", text, Limit, Failure::NotWorkbook},
        {"an empty file", empty, Limit, Failure::NotWorkbook},
        {"a cut-off package", truncated, Limit, Failure::NotWorkbook},
        {"an encrypted workbook", fixture("encrypted.xlsx"), Limit, Failure::NotWorkbook},
        {"an .xls with a password", fixture("filepass.xls"), Limit, Failure::Protected},
        {"an .xlsx part beyond the limit", fixture("contacts.xlsx"), 500, Failure::TooLarge},
        {"an .xls beyond the limit", fixture("contacts.xls"), 500, Failure::TooLarge},
    };
    for (const Case &c : cases) {
        const WorkbookFile::Result result = WorkbookFile::readSheet(c.path, c.limit);
        EXPECT_EQ(result.failure, c.failure) << c.name;
        EXPECT_EQ(result.sheet.rowCount(), 0) << c.name;
    }
}

TEST_F(WorkbookFileTest, AStoppedReadEndsCancelledWithNoCells)
{
    std::stop_source stop;
    stop.request_stop();
    const WorkbookFile::Result result = WorkbookFile::readSheet(fixture("contacts.xlsx"), Limit, stop.get_token());
    EXPECT_EQ(result.failure, Failure::Cancelled);
    EXPECT_EQ(result.sheet.rowCount(), 0);
}
