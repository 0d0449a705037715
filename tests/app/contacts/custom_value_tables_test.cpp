// The tables behind the value windows, over a real database file.
#include "app/contacts/ContactCustomValues.h"
#include "hbQDSupport/records/CustomValueCodec.h"
#include "app/contacts/CustomValueSheet.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/ui/DataArray.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "tests/app/contacts/CustomFixture.h"
#include "tests/support/QueryRows.h"

#include <QLocale>

// Adds nothing to CustomFixture; it gives these tests their own suite name.
class CustomValueTables : public CustomFixture
{
};

TEST_F(CustomValueTables, OneContactClearInsertAndUpdate)
{
    const QString region = addProperty("Region", 0);
    const QString score = addProperty("Score", 1, 0, 1);
    const QString account = addContact("a@x.com", "Acme");
    // init reads the definitions; each load then gives one row per definition for the given
    // contact.
    ContactCustomValues table;
    table.init(connection());
    ASSERT_EQ(table.CustomFieldCount(), 2);

    auto rows = table.load(connection(), account);
    EXPECT_EQ(rows->value(1, ContactCustomValues::Name).toString(), "Region (Text)");
    EXPECT_EQ(rows->value(2, ContactCustomValues::Number).toString(), "2.");
    rows->setValue(1, ContactCustomValues::Value, "North");
    // No row exists yet for this contact and property, so this save inserts one.
    EXPECT_EQ(table.save(connection(), *ids, account, *rows), "");
    EXPECT_EQ(values(region, "TextValue"), QStringList{"North"});

    rows = table.load(connection(), account); // a second save updates
    rows->setValue(1, ContactCustomValues::Value, "South");
    // The number is read from the text's start: "12abc" is stored as 12 in NumericValue.
    rows->setValue(2, ContactCustomValues::Value, "12abc");
    EXPECT_EQ(table.save(connection(), *ids, account, *rows), "");
    EXPECT_EQ(values(region, "TextValue"), QStringList{"South"});
    EXPECT_EQ(values(score, "NumericValue"), QStringList{"12"});

    rows = table.load(connection(), account);
    // A value of spaces deletes the contact's row for that property instead of storing blank text;
    // the Score row remains, hence one row.
    rows->setValue(1, ContactCustomValues::Value, "   ");
    EXPECT_EQ(table.save(connection(), *ids, account, *rows), "");
    EXPECT_EQ(values(region, "RecID"), QStringList());
    EXPECT_EQ(count("qdclientscustom"), 1);
    // Returns "Acme", the text passed to addContact.
    EXPECT_EQ(ContactCustomValues::contactName(connection(), account), "Acme");
}

TEST_F(CustomValueTables, ANonDateIsRefusedAndNothingIsWritten)
{
    const QString text = addProperty("Note", 0);
    addProperty("Birthday", 3, 0, 1);
    const QString account = addContact("a@x.com");
    ContactCustomValues table;
    table.init(connection());
    auto rows = table.load(connection(), account);
    rows->setValue(1, ContactCustomValues::Value, "kept?");
    // "soon" in the date row refuses the whole save. The refusal names the property, and the valid
    // text typed above it is not written either.
    rows->setValue(2, ContactCustomValues::Value, "soon");
    const QString refusal = table.save(connection(), *ids, account, *rows);
    EXPECT_TRUE(refusal.contains("Birthday")) << refusal.toStdString();
    EXPECT_EQ(values(text, "TextValue"), QStringList());
}

