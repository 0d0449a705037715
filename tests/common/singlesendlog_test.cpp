#include "hbQDSupport/core/Settings.h"
#include "common/SingleSendLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SingleSendLogFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings::SingleSendLog.setValue(QString());
        Settings::Data.setValue(QStringLiteral("/db/contacts.db"));
    }
    void TearDown() override
    {
        Settings::SingleSendLog.setValue(QString());
        Settings::Data.setValue(QString());
    }
    QTemporaryDir folder;
};

} // namespace

TEST(SingleSendLogLine, QuotedAddressAndPathThenTheTimeBetweenNumberSigns)
{
    struct Case {
        const char *name;
        QString email, file;
        QDateTime sent;
        QString expected;
    };
    const QDate day(2026, 3, 3);
    const Case cases[] = {
        {"afternoon", "a@x.com", "/m/offer.txt", QDateTime(day, QTime(14, 5, 9)),
         "\"a@x.com\",\"/m/offer.txt\",#2026-03-03 14:05:09#\r\n"},
        {"midnight gives the date alone", "a@x.com", "/m/offer.txt", QDateTime(day, QTime(0, 0)),
         "\"a@x.com\",\"/m/offer.txt\",#2026-03-03#\r\n"},
        {"within midnight's second", "a@x.com", "/m/offer.txt", QDateTime(day, QTime(0, 0, 0, 400)),
         "\"a@x.com\",\"/m/offer.txt\",#2026-03-03#\r\n"},
        {"one second past midnight", "a@x.com", "/m/offer.txt", QDateTime(day, QTime(0, 0, 1)),
         "\"a@x.com\",\"/m/offer.txt\",#2026-03-03 00:00:01#\r\n"},
        {"quotes are not doubled", "o\"neil@x.com", "/m/\"q\".txt", QDateTime(day, QTime(9, 0)),
         "\"o\"neil@x.com\",\"/m/\"q\".txt\",#2026-03-03 09:00:00#\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SingleSendLog::line(c.email, c.file, c.sent), c.expected) << c.name;
}

TEST_F(SingleSendLogFile, ABlankSettingPutsTheLogBesideTheDatabaseAndRemembersIt)
{
    EXPECT_EQ(SingleSendLog::path(), QStringLiteral("/db/singlesend.log"));
    EXPECT_EQ(Settings::SingleSendLog.text(), QStringLiteral("/db/singlesend.log"));
    // Once stored, the log stays where it began even when the database moves.
    Settings::Data.setValue(QStringLiteral("/elsewhere/contacts.db"));
    EXPECT_EQ(SingleSendLog::path(), QStringLiteral("/db/singlesend.log"));
}

TEST_F(SingleSendLogFile, AppendsOneLinePerSendAndRefusesWhatIsNotAFile)
{
    Settings::Data.setValue(folder.filePath(QStringLiteral("contacts.db")));
    const QDateTime sent(QDate(2026, 3, 3), QTime(14, 5, 9));
    ASSERT_TRUE(SingleSendLog::append(QStringLiteral("a@x.com"), QStringLiteral("/m/offer.txt"), sent));
    ASSERT_TRUE(SingleSendLog::append(QStringLiteral("b@x.com"), QStringLiteral("/m/b.txt"), sent));
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("singlesend.log"))),
              QByteArray("\"a@x.com\",\"/m/offer.txt\",#2026-03-03 14:05:09#\r\n"
                         "\"b@x.com\",\"/m/b.txt\",#2026-03-03 14:05:09#\r\n"));

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a folder")));
    Settings::SingleSendLog.setValue(folder.filePath(QStringLiteral("a folder")));
    EXPECT_FALSE(SingleSendLog::append(QStringLiteral("a@x.com"), QStringLiteral("/m/offer.txt"), sent));
    Settings::SingleSendLog.setValue(QStringLiteral("/no such folder/singlesend.log"));
    EXPECT_FALSE(SingleSendLog::append(QStringLiteral("a@x.com"), QStringLiteral("/m/offer.txt"), sent));
}
