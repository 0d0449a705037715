/*
 * Tests the campaign message queue file. qdmsgqueue writes each qdCampaignMsg as one CRLF-ended
 * line of nine double-quoted, comma-separated fields, and reads those lines back in file order. A
 * writer calls OpenQueueWrite, then WriteMessage for each message, then CloseQueue. A reader calls
 * OpenQueueRead and then ReadMessage until it yields nothing. Count and SkippedLines report good
 * and rejected lines without an open reader. The tests also check file permissions, default paths,
 * data kept when CloseQueue is never called, and a disk that fills while writing.
 */
#include "common/core/AppPaths.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every field is set, and the campaign name holds a comma that quoting must keep inside one field.
// The golden line in the first test shows the field order in the file follows the assignments
// here.
qdCampaignMsg sample()
{
    qdCampaignMsg m;
    m.Email = "a@x.com";
    m.MessageFileName = "/m/a.txt";
    m.Account = "K1";
    m.CampaignItemRecID = "I1";
    m.CampaignName = "Spring, Sale";
    m.CampaignRecID = "C1";
    m.HistoryRecID = "H1";
    m.CampaignType = "2";
    m.SendDate = "2004-01-15";
    return m;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing file and an empty file both give empty bytes here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class MessageQueue : public testing::Test
{
protected:
    // Defaults to queue.txt inside the test's temporary folder.
    QString path(const QString &name = "queue.txt") const { return dir.filePath(name); }

    // Writes the messages to a fresh queue and reads them all back.
    QList<qdCampaignMsg> roundTrip(const QList<qdCampaignMsg> &messages)
    {
        qdmsgqueue writer;
        writer.setMessageQueueFileName(path());
        // EXPECT rather than ASSERT: the helper carries on, and a write with no open file throws,
        // as WritingWithoutAnOpenFileFails shows.
        EXPECT_TRUE(writer.OpenQueueWrite());
        for (const qdCampaignMsg &m : messages)
            writer.WriteMessage(m);
        writer.CloseQueue();
        return readAll(path());
    }

    static QList<qdCampaignMsg> readAll(const QString &file)
    {
        qdmsgqueue reader;
        reader.setMessageQueueFileName(file);
        EXPECT_TRUE(reader.OpenQueueRead());
        QList<qdCampaignMsg> out;
        // Reading stops at the first empty result. The check after the loop shows a further read
        // past the end stays empty.
        while (auto m = reader.ReadMessage())
            out << *m;
        EXPECT_FALSE(reader.ReadMessage());
        reader.CloseQueue();
        return out;
    }

    // Declared before dir, so it is constructed first and dir gets a folder that exists.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
};

} // namespace

TEST_F(MessageQueue, WritesTheExactLineAndReadsItBack)
{
    qdCampaignMsg empty;
    empty.Email = "b@x.com";
    // A message with only Email set writes "" for each of its eight other fields and reads back
    // equal.
    const QList<qdCampaignMsg> read = roundTrip({sample(), empty});
    EXPECT_EQ(fileBytes(path()),
              "\"a@x.com\",\"/m/a.txt\",\"K1\",\"I1\",\"Spring, Sale\",\"C1\",\"H1\",\"2\",\"2004-01-15\"\r\n"
              "\"b@x.com\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], sample());
    EXPECT_EQ(read[1], empty);
}

TEST_F(MessageQueue, QuotesInsideFieldsSurviveAndKeepLaterFieldsInPlace)
{
    qdCampaignMsg quoted = sample();
    quoted.CampaignName = "Spring \"Sale\", \"";
    quoted.Email = "\"Ann\" <a@x.com>";
    const QList<qdCampaignMsg> read = roundTrip({quoted, sample()});
    EXPECT_TRUE(fileBytes(path()).startsWith("\"\"\"Ann\"\" <a@x.com>\","));
    EXPECT_TRUE(fileBytes(path()).contains(",\"Spring \"\"Sale\"\", \"\"\",\"C1\","));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], quoted);
    EXPECT_EQ(read[1], sample());
}

TEST_F(MessageQueue, NonAsciiTextRoundTripsAsUtf8)
{
    qdCampaignMsg m = sample();
    m.CampaignName = QString::fromUtf8("Fête d’été");
    const QList<qdCampaignMsg> read = roundTrip({m});
    // Non-ASCII text is stored as its UTF-8 bytes inside the quotes.
    EXPECT_TRUE(fileBytes(path()).contains(QString::fromUtf8("\"Fête d’été\"").toUtf8()));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0], m);
}

