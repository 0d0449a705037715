/*
 * Tests how record classes save, load and delete through a connection: new and existing keys, NULL
 * handling, values bound in place of literal text, and how failures report. Each test gets a
 * temporary database with the schema. record<T>() makes a record on that connection, with an ID
 * generator unless told otherwise, and rows() counts a table's rows. Failures are read from the
 * Error flag and ErrorMessage, which stay set until cleared. A refused save is also checked
 * against the statement text that DebugLog captures.
 */
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/DebugLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdcustomfieldlistdef.h"
#include "hbQDSupport/records/qdsentitems.h"

#include <gtest/gtest.h>

namespace {

class RecordSave : public ::testing::Test
{
protected:
    void SetUp() override { RecordSchema::ensure(*db.connection()); }

    template <typename T>
    T record(bool withIds = true)
    {
        T r;
        r.setConnection(db.connection());
        if (withIds)
            r.IDGenerator = std::make_shared<idgen>();
        return r;
    }

    // The count is read through the column alias n.
    int rows(const QString &table)
    {
        db::Recordset rs;
        rs.Open("SELECT COUNT(*) AS n FROM " + table, db.connection());
        return rs.Fields("n").toInt();
    }

    TempDatabase db;
};

TEST_F(RecordSave, ACallerPutKeyNoRowHoldsIsReplacedAndTheRowThenUpdated)
{
    auto e = record<qdcustomfieldlistdef>();
    // A key that no row holds is not kept. The first save inserts under a generated key, and the
    // second save updates that row, so there is one row.
    e.RecID = "CALLER-KEY";
    e.TextValue = "Red";
    ASSERT_TRUE(e.SaveData());
    EXPECT_NE(e.RecID, "CALLER-KEY");
    e.TextValue = "Blue";
    ASSERT_TRUE(e.SaveData());
    EXPECT_EQ(rows("qdcustomfieldlistdef"), 1);

    auto back = record<qdcustomfieldlistdef>();
    back.RecID = e.RecID;
    back.LoadData();
    EXPECT_EQ(back.TextValue, "Blue");
}

TEST_F(RecordSave, ANewRecordWithoutIdGeneratorFailsAndWritesNothing)
{
    auto c = record<qdclients>(false);
    c.First = "Ann";
    // A new record has no key to save under without a generator, so it fails before writing any
    // row.
    EXPECT_FALSE(c.SaveData());
    EXPECT_TRUE(c.Error);
    EXPECT_EQ(rows("qdclients"), 0);
}

TEST_F(RecordSave, NullColumnsLoadAsEmptyValues)
{
    db.connection()->Execute("INSERT INTO qdclientscustom (RecID) VALUES ('K1')");
    db.connection()->Execute("INSERT INTO qdclients (Account) VALUES ('A1')");
    auto v = record<qdclientscustom>();
    // These values are set before loading so that the test can see the NULL columns overwrite them
    // with empty text, 0 and the zero date.
    v.TextValue = "x";
    v.BoolValue = 5;
    v.NumericValue = 2;
    v.DateValue = QDateTime::currentDateTime();
    v.RecID = "K1";
    v.LoadData();
    EXPECT_FALSE(v.Error);
    EXPECT_EQ(v.TextValue, "");
    EXPECT_EQ(v.BoolValue, 0);
    EXPECT_EQ(v.NumericValue, 0.0f);
    EXPECT_EQ(v.DateValue, DateValues::zeroDate());

    auto c = record<qdclients>();
    c.MailingList = 3;
    c.Account = "A1";
    c.LoadData();
    EXPECT_EQ(c.MailingList, 0);
}

TEST_F(RecordSave, SavedRowsHoldEmptyTextAndTheZeroDateNotNull)
{
    auto c = record<qdclients>();
    // A record saved with nothing filled in still stores empty text, the zero date and 0 rather
    // than NULL.
    ASSERT_TRUE(c.SaveData());
    db::Recordset rs;
    rs.Open("SELECT * FROM qdclients WHERE Account = ?", db.connection(), {c.Account});
    EXPECT_EQ(rs.Fields("EMail"), QVariant(QString("")));
    EXPECT_EQ(rs.Fields("city"), QVariant(QString("")));
    EXPECT_EQ(rs.Fields("CalledDate"), QVariant(DateValues::zeroDate()));
    EXPECT_EQ(rs.Fields("EMailList"), QVariant(0));
}

// A key holding a quote is only ever a value: it finds no row, changes none,
// and a save with it inserts under a new key.
TEST_F(RecordSave, AKeyHoldingAQuoteCannotChangeTheStatement)
{
    auto kept = record<qdsentitems>();
    kept.Account = "keep me";
    ASSERT_TRUE(kept.SaveData());

    // The key holds quotes, so it would change the statement's meaning if spliced in as text.
    // Loading and deleting with it must find and change nothing.
    const QString hostile = "x' OR '1'='1";
    auto s = record<qdsentitems>();
    s.RecID = hostile;
    s.LoadData();
    EXPECT_FALSE(s.Error);
    EXPECT_EQ(s.Account, "");
    s.Delete();
    EXPECT_FALSE(s.Error);
    EXPECT_EQ(rows("qdsentitems"), 1);

    s.Account = "new";
    // The quoted key matches no row, so the save inserts under a fresh key, as a caller key does.
    ASSERT_TRUE(s.SaveData());
    EXPECT_NE(s.RecID, hostile);
    EXPECT_EQ(rows("qdsentitems"), 2);
    kept.LoadData();
    EXPECT_EQ(kept.Account, "keep me");
}

TEST_F(RecordSave, FailuresReportThroughErrorAndKeepWhatLoaded)
{
    // A flag beyond 16 bits stops the load at its column.
    db.connection()->Execute("INSERT INTO qdclients (Account, Address, EMailList, First) VALUES ('A', 'Main', 40000, 'Ann')");
    auto c = record<qdclients>();
    c.Account = "A";
    c.LoadData();
    EXPECT_TRUE(c.Error);
    EXPECT_EQ(c.Address, "Main");
    EXPECT_EQ(c.First, "");

    // No open connection: every database member fails through the statement.
    qdclients closed;
    EXPECT_FALSE(closed.ConnectionOpen());
    closed.Account = "A";
    closed.LoadData();
    EXPECT_TRUE(closed.Error);
    // With no connection, the error message carries the composed SELECT statement.
    EXPECT_TRUE(closed.ErrorMessage.contains("SELECT * FROM qdclients WHERE Account = 'A';"))
        << closed.ErrorMessage.toStdString();
    // Error stays set until the caller clears it, so it is reset before each call to show that
    // each call fails by itself.
    closed.Error = false;
    EXPECT_FALSE(closed.SaveData());
    EXPECT_TRUE(closed.Error);
    closed.Error = false;
    closed.Delete();
    EXPECT_TRUE(closed.Error);
}

TEST_F(RecordSave, CopyTakesLikeNamedColumnsAndFailsAtAMissingOne)
{
    auto source = record<qdclients>();
    source.Account = "ACC";
    source.First = "Ann";
    auto target = record<qdsentitems>();
    try {
        // Copy throws PropertyMissing at the first column the source lacks. Columns copied before
        // it keep their new values.
        target.Copy(source);
        FAIL() << "qdclients has no CampaignItemRecID";
    } catch (const HbqdError &e) {
        EXPECT_EQ(e.number(), HbqdError::PropertyMissing);
    }
    EXPECT_EQ(target.Account, "ACC") << "columns before the missing one stay copied";
}

} // namespace