TEST_F(CustomValueTables, ManyContactsFillSaveAndEmptyAColumn)
{
    const QString tier = addProperty("Tier", 0, 2, 0, {"Gold", "Silver"});
    const QString flag = addProperty("Active", 5, 2, 1);
    CustomValueSheet sheet;
    // Three contacts, each passed with its email in both text arguments.
    for (const char *email : {"a@x.com", "b@x.com", "c@x.com"})
        sheet.add(addContact(email), email, email);
    sheet.init(connection());
    // Property columns start at FixedColumns, which is 3 here: Tier is column 3 and Active column
    // 4, while column 2 has no property. Pick lists start with an empty entry, and Yes/No offers
    // YES and NO.
    EXPECT_EQ(sheet.pickListOfColumn(3), (QStringList{"", "Gold", "Silver"}));
    EXPECT_EQ(sheet.pickListOfColumn(4), (QStringList{"", "YES", "NO"}));
    EXPECT_EQ(sheet.propertyOfColumn(2), nullptr);

    auto rows = sheet.load(connection());
    CustomValueSheet::fillColumn(*rows, 3, "Gold");
    // Lowercase "no" is accepted: it is stored as BoolValue 0 and shown as "NO" after the reload.
    rows->setValue(2, 4, "no");
    EXPECT_EQ(sheet.save(connection(), *ids, *rows), "");
    EXPECT_EQ(values(tier, "TextValue"), (QStringList{"Gold", "Gold", "Gold"}));
    // Only row 2's Active cell has a value, so only one BoolValue row is written.
    EXPECT_EQ(values(flag, "BoolValue"), QStringList{"0"});

    rows = sheet.load(connection());
    EXPECT_EQ(rows->value(2, 4).toString(), "NO");
    // Emptying the whole column deletes all three Tier rows, leaving only the Active row.
    CustomValueSheet::fillColumn(*rows, 3, "");
    EXPECT_EQ(sheet.save(connection(), *ids, *rows), "");
    EXPECT_EQ(values(tier, "RecID"), QStringList());
    EXPECT_EQ(count("qdclientscustom"), 1);
}

TEST_F(CustomValueTables, ManyContactsUpdateKeepsTheOtherColumns)
{
    const QString score = addProperty("Score", 1);
    const QString account = addContact("a@x.com");
    // A stored row that has text in TextValue under a numeric property; the update must leave that
    // column as it is.
    connection()->Execute("INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, NumericValue, "
                          "DateValue, BoolValue) VALUES ('v1', ?, ?, 'earlier', 0, '1899-12-30 00:00:00', -1);",
                          {account, score});
    CustomValueSheet sheet;
    sheet.add(account, "a@x.com", "");
    sheet.add(account, "a@x.com", ""); // listed twice: still one row
    sheet.init(connection());
    auto rows = sheet.load(connection());
    // Both sheet rows are the same contact and property; the save updates NumericValue only, keeps
    // "earlier", and there is still a single row.
    rows->setValue(1, 3, "5");
    rows->setValue(2, 3, "5");
    EXPECT_EQ(sheet.save(connection(), *ids, *rows), "");
    EXPECT_EQ(values(score, "TextValue"), QStringList{"earlier"});
    EXPECT_EQ(values(score, "NumericValue"), QStringList{"5"});
}

// Two stored rows for one contact and property (keys equal but for case): the
// earliest stored is shown and updated, whatever the keys' order, and the
// other is left alone.
TEST_F(CustomValueTables, TheEarliestOfTwoRowsForAPairIsShownAndUpdated)
{
    const QString tier = addProperty("Tier", 0);
    const QString account = addContact("a@x.com");
    const QString insert = "INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, NumericValue, "
                           "DateValue, BoolValue) VALUES (?, ?, ?, ?, 0, '1899-12-30 00:00:00', 0);";
    // The earlier row goes in first with lowercased keys. Its RecID "zEarlier" sorts after
    // "aLater", so picking by RecID would choose the wrong row.
    connection()->Execute(insert, {"zEarlier", account.toLower(), tier.toLower(), "earlier"});
    connection()->Execute(insert, {"aLater", account, tier, "later"});
    // Reads one row's TextValue by RecID, so each stored row is checked on its own.
    const auto text = [&](const char *key) {
        db::Recordset rs;
        rs.Open("SELECT TextValue FROM qdclientscustom WHERE RecID = ?;", connection(), QVariantList{key},
                db::adOpenForwardOnly);
        return rs.Fields(0).toString();
    };

    ContactCustomValues table;
    table.init(connection());
    // The single-contact table shows the first inserted row as well.
    EXPECT_EQ(table.load(connection(), account)->value(1, ContactCustomValues::Value).toString(), "earlier");
    CustomValueSheet sheet;
    sheet.add(account, "a@x.com", "");
    sheet.init(connection());
    auto rows = sheet.load(connection());
    EXPECT_EQ(rows->value(1, 3).toString(), "earlier");
    rows->setValue(1, 3, "changed");
    EXPECT_EQ(sheet.save(connection(), *ids, *rows), "");
    // Only the earliest row is updated; the later one keeps "later".
    EXPECT_EQ(text("zEarlier"), "changed");
    EXPECT_EQ(text("aLater"), "later");
}