TEST_F(MessageQueue, EachLineIsReadOnItsOwnAndBadLinesAreSkippedAndCounted)
{
    const QByteArray good = "\"a@x.com\",\"/m/a.txt\",\"K1\",\"I1\",\"Spring, Sale\",\"C1\",\"H1\",\"2\",\"2004-01-15\"";
    qdCampaignMsg second = sample();
    second.Email = "c@x.com";
    // Blanks around fields and LF-only line ends read like the writer's own lines.
    const QByteArray secondLine = " \"c@x.com\" ,\"/m/a.txt\",\"K1\",\"I1\",\"Spring, Sale\",\"C1\",\"H1\",\"2\",\"2004-01-15\"";
    // Eight lines: three good ones (the LF-ended line with blanks around a field, and the last one
    // with no line end, both count) and five skipped ones (blank, eight fields, stray quote,
    // unquoted, and the long run of x).
    writeBytes(path(), good + "\r\n"
                           "\r\n"                                                         // blank
                           "\"b@x.com\",\"/m/b.txt\",\"K1\",\"I1\",\"S\",\"C1\",\"H1\",\"2\"\r\n"   // eight fields
                           "\"d@x.com\",\"/m/\"d.txt\",\"K1\",\"I1\",\"S\",\"C1\",\"H1\",\"2\",\"2004-01-15\"\r\n" // stray quote
                           + secondLine + "\n"
                           "a@x.com,/m/a.txt,K1,I1,S,C1,H1,2,2004-01-15\r\n"              // unquoted
                           + QByteArray(QueueLineReader::MaxLineBytes, 'x') + "\r\n"       // too long
                           + good);                                                       // no final line end
    qdmsgqueue q;
    q.setMessageQueueFileName(path());
    // Count reads the file without OpenQueueRead and already sets SkippedLines.
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(q.SkippedLines(), 5);
    ASSERT_TRUE(q.OpenQueueRead());
    QList<qdCampaignMsg> read;
    while (auto m = q.ReadMessage())
        read << *m;
    q.CloseQueue();
    // Reading the file again after Count leaves the skip count at five, so it is not added twice.
    EXPECT_EQ(q.SkippedLines(), 5);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0], sample());
    EXPECT_EQ(read[1], second);
    EXPECT_EQ(read[2], sample());
}

TEST_F(MessageQueue, OnlyARegularFileOpensForReading)
{
    qdmsgqueue q;
    // A character device and then a folder are both refused, and Count gives 0 for the device.
    q.setMessageQueueFileName("/dev/zero");
    EXPECT_FALSE(q.OpenQueueRead());
    EXPECT_EQ(q.Count(), 0);
    q.setMessageQueueFileName(tmp.path());
    EXPECT_FALSE(q.OpenQueueRead());
}

TEST_F(MessageQueue, CountsLinesOfAFile)
{
    roundTrip({sample(), sample(), sample()});
    qdmsgqueue q;
    q.setMessageQueueFileName(path());
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(readAll(path()).size(), 3);
}

TEST_F(MessageQueue, MissingFileAndMissingFolder)
{
    qdmsgqueue q;
    q.setMessageQueueFileName(path("missing.txt"));
    EXPECT_FALSE(q.OpenQueueRead());
    EXPECT_FALSE(q.ReadMessage());
    EXPECT_EQ(q.Count(), 0);

    q.setMessageQueueFileName(path("no/such/folder/queue.txt"));
    // The missing folders are not created, and the name is kept as given.
    EXPECT_FALSE(q.OpenQueueWrite());
    EXPECT_EQ(q.MessageQueueFileName(), path("no/such/folder/queue.txt"));
}

TEST_F(MessageQueue, OpenForWritingReplacesAnOldFile)
{
    writeBytes(path(), "old content\r\n");
    qdmsgqueue q;
    q.setMessageQueueFileName(path());
    ASSERT_TRUE(q.OpenQueueWrite());
    q.CloseQueue();
    EXPECT_TRUE(fileBytes(path()).isEmpty());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // After a replace, no group or other permission bits are set on the queue file.
    EXPECT_FALSE(QFile::permissions(path()) & others);
}

