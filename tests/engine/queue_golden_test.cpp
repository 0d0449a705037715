// The bytes of a queue file, held against a file kept in the tests: three
// campaigns of three members (one of each kind of run) processed one after
// the other into one open queue, as the several-campaigns window does.
// The run keys differ on every run and stand in the file as @RUN1@ to @RUN3@.
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "tests/support/TempDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate RunDay(2004, 1, 15);

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

TEST(QueueGolden, ThreeMemberCampaignsWriteTheKeptBytes)
{
    TempDatabase db;
    const auto c = db.connection();
    RecordSchema::ensure(*c);
    auto ids = std::make_shared<idgen>();
    auto exec = [&](const QString &sql, const QVariantList &params) { c->Execute(sql, params); };

    // A name with a comma and a quote, and texts beyond ASCII.
    const struct { const char *key; qint32 type; const char *name; } campaigns[] = {
        {"CSEQ", 1, "Spring, \"Sale\""}, {"CINC", 2, "Frühling"}, {"CALL", 0, "Standard"}};
    for (const auto &k : campaigns) {
        exec("INSERT INTO qdmrktcmp (RecID, CampaignType, CampaignName) VALUES (?, ?, ?)",
             {k.key, k.type, QString::fromUtf8(k.name)});
        for (int i = 0; i < 3; ++i)
            exec("INSERT INTO qdmrktcmpitems (RecID, CampaignRecID, Interval, MessageFileName) VALUES (?, ?, ?, ?)",
                 {QStringLiteral("%1-I%2").arg(k.key).arg(i), k.key, i * 7,
                  QStringLiteral("/home/ann/Nachrichten/Grüße %1.txt").arg(i)});
    }
    const struct { const char *account; const char *email; int daysAgo; } members[] = {
        {"ACC-B", "bob@example.com", 8}, {"ACC-Z", "Zoë@example.com", 30}, {"ACC-A", "", 1}};
    for (const auto &m : members) {
        exec("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)", {m.account, QString::fromUtf8(m.email)});
        for (const auto &k : campaigns)
            exec("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES (?, ?, ?, ?)",
                 {ids->GetNextRecordID(), m.account, k.key,
                  QDateTime(RunDay.addDays(-m.daysAgo), QTime(9, 30))});
    }
    // Bob has the first message of the sequential and the incremental campaign.
    for (const char *item : {"CSEQ-I0", "CINC-I0"})
        exec("INSERT INTO qdsentitems (RecID, Account, CampaignItemRecID, CampaignRecID, HistoryRecID, SentDate) "
             "VALUES (?, 'ACC-B', ?, ?, 'OLDRUN', ?)",
             {ids->GetNextRecordID(), item, QString::fromLatin1(item).left(4), QDateTime(RunDay, QTime())});

    QTemporaryDir dir;
    auto queue = std::make_shared<qdmsgqueue>();
    queue->setMessageQueueFileName(dir.filePath("~mqueue.txt"));
    ASSERT_TRUE(queue->OpenQueueWrite());
    QStringList runKeys;
    for (const auto &k : campaigns) {
        qdCampaignProcessor p;
        p.setConnection(c);
        p.IDGenerator = ids;
        p.CampaignRecID = k.key;
        p.CurrentDate = QDateTime(RunDay, QTime());
        p.UseMessageQueue = true;
        p.MessageQueue = queue;
        p.LoadData();
        p.Process();
        runKeys << p.History()->RecID;
    }
    queue->CloseQueue();

    QByteArray expected = fileBytes(HBQD_SOURCE_DIR "/tests/engine/golden/queue-three-members.txt");
    for (int i = 0; i < runKeys.size(); ++i)
        expected.replace(QStringLiteral("@RUN%1@").arg(i + 1).toUtf8(), runKeys[i].toUtf8());
    const QByteArray actual = fileBytes(queue->MessageQueueFileName());
    EXPECT_EQ(actual, expected) << "written:\n" << actual.toStdString();
}