// Every save writes each shown value back: what it shows must read back the same.
TEST_F(CustomValueTables, StoredValuesSurviveLoadAndSaveInEveryLocale)
{
    const QString account = addContact("a@x.com");
    // Adds a new property of the given type, with caption P<n> and Seq n taken from the current
    // count, and stores one value row under it. An invalid date is replaced by
    // DateValues::zeroDate().
    const auto stored = [&](int fieldType, float number, const QDateTime &date) {
        qdclientscustom row;
        row.Account = account;
        row.CustomRecID =
            addProperty(QStringLiteral("P%1").arg(count("qdcustomfielddef")), fieldType, 0, count("qdcustomfielddef"));
        row.NumericValue = number;
        row.DateValue = date.isValid() ? date : DateValues::zeroDate();
        CustomPropertyQueries::insertValue(connection(), *ids, row);
    };
    for (float n : {1234567.0f, 0.1f, 1.5f, 12345678.0f})
        stored(CustomValueCodec::Numeric, n, {});
    stored(CustomValueCodec::DateAndTime, 0, QDateTime(QDate(1950, 6, 1), QTime(8, 15, 0)));
    // NumericValue and DateValue of every row as "number|date" in RecID order, for comparison
    // before and after.
    const auto columns = [&] {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT NumericValue, DateValue FROM qdclientscustom ORDER BY RecID;"), connection(),
                QVariantList{}, db::adOpenForwardOnly);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString() + u'|' + rs.Fields(1).toString();
        return out;
    };
    const QStringList before = columns();
    ASSERT_EQ(before.size(), 5);

    const QLocale saved;
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        // load formats values with the default locale; saving the unchanged rows must write the
        // same stored values under both US English and German.
        QLocale::setDefault(locale);
        ContactCustomValues table;
        table.init(connection());
        const auto rows = table.load(connection(), account);
        EXPECT_EQ(table.save(connection(), *ids, account, *rows), "") << locale.name().toStdString();
        EXPECT_EQ(columns(), before) << locale.name().toStdString();
    }
    // Restores the default locale captured before the loop, so later tests see it unchanged.
    QLocale::setDefault(saved);
}