namespace {

// Saves go through bound values that store as the builder's literals would;
// a refused save says the database's reason and logs the statement the
// builder composes.
TEST_F(RecordSave, ARefusedSaveGivesTheReasonAndBoundValuesStoreAsLiteralsWould)
{
    auto v = record<qdclientscustom>();
    v.Account = "A'1";
    v.BoolValue = -1;
    v.CustomRecID = "C";
    v.DateValue = QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9));
    v.NumericValue = 1.1f;
    v.TextValue = "x";
    ASSERT_TRUE(v.SaveData());
    db::Recordset rs;
    // Comparing with the literal 1.1 shows that the float 1.1f is stored as the REAL the literal
    // makes, not as the float's wider binary value. typeof shows that the number and the flag are
    // stored as real and integer.
    rs.Open("SELECT NumericValue = 1.1, typeof(NumericValue), DateValue, typeof(BoolValue) FROM qdclientscustom "
            "WHERE RecID = ?", db.connection(), {v.RecID});
    EXPECT_EQ(rs.Fields(0).toInt(), 1) << "the REAL the literal 1.1 makes";
    EXPECT_EQ(rs.Fields(1).toString(), "real");
    EXPECT_EQ(rs.Fields(2).toDateTime(), v.DateValue);
    EXPECT_EQ(rs.Fields(3).toString(), "integer");
    rs.Close();

    // A single that needs eight digits reads back as itself.
    v.NumericValue = 12345678.0f;
    ASSERT_TRUE(v.SaveData());
    auto back = record<qdclientscustom>();
    back.RecID = v.RecID;
    back.LoadData();
    EXPECT_EQ(back.NumericValue, 12345678.0f);

    // The two triggers abort every update and insert on this table with the reason "refused".
    db.connection()->Execute("CREATE TRIGGER refuse_update BEFORE UPDATE ON qdclientscustom "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db.connection()->Execute("CREATE TRIGGER refuse_insert BEFORE INSERT ON qdclientscustom "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    v.NumericValue = 1.1f;
    // The logged statement writes values as literals: the quote is doubled and the date uses the
    // ODBC {ts ...} form.
    const QString values = "'A''1', -1, 'C', {ts '2024-02-29 13:05:09'}, 1.1, 'x'";
    const QString code = ".....(SysCode: " + QString::number(HbqdError::CommandFailed) + "). ";
    // The user reads the database's reason; the statement goes to the debug log.
    const DebugLog log;
    EXPECT_FALSE(v.SaveData());
    EXPECT_EQ(v.ErrorMessage, "refused");
    EXPECT_TRUE(log.text().contains("UPDATE qdclientscustom SET Account = 'A''1', BoolValue = -1, CustomRecID = 'C', "
                                    "DateValue = {ts '2024-02-29 13:05:09'}, NumericValue = 1.1, TextValue = 'x' "
                                    "WHERE RecID = '" + v.RecID + "';" + code))
        << log.text().toStdString();

    v.RecID.clear();
    // With the key cleared, the save becomes an insert under a newly generated key. That key is
    // still in RecID afterwards, so the expected log text uses it.
    EXPECT_FALSE(v.SaveData());
    EXPECT_EQ(v.ErrorMessage, "refused");
    EXPECT_TRUE(log.text().contains("INSERT INTO qdclientscustom (RecID, Account, BoolValue, CustomRecID, DateValue, "
                                    "NumericValue, TextValue) VALUES ('" + v.RecID + "', " + values + ");" + code));
    // Both refused saves leave only the row from the first save.
    EXPECT_EQ(rows("qdclientscustom"), 1);
}

} // namespace

TEST_F(RecordSave, ATextHoldingANulCharacterFailsWithAMessageThatSaysSo)
{
    // NUL is refused both for a new record and for an existing one, with the same message, which
    // names the column.
    for (const bool existing : {false, true}) {
        auto c = record<qdclients>();
        c.Email = "ann@y.com";
        if (existing) {
            ASSERT_TRUE(c.SaveData()) << c.ErrorMessage.toStdString();
        }
        c.First = QString("An") + QChar(0) + "n";
        EXPECT_FALSE(c.SaveData());
        EXPECT_TRUE(c.Error);
        EXPECT_EQ(c.ErrorMessage, "Cannot save: the value of First holds a NUL character (code 0), which cannot be stored.");
    }
    // Only the row saved in the existing-record case is there, so the refused insert wrote
    // nothing.
    EXPECT_EQ(rows("qdclients"), 1) << "the refused insert wrote nothing";
}
