// The stored date-time form ("YYYY-MM-DD HH:MM:SS", or the date alone) read by
// every reader of stored dates from the same table of texts: the date values
// themselves, the record classes, the main window's member list and the
// campaign run's member reader. A text one of them takes for a date and
// another not would show a member list that disagrees with the run.
#include "app/shell/MemberListRow.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/engine/CampaignMembers.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    std::string name;
    const char *stored; // nullptr: Null
    QDateTime expected; // invalid: the text holds no date
};

std::vector<Case> cases()
{
    const QDateTime zero = DateValues::zeroDate();
    std::vector<Case> out = {
        {"date and time", "2024-03-05 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"date only", "2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"zero date with time", "1899-12-30 00:00:00", zero},
        {"zero date without time", "1899-12-30", zero},
        {"zero day at a later time", "1899-12-30 08:00:00", QDateTime(QDate(1899, 12, 30), QTime(8, 0))},
        {"29 February of a leap year", "2024-02-29 23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"29 February of another year", "2023-02-29 00:00:00", {}},
        {"hour 24", "2024-03-05 24:00:00", {}},
        {"short text", "2024-03", {}},
        {"Null", nullptr, {}},
    };
    // A non-digit in each digit's place ("/" sorts before the digits, so the
    // run's date test lets the row through to its reader).
    static std::vector<QByteArray> broken;
    broken.clear();
    for (int at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        QByteArray text("2024-03-05 14:30:15");
        text[at] = '/';
        broken.push_back(text);
    }
    for (const QByteArray &text : broken)
        out.push_back({"non-digit in " + text.toStdString(), text.constData(), {}});
    return out;
}

QByteArrayView view(const char *text)
{
    return text ? QByteArrayView(text) : QByteArrayView();
}

QVariant column(const char *text)
{
    return text ? QVariant(QString::fromLatin1(text)) : QVariant();
}

} // namespace

TEST(StoredDateForm, EveryReaderReadsTheSameDates)
{
    TempDatabase db;
    const auto c = db.connection();
    RecordSchema::ensure(*c);
    const QDateTime runDate(QDate(2100, 1, 1), QTime());
    for (const Case &k : cases()) {
        const bool hasDate = k.expected.isValid();

        // The date values.
        EXPECT_EQ(DateValues::fromStoredText(view(k.stored)), k.expected) << k.name;
        EXPECT_EQ(DateValues::fromStoredText(QString::fromLatin1(k.stored)), k.expected) << k.name;

        // The record classes: no date is the zero date.
        c->Execute("DELETE FROM qdclientscustom");
        c->Execute("INSERT INTO qdclientscustom (RecID, DateValue) VALUES ('K', ?)", {column(k.stored)});
        qdclientscustom record;
        record.setConnection(c);
        record.RecID = "K";
        record.LoadData();
        EXPECT_FALSE(record.Error) << k.name;
        EXPECT_EQ(record.DateValue, hasDate ? k.expected : DateValues::zeroDate()) << k.name;

        // The member list: "None" for no date and the zero date, the day else;
        // a campaign list's effective date stays empty without one.
        MemberListRow::Source source;
        source.contactDate = view(k.stored);
        source.effectiveDate = view(k.stored);
        MemberRows rows;
        rows.append(source);
        const QString day = hasDate ? k.expected.date().toString(Qt::ISODate) : QString();
        const bool none = !hasDate || k.expected == DateValues::zeroDate();
        EXPECT_EQ(rows[0].text(MemberListRow::ContactOn), none ? QStringLiteral("None") : day) << k.name;
        EXPECT_EQ(rows[0].text(MemberListRow::Effective), day) << k.name;

        // The campaign run: a membership without a readable date counts from
        // the zero date; one with a Null date is not selected at all.
        c->Execute("DELETE FROM qdclientsmrktcmp");
        c->Execute("INSERT OR IGNORE INTO qdclients (Account, EMail) VALUES ('A', 'a@x')");
        c->Execute("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES ('M', 'A', 'C', ?)",
                   {column(k.stored)});
        CampaignMemberReader reader(c, "C", runDate, false);
        CampaignMember member;
        if (!k.stored) {
            EXPECT_FALSE(reader.next(member)) << k.name;
            continue;
        }
        ASSERT_TRUE(reader.next(member)) << k.name;
        EXPECT_EQ(member.since, hasDate ? k.expected.date() : DateValues::zeroDate().date()) << k.name;
    }
}