// A save writes every shown cell back and the row's other columns as read, so
// whatever kind of value another program stored must be read and written
// back exactly as before: Nulls, numbers in text columns, text in number
// columns, blobs, date-only and unreadable dates.
TEST_F(CustomValueTables, ManyContactsSaveWritesEveryStoredKindBackAsRead)
{
    struct Case
    {
        int fieldType;
        const char *stored; // TextValue, NumericValue, DateValue, BoolValue as SQL literals
        const char *shown;
        const char *typed;  // null: the shown text is saved as it stands
        const char *after;  // the four columns as typeof:quote, "" when the row is gone
    };
    // An all-NULL text row shows "" and, saved unchanged, is deleted. Text property: TextValue 42
    // becomes text '42', text '12.5' in NumericValue becomes real 12.5, and '2020-02-03' becomes
    // '2020-02-03 00:00:00'. Unreadable dates ('garbage', '', 7) come back as '1899-12-30
    // 00:00:00'. 16777217 shows and saves as 16777216, the nearest float (2^24+1 needs 25 bits).
    // BoolValue 7 becomes 1, 'x' becomes 0.
    const Case cases[] = {
        {0, "NULL, NULL, NULL, NULL", "", nullptr, ""},
        {0, "42, '12.5', '2020-02-03', '2'", "42", nullptr,
         "text:'42'|real:12.5|text:'2020-02-03 00:00:00'|integer:2"},
        {0, "1.5, 'abc', 'garbage', 1.5", "1.5", "New", "text:'New'|real:0.0|text:'1899-12-30 00:00:00'|integer:2"},
        {0, "X'4142', 3, 7, -1", "AB", nullptr, "text:'AB'|real:3.0|text:'1899-12-30 00:00:00'|integer:-1"},
        {0, "'2020-02-03 04:05:06', ' 7 ', '', 'x'", "2020-02-03 04:05:06", nullptr,
         "text:'2020-02-03 04:05:06'|real:7.0|text:'1899-12-30 00:00:00'|integer:0"},
        {1, "NULL, ' 7 ', NULL, NULL", "7", nullptr, "text:''|real:7.0|text:'1899-12-30 00:00:00'|integer:0"},
        {1, "'keep me', 2.25, '2021-05-06 07:08:09', 0", "2.25", "3e2",
         "text:'keep me'|real:300.0|text:'2021-05-06 07:08:09'|integer:0"},
        {1, "'', 16777217, '1899-12-30 00:00:00', 0", "16777216", nullptr,
         "text:''|real:16777216.0|text:'1899-12-30 00:00:00'|integer:0"},
        {2, "'', 0, '2020-02-03 04:05:06', 0", "03/02/2020 04:05:06", nullptr,
         "text:''|real:0.0|text:'2020-02-03 04:05:06'|integer:0"},
        {2, "'', 0, NULL, 0", "00:00:00", nullptr, "text:''|real:0.0|text:'1899-12-30 00:00:00'|integer:0"},
        {3, "'', 0, '2020-02-03', 0", "03/02/2020", nullptr, "text:''|real:0.0|text:'2020-02-03 00:00:00'|integer:0"},
        {4, "'', 0, '1899-12-30 13:14:15', 0", "13:14:15", nullptr,
         "text:''|real:0.0|text:'1899-12-30 13:14:15'|integer:0"},
        {5, "'', 0, '1899-12-30 00:00:00', 7", "YES", nullptr, "text:''|real:0.0|text:'1899-12-30 00:00:00'|integer:1"},
        {5, "'', 0, '1899-12-30 00:00:00', NULL", "NO", nullptr, "text:''|real:0.0|text:'1899-12-30 00:00:00'|integer:0"},
        {5, "'', 0, '1899-12-30 00:00:00', '0'", "NO", "yes", "text:''|real:0.0|text:'1899-12-30 00:00:00'|integer:1"},
    };
    const QLocale saved;
    // UK English shows dates day first, so 2020-02-03 is shown as "03/02/2020".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QStringList properties;
    // One property per field type 0 to 5, with Seq equal to the type, so a type's column is
    // FixedColumns plus the type.
    for (int type = 0; type <= 5; ++type)
        properties << addProperty(QStringLiteral("P%1").arg(type), type, 0, type);
    CustomValueSheet sheet;
    QStringList keys;
    for (const Case &c : cases) {
        const QString account = addContact(QStringLiteral("c%1@x.com").arg(keys.size()));
        // The four column literals are spliced into the SQL as written, so NULLs, blobs and text
        // in number columns reach the table as they are; only the keys are bound.
        connection()->Execute(QStringLiteral("INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, "
                                             "NumericValue, DateValue, BoolValue) VALUES (?, ?, ?, %1);")
                                  .arg(QLatin1String(c.stored)),
                              {QStringLiteral("V%1").arg(keys.size()), account, properties[c.fieldType]});
        // One contact per case; the test relies on sheet row i+1 being case i, in the order of
        // add.
        sheet.add(account, QString(), QString());
        keys << QStringLiteral("V%1").arg(keys.size());
    }
    sheet.init(connection());
    auto rows = sheet.load(connection());
    // Checks each shown text, then types the replacement where a case has one; all other cells are
    // saved as shown.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const int column = CustomValueSheet::FixedColumns + cases[i].fieldType;
        EXPECT_EQ(rows->value(i + 1, column).toString().toStdString(), cases[i].shown) << cases[i].stored;
        if (cases[i].typed)
            rows->setValue(i + 1, column, cases[i].typed);
    }
    EXPECT_EQ(sheet.save(connection(), *ids, *rows), "");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // typeof and quote give each column's storage class and exact value, so text '12.5' and
        // real 12.5 are told apart.
        const QStringList after = queryRows(
            connection(),
            "SELECT typeof(TextValue) || ':' || quote(TextValue), typeof(NumericValue) || ':' || quote(NumericValue), "
            "typeof(DateValue) || ':' || quote(DateValue), typeof(BoolValue) || ':' || quote(BoolValue) "
            "FROM qdclientscustom WHERE RecID = ?;",
            {keys[i]});
        EXPECT_EQ(after.join(u'/').toStdString(), cases[i].after) << cases[i].stored;
    }
    // Only the all-NULL text row, empty when saved, is deleted.
    EXPECT_EQ(count("qdclientscustom"), int(std::size(cases)) - 1);
    QLocale::setDefault(saved);
}