TEST_F(MessageQueue, WritingWithoutAnOpenFileFails)
{
    qdmsgqueue q;
    try {
        q.WriteMessage(sample());
        FAIL() << "a write without an open file must fail";
    } catch (const HbqdError &e) {
        // No file name was ever set, and the error is BadFileNameOrNumber.
        EXPECT_EQ(e.number(), HbqdError::BadFileNameOrNumber);
    }
    q.setMessageQueueFileName(path());
    ASSERT_TRUE(q.OpenQueueWrite());
    q.CloseQueue();
    // After CloseQueue, a write throws again.
    EXPECT_THROW(q.WriteMessage(sample()), HbqdError);
}


// A window that ends without CloseQueue (an error, the user closing it) must
// not lose the lines it was told were written.
TEST_F(MessageQueue, LinesWrittenSurviveAQueueDroppedWithoutClosing)
{
    {
        // Leaving this scope destroys the queue without CloseQueue, and both lines must still be
        // on disk.
        qdmsgqueue q;
        q.setMessageQueueFileName(path());
        ASSERT_TRUE(q.OpenQueueWrite());
        q.WriteMessage(sample());
        q.WriteMessage(sample());
    }
    EXPECT_EQ(readAll(path()).size(), 2);
}
// A queue missing lines must never be sent: a full disk says so, and the
// partial file goes, whether the disk fills while lines are written or when
// the last ones are handed over at the close.
TEST_F(MessageQueue, AFullDiskSaysSoAndLeavesNoPartialQueue)
{
    SmallDisk disk(16);
    // Needs a small disk mounted for the test; the test is skipped, with the reason, where none
    // can be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    for (const int lines : {3000, 300}) { // about 250 KiB and 25 KiB
        const QString queue = disk.filePath(QStringLiteral("~mqueue.txt"));
        qdmsgqueue q;
        q.setMessageQueueFileName(queue);
        ASSERT_TRUE(q.OpenQueueWrite());
        try {
            for (int i = 0; i < lines; ++i)
                q.WriteMessage(sample());
            q.CloseQueue();
            ADD_FAILURE() << lines << " lines fitted on the small disk";
        } catch (const HbqdError &e) {
            // The exact text the user is shown when the disk fills up.
            EXPECT_EQ(e.message(), QStringLiteral("The disk is full (No space left on device).")) << lines;
        }
        // The partial file is deleted, so no incomplete queue is left to send.
        EXPECT_FALSE(QFile::exists(queue)) << lines;
        // Called again after the failure; it must not throw.
        q.CloseQueue(); // nothing left to close
    }
}

TEST_F(MessageQueue, ResolvesTheDefaultPaths)
{
    qdmsgqueue q;
    // With no name set, the queue goes under AppPaths::dataFolder(), which the test expects to be
    // HBQD_HOME.
    ASSERT_TRUE(q.OpenQueueWrite());
    q.CloseQueue();
    EXPECT_EQ(q.MessageQueueFileName(), AppPaths::dataFolder() + "/~mqueue.txt");
    EXPECT_EQ(QDir(AppPaths::dataFolder()).absolutePath(),
              QDir(qEnvironmentVariable("HBQD_HOME")).absolutePath());

    qdmsgqueue rooted;
    rooted.setRootFolder(tmp.path());
    // A name of blanks only counts as no name, so the root folder plus ~mqueue.txt is used.
    rooted.setMessageQueueFileName("   ");
    ASSERT_TRUE(rooted.OpenQueueWrite());
    rooted.CloseQueue();
    EXPECT_EQ(rooted.MessageQueueFileName(), tmp.path() + "/~mqueue.txt");

    const QString workingFolder = QDir::currentPath();
    // The working folder and the root folder are both tmp, so the blank-led name " q.txt" lands in
    // tmp however it is resolved. Because the check before it is only an EXPECT, the working
    // folder is always restored.
    QDir::setCurrent(tmp.path());
    qdmsgqueue spaced;
    spaced.setMessageQueueFileName(" q.txt");
    spaced.setRootFolder(tmp.path() + "/");
    EXPECT_TRUE(spaced.OpenQueueWrite());
    spaced.CloseQueue();
    QDir::setCurrent(workingFolder);
    // The leading blank stays part of the name and is not trimmed.
    EXPECT_EQ(spaced.MessageQueueFileName(), " q.txt");
    EXPECT_TRUE(QFile::exists(path(" q.txt")));
}
