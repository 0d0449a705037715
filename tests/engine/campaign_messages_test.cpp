// The run's message collection, kept in memory up to a limit and in a
// temporary file beyond it: every message reads back as queued, in order and
// out of order, on both sides of the limit.
#include "hbQDSupport/engine/CampaignMessages.h"

#include "hbQDSupport/core/HbqdError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

TEST(CampaignMessages, ReadBackWhetherHeldInMemoryOrInTheFile)
{
    for (const qsizetype limit : {qsizetype(1) << 20, qsizetype(64)}) {
        SCOPED_TRACE(limit);
        CampaignMessages messages(limit);
        messages.start({"Spring, \"Sale\"", "1", "RUN", "2004-01-15"},
                       {{"C", "I0", "/m/0.txt"}, {"C", "I1", "/m/1.txt"}, {"C", "I2", "/m/2.txt"}});
        // Member m gets the messages whose number divides m + 1; every third gets none.
        QList<std::pair<QString, qint32>> expected;
        for (int m = 0; m < 3000; ++m) {
            // Some addresses hold double quotes, which their lines double.
            const QString email =
                m % 7 ? QString(m % 5 ? "zoë%1@example.com" : "\"zo\"\"ë\"%1@example.com").arg(m) : QString();
            messages.setRecipient(QStringLiteral("ACC%1").arg(m).toUtf8(), email.toUtf8());
            for (qint32 item = 0; item < 3; ++item) {
                if (m % 3 != 2 && (m + 1) % (item + 1) == 0) {
                    messages.append(item);
                    expected.append({email, item});
                    // The template's line is the line of the message as written field by field.
                    QByteArray line, written;
                    messages.line(item).append(line, messages.recipientEmail(), messages.recipientAccount());
                    QueueLineFormat::appendLine(written, QueueLineFormat::LineFields{{email.toUtf8(), QStringLiteral("/m/%1.txt").arg(item).toUtf8(),
                                                          QStringLiteral("ACC%1").arg(m).toUtf8(),
                                                          QStringLiteral("I%1").arg(item).toUtf8(),
                                                          QByteArray("Spring, \"Sale\""), "C", "RUN", "1",
                                                          "2004-01-15"}});
                    EXPECT_EQ(line, written);
                }
            }
        }
        ASSERT_EQ(messages.Count(), expected.size());
        auto check = [&](qint32 n) {
            const qdCampaignMsg msg = messages.Item(n);
            EXPECT_EQ(msg.Email, expected[n - 1].first) << n;
            EXPECT_EQ(msg.CampaignItemRecID, QStringLiteral("I%1").arg(expected[n - 1].second)) << n;
            EXPECT_EQ(msg.MessageFileName, QStringLiteral("/m/%1.txt").arg(expected[n - 1].second)) << n;
            EXPECT_EQ(msg.CampaignName, "Spring, \"Sale\"");
            EXPECT_EQ(msg.HistoryRecID, "RUN");
        };
        for (qint32 n = 1; n <= messages.Count(); ++n)
            check(n);
        for (int i = 0; i < 500; ++i)
            check(qint32(QRandomGenerator::global()->bounded(messages.Count()) + 1));
        check(messages.Count());
        EXPECT_THROW(messages.Item(0), HbqdError);
        EXPECT_THROW(messages.Item(messages.Count() + 1), HbqdError);
    }
}
