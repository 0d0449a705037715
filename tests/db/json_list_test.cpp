#include "hbQDSupport/db/JsonList.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

// What json_each reads back from the bound list is the list itself: every
// text whole, in order, duplicates kept, whatever characters it holds.
TEST(JsonList, JsonEachReadsBackEveryTextAsGiven)
{
    TempDatabase tdb;
    auto c = tdb.connection();
    const QStringList cases[] = {
        {},
        {QString()},
        {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("b2")},
        {QStringLiteral("say \"hi\""), QStringLiteral("C:\\path\\"), QStringLiteral("tab\there\nline\r\x01\x1f")},
        {QStringLiteral("Zoë"), QStringLiteral("日本"), QString::fromUtf16(u"\U0001F600"), QStringLiteral("]},[")},
    };
    for (const QStringList &texts : cases) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT value FROM json_each(?) ORDER BY key;"), c, {db::jsonList(texts)},
                db::adOpenForwardOnly);
        QStringList back;
        for (; !rs.Eof(); rs.MoveNext())
            back << rs.Fields(0).toString();
        EXPECT_EQ(back, texts) << db::jsonList(texts).toStdString();
    }
}
