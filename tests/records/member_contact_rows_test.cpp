#include "hbQDSupport/records/MemberContactRows.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// A list's rows are found by one pass over the Account index, or for a list
// far shorter than the contacts by a seek per account: both must give the
// same rows. Filler contacts make the short list short.
struct Regime
{
    const char *name;
    int fillers;
};
const Regime Regimes[] = {{"whole index read", 0}, {"seek per account", 400}};

void addContacts(db::Connection &connection, int fillers)
{
    RecordSchema::ensure(connection);
    const QString insert = QStringLiteral("INSERT INTO qdclients (Account, Email, First) VALUES (?, ?, ?)");
    connection.Execute(insert, {QStringLiteral("Ann"), QStringLiteral("ann@x.com"), QVariant()});
    connection.Execute(insert, {QStringLiteral("K\u00e4-1"), QStringLiteral("k@x.com"), QStringLiteral("K")});
    connection.Execute(insert, {QStringLiteral("\"q\""), QStringLiteral("q@x.com"), QString()});
    db::Transaction transaction(connection);
    for (int i = 0; i < fillers; ++i)
        connection.Execute(insert, {QStringLiteral("F%1").arg(i), QStringLiteral("f@x.com"), QString()});
    transaction.commit();
}

TEST(MemberContactRows, EachMemberGetsItsRowInOrderWhateverTheListsLength)
{
    // Accounts match with ASCII letters folded only; repeats give the row
    // again, an unknown or empty account a row of Nulls.
    const QStringList members = {"ANN", "ann", "unknown", "k\u00e4-1", "K\u00c4-1", "\"q\"", "Ann", ""};
    const QList<QByteArray> emails = {"ann@x.com", "ann@x.com", {}, "k@x.com", {}, "q@x.com", "ann@x.com", {}};
    for (const Regime &regime : Regimes) {
        TempDatabase db;
        addContacts(*db.connection(), regime.fillers);
        QList<QByteArray> gotEmails;
        QList<bool> nullFirst;
        MemberContactRows::read(db.connection(), members, {"Email", "First"}, QStringLiteral("changed"),
                                [&](const QByteArrayView *values) {
                                    gotEmails << values[0].toByteArray();
                                    nullFirst << values[1].isNull();
                                });
        EXPECT_EQ(gotEmails, emails) << regime.name;
        EXPECT_EQ(nullFirst, QList<bool>({true, true, true, false, true, false, true, true})) << regime.name;
    }
}

TEST(MemberContactRows, AContactRenamedWhileTheListIsReadFailsTheRead)
{
    // Another program renames a contact after its row was found and before
    // it is read (the second chunk of a long list): the read fails rather
    // than give the member the renamed contact's row.
    for (const Regime &regime : Regimes) {
        TempDatabase db;
        addContacts(*db.connection(), regime.fillers);
        QStringList members(2500, QStringLiteral("Ann"));
        members << QStringLiteral("\"q\"");
        int rows = 0;
        try {
            MemberContactRows::read(db.connection(), members, {"Email"}, QStringLiteral("changed"),
                                    [&](const QByteArrayView *) {
                                        if (rows++ == 0)
                                            db.connection()->Execute(QStringLiteral(
                                                "UPDATE qdclients SET Account = 'other' WHERE Account = '\"q\"'"));
                                    });
            ADD_FAILURE() << regime.name << ": no failure";
        } catch (const HbqdError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("changed")) << regime.name;
        }
        EXPECT_EQ(rows, 2500) << regime.name;
    }
}

} // namespace
