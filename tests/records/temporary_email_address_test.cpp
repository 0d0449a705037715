#include "hbQDSupport/records/TemporaryEmailAddress.h"

#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace TemporaryEmailAddress;

// The two rules differ on purpose: the start of the address, or anywhere in it.
TEST(TemporaryEmailAddresses, AreRecognisedAtTheStartOrAnywhereInAnyCase)
{
    struct Case {
        const char *email;
        bool begins;
        bool contains;
    };
    const Case cases[] = {
        {"~tmp00000000001@?.com", true, true},
        {"~TmP00000000001@?.com", true, true},
        {"~tmp", true, true},
        {"~tm", false, false},
        {"", false, false},
        {" ~tmp1@?.com", false, true},
        {"ann~TMP@x.com", false, true},
        {"ann@x.com", false, false},
        {"tmp@x.com", false, false},
    };
    for (const Case &c : cases) {
        const QByteArray bytes(c.email);
        const QString text = QString::fromUtf8(bytes);
        EXPECT_EQ(beginsWithPlaceholder(QByteArrayView(bytes)), c.begins) << c.email;
        EXPECT_EQ(beginsWithPlaceholder(text), c.begins) << c.email;
        EXPECT_EQ(containsPlaceholder(QByteArrayView(bytes)), c.contains) << c.email;
        EXPECT_EQ(containsPlaceholder(text), c.contains) << c.email;
    }
}

// Each address takes the next counter value, stored first, also across runs
// and from a table that held no row yet.
TEST(TemporaryEmailAddresses, TakeTheNextStoredCounterValue)
{
    TempDatabase db;
    RecordSchema::ensure(*db.connection());
    const auto ids = std::make_shared<idgen>();
    EXPECT_EQ(make(42), QStringLiteral("~tmp00000000042@?.com"));
    EXPECT_EQ(next(db.connection(), ids), QStringLiteral("~tmp00000000001@?.com"));
    EXPECT_EQ(next(db.connection(), ids), QStringLiteral("~tmp00000000002@?.com"));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*), MAX(Increment) FROM qdcontrolparameters"), db.connection());
    EXPECT_EQ(rs.Fields(0).toInt(), 1);
    EXPECT_EQ(rs.Fields(1).toInt(), 2);
}
