/*
 * Tests the campaign run of qdCampaignProcessor against a temporary database whose campaign, item,
 * member, contact and sent-row tables are filled with direct SQL. The fixture builds a processor
 * per run: it sets the connection, ID generator, campaign key, run date and shared queue, then
 * calls LoadData. run() processes into the queue file, reads the file back and checks it against
 * the processor's own collected messages, so every test checks both. The tests cover due messages
 * by campaign type, member order and skipped placeholders, sent-row matching, run rows, failures,
 * quoted keys, and reloading and deleting.
 */
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The run date for every processor unless a test passes another; markSent also stamps old sent
// rows with it.
const QDate RunDay(2004, 1, 15);

// Hour and minute default to zero, so at(day) is midnight, the form every processor's CurrentDate
// takes here.
QDateTime at(const QDate &day, int hour = 0, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// A contact database with campaigns, messages, members and sent rows put
// straight into its tables, and processors that run against it.
class CampaignRun : public testing::Test
{
protected:
    // The inserts below need the schema's tables to exist, so each test starts by creating them on
    // the fresh database.
    void SetUp() override { RecordSchema::ensure(*db.connection()); }

    // Parameters are bound to the ? (or ?N) markers in order, so keys holding quotes reach the
    // tables unchanged.
    void exec(const QString &sql, const QVariantList &params) { db.connection()->Execute(sql, params); }

    void addCampaign(const QString &key, qint32 type, const QString &name = "Spring, Sale")
    {
        exec("INSERT INTO qdmrktcmp (RecID, CampaignType, CampaignName) VALUES (?, ?, ?)", {key, type, name});
    }
    void addItem(const QString &campaign, const QString &key, qint32 interval)
    {
        // The message file name is made from the item key, so item I0 gives "/m/I0.txt", which
        // later checks expect.
        exec("INSERT INTO qdmrktcmpitems (RecID, CampaignRecID, Interval, MessageFileName) VALUES (?, ?, ?, ?)",
             {key, campaign, interval, "/m/" + key + ".txt"});
    }
    void addMember(const QString &campaign, const QString &account, const QVariant &email, const QDateTime &since,
                   bool withContact = true)
    {
        if (withContact)
            exec("INSERT OR IGNORE INTO qdclients (Account, EMail) VALUES (?, ?)", {account, email});
        exec("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES (?, ?, ?, ?)",
             {ids->GetNextRecordID(), account, campaign, since});
    }
    void markSent(const QString &campaign, const QString &item, const QString &account)
    {
        // Sent rows carry a fixed history key "OLDRUN" and the run day, so each processor sees
        // them as sends from an earlier run.
        exec("INSERT INTO qdsentitems (RecID, Account, CampaignItemRecID, CampaignRecID, HistoryRecID, SentDate) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {ids->GetNextRecordID(), account, item, campaign, "OLDRUN", at(RunDay)});
    }
    int historyRows(const QString &campaign)
    {
        db::Recordset rs;
        // Counts the campaign's run rows; the single COUNT(*) value is read as field 0.
        rs.Open("SELECT COUNT(*) AS n FROM qdmrktcmphistory WHERE CampaignRecID = ?", db.connection(), {campaign});
        return rs.Fields(0).toInt();
    }

    // LoadData must come before Process, and FailuresEndTheRun shows Process throws without it.
    // Every processor in a test shares the fixture's ID generator and queue object.
    std::unique_ptr<qdCampaignProcessor> processor(const QString &campaign, const QDate &day = RunDay)
    {
        auto p = std::make_unique<qdCampaignProcessor>();
        p->setConnection(db.connection());
        p->IDGenerator = ids;
        p->CampaignRecID = campaign;
        p->CurrentDate = at(day);
        p->UseMessageQueue = true;
        p->MessageQueue = queue;
        p->LoadData();
        return p;
    }

    // Runs the processor into a fresh queue file and reads the file back.
    QList<qdCampaignMsg> run(qdCampaignProcessor &p)
    {
        // Each run writes to the same file name in the temporary directory, so only the latest
        // run's file is read back.
        queue->setMessageQueueFileName(dir.filePath("queue.txt"));
        EXPECT_TRUE(queue->OpenQueueWrite());
        p.Process();
        queue->CloseQueue();
        EXPECT_TRUE(queue->OpenQueueRead());
        QList<qdCampaignMsg> lines;
        while (auto m = queue->ReadMessage())
            lines << *m;
        queue->CloseQueue();
        // The file's lines must equal what the processor collected, so each test checks the
        // written queue and the in-memory collection together.
        EXPECT_EQ(lines, collected(p));
        return lines;
    }

    static QList<qdCampaignMsg> collected(const qdCampaignProcessor &p)
    {
        QList<qdCampaignMsg> out;
        // Messages are numbered from 1 to Count(), the numbering Message(n) expects.
        for (qint32 n = 1; n <= p.Messages().Count(); ++n)
            out << p.Message(n);
        return out;
    }

    // "address item" for every queued message, in queue order.
    static QStringList summary(const QList<qdCampaignMsg> &messages)
    {
        QStringList out;
        for (const qdCampaignMsg &m : messages)
            out << m.Email + u' ' + m.CampaignItemRecID;
        return out;
    }

    TempDatabase db;
    // The temporary directory must stay declared above dir, because members are initialised in
    // declaration order and dir takes its path.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    // One generator serves both the fixture's inserted rows and the processors' own rows.
    std::shared_ptr<idgen> ids = std::make_shared<idgen>();
    std::shared_ptr<qdmsgqueue> queue = std::make_shared<qdmsgqueue>();
};

} // namespace

TEST_F(CampaignRun, SequentialOffsetQueuesDueUnsentMessagesUntilSent)
{
    // Type 1 queues every item whose interval in days has been reached since the member joined.
    // With intervals 14, 0 and 7 and a member who joined ten days earlier, I0 and I7 are due, in
    // interval order, while I14 waits.
    addCampaign("C1", 1);
    addItem("C1", "I14", 14);
    addItem("C1", "I0", 0);
    addItem("C1", "I7", 7);
    // Joined at 09:00 on 5 January, under ten full days before the run at midnight on the 15th,
    // yet I7 is due, because days are counted by date.
    addMember("C1", "K1", "a@x.com", at(RunDay.addDays(-10), 9));

    auto p = processor("C1");
    QSignalSpy status(p.get(), &qdCampaignProcessor::StatusChange);
    const QList<qdCampaignMsg> queued = run(*p);
    EXPECT_EQ(summary(queued), QStringList({"a@x.com I0", "a@x.com I7"}));
    ASSERT_EQ(status.size(), 1);
    // One status signal per member: the address, then member 1 of 1.
    EXPECT_EQ(status[0], QVariantList({"a@x.com", 1, 1}));

    qdCampaignMsg expected;
    expected.Email = "a@x.com";
    expected.MessageFileName = "/m/I0.txt";
    expected.Account = "K1";
    expected.CampaignItemRecID = "I0";
    expected.CampaignName = "Spring, Sale";
    expected.CampaignRecID = "C1";
    // The history key is that of the run row this processor wrote; the type and send date are
    // carried as text, the date in ISO form.
    expected.HistoryRecID = p->History()->RecID;
    expected.CampaignType = "1";
    expected.SendDate = "2004-01-15";
    EXPECT_EQ(queued[0], expected);
    EXPECT_EQ(p->LastRunEffectiveDate(), at(RunDay));

    markSent("C1", "I0", "K1");
    markSent("C1", "I7", "K1");
    // A fresh processor adds its own run row even when nothing is due, so after two runs there are
    // two rows.
    EXPECT_TRUE(run(*processor("C1")).isEmpty());
    EXPECT_EQ(historyRows("C1"), 2);
}

TEST_F(CampaignRun, SequentialOffsetCountsWholeCalendarDays)
{
    addCampaign("C1", 1);
    addItem("C1", "I0", 0);
    addItem("C1", "I1", 1);
    addItem("C1", "I40000", 40000);
    addMember("C1", "K1", "a@x.com", at(RunDay));                     // 0 days
    addMember("C1", "K2", "b@x.com", at(RunDay.addDays(-1), 23, 59)); // 1 day, though 1 minute
    addMember("C1", "K3", "c@x.com", DateValues::zeroDate());         // about 38,000 days
    addMember("C1", "K4", "d@x.com", at(RunDay, 10));                 // later on the run day: waits
    addMember("C1", "K5", "e@x.com", at(RunDay.addDays(-2)));         // after the long count: still run

    // In member address order: K1 joined on the run day and gets only I0. K2 joined one minute
    // before, on the previous date, and gets I1 as well. K4 joined later on the run day and gets
    // nothing. K5 shows that the very long count for K3 does not upset the members after it.
    EXPECT_EQ(summary(run(*processor("C1"))), QStringList({"a@x.com I0", "b@x.com I0", "b@x.com I1", "c@x.com I0",
                                                           "c@x.com I1", "e@x.com I0", "e@x.com I1"}));
    // Only after many more days is the 40000-day item due, and only for the member with the zero
    // join date.
    EXPECT_EQ(summary(run(*processor("C1", QDate(2012, 1, 1)))).filter("I40000"), QStringList({"c@x.com I40000"}));
}

TEST_F(CampaignRun, IncrementalQueuesTheFirstUnreceivedMessage)
{
    // Type 2 queues only the first item the member has not received.
    addCampaign("C1", 2);
    addItem("C1", "I1", 1);
    addItem("C1", "I2", 2);
    addMember("C1", "K1", "a@x.com", at(RunDay.addDays(-1)));

    EXPECT_EQ(summary(run(*processor("C1"))), QStringList({"a@x.com I1"}));
    // A run does not write its own sent rows, so running again queues I1 again.
    EXPECT_EQ(summary(run(*processor("C1"))), QStringList({"a@x.com I1"}));
    // The database compares keys without regard to ASCII case; so does the sent test.
    markSent("C1", "i1", "k1");
    // A sent row for another campaign does not count, so once I1 is sent the next run moves on to
    // I2 and not past it.
    markSent("OTHER", "I2", "K1");
    EXPECT_EQ(summary(run(*processor("C1"))), QStringList({"a@x.com I2"}));
    markSent("C1", "I2", "K1");
    EXPECT_TRUE(run(*processor("C1")).isEmpty());
}

// Kept in memory or read member by member, the campaign's sent rows give
// every member the same messages, so the queue is the same byte for byte.
// The rows are the ones where the database's comparison decides: another
// ASCII case, a non-ASCII capital (another letter), a zero byte (the
// comparison stops there), an empty account, rows of other campaigns, of
// messages not in the list and with Null fields, a member listed twice,
// addresses alike but for case, and more than 64 messages; then enough
// members that the memory kept grows, and a limit that stops it halfway.
TEST_F(CampaignRun, SentRowsKeptInMemoryQueueWhatTheMemberByMemberReadQueues)
{
    // Two accounts that differ in ASCII case before the zero byte and in the letter after it.
    const QString zeroA = QString("A") + QChar(0) + "x", zeroB = QString("a") + QChar(0) + "y";
    for (const qint32 type : {1, 2}) {
        const QString c = "C" + QString::number(type);
        // Two-digit numbers keep the item keys in the same order as their numbers, for example
        // C1I05 before C1I10.
        auto item = [&](int i) { return c + QString::asprintf("I%02d", i); };
        addCampaign(c, type);
        for (int i = 0; i < 70; ++i)
            addItem(c, item(i), i % 3);
        const QDateTime since = at(RunDay.addDays(-30));
        addMember(c, "K1", "b@x.com", since);
        // K1 is listed twice, so type 2 queues its message twice, as the expected list below
        // shows.
        addMember(c, "K1", "b@x.com", since);
        // A lower-cased key and account still match, so item 0 counts as sent to K1 and its first
        // unreceived item becomes item 3.
        markSent(c, item(0).toLower(), "k1");
        markSent(c, item(65), "K1");
        addMember(c, "K2", "B@x.com", since);
        markSent(c, item(1), "K2");
        markSent("OTHER", item(2), "K2");
        addMember(c, "\u00c43", "c@x.com", since);
        markSent(c, item(0), "\u00e43");
        addMember(c, zeroA, "d@x.com", since);
        markSent(c, item(0), zeroB);
        addMember(c, "", "e@x.com", since);
        markSent(c, item(2), "");
        addMember(c, "K7", "f@x.com", since);
        markSent(c, "NOPE", "K7");
        exec("INSERT INTO qdsentitems (RecID, Account, CampaignItemRecID, CampaignRecID) VALUES (?, ?, ?, ?), "
             "(?, ?, ?, ?)",
             {ids->GetNextRecordID(), "K7", QVariant(), c, ids->GetNextRecordID(), QVariant(), item(0), c});
        addMember(c, "K8", "g@x.com", since);
        // Members in another order than their accounts, each with some of
        // the messages, a third of them under the account in capitals.
        const QString numbers = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999), "
                                "m(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM m WHERE j < 69) ";
        // Since 7919 shares no factor with 2000, i times 7919 mod 2000 reorders 0 to 1999 with no
        // repeats, so address order differs from account order.
        exec(numbers + "INSERT OR IGNORE INTO qdclients (Account, EMail) SELECT printf('Bulk-%05d-account', i), "
                       "printf('h%05d@x.com', (i * 7919) % 2000) FROM n",
             {});
        exec(numbers + "INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) "
                       "SELECT ?1 || printf('M%05d', i), printf('Bulk-%05d-account', i), ?1, ?2 FROM n",
             {c, since});
        // A member gets a sent row for message j when (7i + 3j) mod 5 is below 2, unless i is a
        // multiple of 11. For example, i = 1, j = 1 gives 10 mod 5 = 0, a row; i = 1, j = 0 gives
        // 2, none. A third of the members have their account in capitals.
        exec(numbers + "INSERT INTO qdsentitems (RecID, Account, CampaignItemRecID, CampaignRecID) "
                       "SELECT ?1 || printf('S%05d-%02d', i, j), CASE WHEN i % 3 = 0 THEN upper(printf('Bulk-%05d-account', i)) "
                       "ELSE printf('Bulk-%05d-account', i) END, ?1 || printf('I%02d', j), ?1 FROM n, m "
                       "WHERE (i * 7 + j * 3) % 5 < 2 AND i % 11 <> 0",
             {c});

        // Three memory limits for sent rows; the queue written under the first is the one the
        // other two must equal byte for byte.
        const qsizetype limits[] = {0, 100 << 10, 1 << 20};
        QByteArray queues[3];
        for (const int kept : {0, 1, 2}) {
            auto p = processor(c);
            p->SentItemsMemoryLimit = limits[kept];
            const QList<qdCampaignMsg> queued = run(*p);
            // The first unreceived message by interval (0, 3, 6, ... come first).
            if (type == 2) {
                EXPECT_EQ(summary(queued).mid(0, 8),
                          QStringList({"b@x.com " + item(3), "b@x.com " + item(3), "B@x.com " + item(0),
                                       "c@x.com " + item(0), "d@x.com " + item(3), "e@x.com " + item(0),
                                       "f@x.com " + item(0), "g@x.com " + item(0)}));
            }
            QFile file(dir.filePath("queue.txt"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Each run has its own history key, so it is replaced by a fixed text before the bytes
            // are compared.
            queues[kept] = file.readAll().replace(p->History()->RecID.toUtf8(), "RUN");
        }
        // Without this, three empty queues would pass as equal.
        EXPECT_FALSE(queues[0].isEmpty());
        EXPECT_TRUE(queues[1] == queues[0]) << "campaign type " << type << ", limit stops the keeping halfway";
        EXPECT_TRUE(queues[2] == queues[0]) << "campaign type " << type << ", all kept";
    }
}

TEST_F(CampaignRun, ListAndScheduleCampaignsQueueEverythingWithoutEvents)
{
    // Types 0, 203 and 7 queue every item to every member, whatever their join dates and sent
    // rows.
    for (const qint32 type : {0, 203, 7}) {
        const QString campaign = "C" + QString::number(type);
        addCampaign(campaign, type);
        addItem(campaign, campaign + "A", 5);
        addItem(campaign, campaign + "B", 0);
        addMember(campaign, campaign + "K1", "b@x.com", at(RunDay));
        addMember(campaign, campaign + "K2", "a@x.com", at(RunDay.addDays(-3)));
        markSent(campaign, campaign + "A", campaign + "K1");

        auto p = processor(campaign);
        QSignalSpy status(p.get(), &qdCampaignProcessor::StatusChange);
        const QList<qdCampaignMsg> queued = run(*p);
        const QString a = campaign + "A", b = campaign + "B";
        // Members in address order, each member's items in interval order: B (interval 0) before A
        // (interval 5). K1 still gets A, though A is marked sent, and though K1 joined on the run
        // day.
        EXPECT_EQ(summary(queued), QStringList({"a@x.com " + b, "a@x.com " + a, "b@x.com " + b, "b@x.com " + a}));
        // These types send no status signals, yet the run still writes one run row.
        EXPECT_EQ(status.size(), 0);
        EXPECT_EQ(historyRows(campaign), 1);
        for (const qdCampaignMsg &m : queued) {
            EXPECT_EQ(m.HistoryRecID, p->History()->RecID);
            EXPECT_EQ(m.CampaignType, QString::number(type));
        }
    }
}

TEST_F(CampaignRun, MemberRowsInAddressOrderWithPlaceholdersAnnouncedButSkipped)
{
    addCampaign("C1", 2);
    addItem("C1", "I1", 0);
    addMember("C1", "K1", "b@x.com", at(RunDay));
    addMember("C1", "K2", "A@x.com", at(RunDay));
    addMember("C1", "K3", "~TMP123", at(RunDay));
    addMember("C1", "K4", "~tMpabc@x.com", at(RunDay));
    addMember("C1", "K5", QVariant(), at(RunDay));          // no address: queued, empty
    addMember("C1", "K6", "b@x.com", at(RunDay));           // same address: both queued
    addMember("C1", "K7", "c@x.com", at(RunDay), false);    // no contact row: not a member row
    addMember("C1", "K8", "~tm", at(RunDay));

    auto p = processor("C1");
    QSignalSpy status(p.get(), &qdCampaignProcessor::StatusChange);
    const QList<qdCampaignMsg> queued = run(*p);
    // The Null address comes first, as an empty text.
    EXPECT_EQ(summary(queued), QStringList({" I1", "A@x.com I1", "b@x.com I1", "b@x.com I1", "~tm I1"}));
    QStringList announced;
    for (int i = 0; i < status.size(); ++i) {
        announced << status[i][0].toString();
        EXPECT_EQ(status[i][1].toInt(), i + 1);
        // The third value counts member rows: eight memberships less K7, which has no contact row,
        // gives 7.
        EXPECT_EQ(status[i][2].toInt(), 7);
    }
    // "~tm" before "~TMP123" shows the order ignores ASCII case, since in raw byte order 'T' sorts
    // before 't'.
    EXPECT_EQ(announced, QStringList({"", "A@x.com", "b@x.com", "b@x.com", "~tm", "~TMP123", "~tMpabc@x.com"}));
}

TEST_F(CampaignRun, EmptyCampaignsStillLeaveOneRunRow)
{
    addCampaign("NOITEMS", 1);
    addMember("NOITEMS", "K1", "a@x.com", at(RunDay));
    addCampaign("NOMEMBERS", 2);
    addItem("NOMEMBERS", "I1", 0);
    // This member joins the day after the run, so the campaign has no member rows to run.
    addMember("NOMEMBERS", "K2", "b@x.com", at(RunDay.addDays(1)));

    for (const QString campaign : {"NOITEMS", "NOMEMBERS"}) {
        auto p = processor(campaign);
        QSignalSpy status(p.get(), &qdCampaignProcessor::StatusChange);
        EXPECT_TRUE(run(*p).isEmpty());
        // With no items, the one member is still announced, once.
        EXPECT_EQ(status.size(), campaign == "NOITEMS" ? 1 : 0);
        EXPECT_EQ(historyRows(campaign), 1);
    }
}

TEST_F(CampaignRun, FailuresEndTheRun)
{
    addCampaign("C1", 0);
    addItem("C1", "I1", 0);
    addMember("C1", "K1", "a@x.com", at(RunDay));
    addMember("C1", "K2", "b@x.com", at(RunDay));

    // Process before LoadData: no campaign, no run row.
    qdCampaignProcessor unloaded;
    unloaded.setConnection(db.connection());
    EXPECT_THROW(unloaded.Process(), HbqdError);
    // No run row is written, not even one with an empty key.
    EXPECT_EQ(historyRows(""), 0);

    // No queue to write to: the run row stays and the first message is collected.
    auto noQueue = processor("C1");
    // UseMessageQueue stays true with no queue object, so the first write throws after that
    // message was collected.
    noQueue->MessageQueue.reset();
    try {
        noQueue->Process();
        FAIL() << "a write to a closed queue must end the run";
    } catch (const HbqdError &e) {
        EXPECT_EQ(e.number(), HbqdError::BadFileNameOrNumber);
    }
    EXPECT_EQ(noQueue->Messages().Count(), 1);
    EXPECT_EQ(historyRows("C1"), 1);

    // A campaign the database cannot read is not run as an empty one.
    db.connection()->Execute("ALTER TABLE qdmrktcmp RENAME TO hidden");
    qdCampaignProcessor unreadable;
    unreadable.setConnection(db.connection());
    unreadable.CampaignRecID = "C1";
    EXPECT_THROW(unreadable.LoadData(), HbqdError);
    db.connection()->Execute("ALTER TABLE hidden RENAME TO qdmrktcmp");

    // A run whose row cannot be saved queues nothing.
    auto unsaved = processor("C1");
    // Dropping the table after LoadData lets the run start but makes saving its row fail.
    db.connection()->Execute("DROP TABLE qdmrktcmphistory");
    EXPECT_THROW(run(*unsaved), HbqdError);
    // The failed save leaves no messages collected, no History() object and nothing in the queue.
    EXPECT_EQ(unsaved->Messages().Count(), 0);
    EXPECT_FALSE(unsaved->History());
    EXPECT_EQ(queue->Count(), 0);
}

TEST_F(CampaignRun, KeysAreQuotedNotSpliced)
{
    // Spliced into SQL text, this key would close the quote and add an always-true condition. Only
    // this campaign's single message is queued, so the key was bound as a value.
    const QString key = "O'Brien') OR ('1'='1";
    addCampaign(key, 1);
    addCampaign("OTHER", 1);
    addItem(key, "I'1", 0);
    addItem("OTHER", "I2", 0);
    addMember(key, "K'1", "a@x.com", at(RunDay));
    addMember("OTHER", "K2", "b@x.com", at(RunDay));

    EXPECT_EQ(summary(run(*processor(key))), QStringList({"a@x.com I'1"}));
    markSent(key, "I'1", "K'1");
    EXPECT_TRUE(run(*processor(key)).isEmpty());
}

TEST_F(CampaignRun, CollectionsReloadAndDelete)
{
    addCampaign("C1", 0);
    addItem("C1", "I2", 2);
    addItem("C1", "I1", 1);
    addMember("C1", "K1", "a@x.com", at(RunDay));

    auto p = processor("C1");
    // The items come back ordered by interval: I1 (1) first, though added after I2 (2).
    p->LoadData(); // a second load replaces the items
    ASSERT_EQ(p->CampaignItems().size(), 2);
    EXPECT_EQ(p->CampaignItem(1)->RecID, "I1");
    EXPECT_EQ(p->Campaign()->CampaignName, "Spring, Sale");
    // CampaignItem is numbered from 1, so 3 of two items is out of range and throws, as does
    // Message(1) before any run.
    EXPECT_THROW(p->CampaignItem(3), HbqdError);
    EXPECT_THROW(p->Message(1), HbqdError);
    EXPECT_EQ(p->LastRunDate(), DateValues::zeroDate());
    p->Delete(); // nothing to delete yet

    // With the queue off, Process still collects both type 0 messages, and Delete then removes the
    // run row but keeps them.
    p->UseMessageQueue = false;
    p->Process();
    EXPECT_EQ(p->Messages().Count(), 2);
    EXPECT_EQ(p->Message(2).CampaignItemRecID, "I2");
    EXPECT_EQ(historyRows("C1"), 1);
    p->Delete();
    EXPECT_EQ(historyRows("C1"), 0);
    EXPECT_EQ(p->Messages().Count(), 2);
}
