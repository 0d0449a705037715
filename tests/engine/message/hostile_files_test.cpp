// Paths that name something other than a small regular file, as a message
// file or as an attached or inline item: refused at once, nothing sent.
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedSmtpPeer.h"
#include "tests/support/TestFiles.h"
#include "hbQDSupport/core/Settings.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each test gets a temporary folder holding a FIFO, a scripted SMTP peer that accepts one session,
// and a client aimed at that peer; peer.connections() then shows whether anything was sent.
class HostileFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The named pipe has no writer, so a plain open for reading would block; the timing check
        // in the first test would catch a loader that opens a path before checking what it is.
        // ASSERT stops the test if the pipe cannot be made.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        client->setMailServer(QStringLiteral("127.0.0.1"));
        client->Port = peer.port();
        client->Sender = QStringLiteral("a@x.com");
        client->CommandTimeout = 2;
    }
    void TearDown() override
    {
        // The size limits are global settings; writing them back here keeps the 1 MB limits of the
        // size test from reaching tests that run after it.
        Settings::AttachmentSizeLimitMB.setValue(QString());
        Settings::MessageFileSizeLimitMB.setValue(QString());
    }

    // Every call gives a new message that shares the fixture's one client, so any send would reach
    // the peer.
    std::unique_ptr<qdMessage> message()
    {
        auto m = std::make_unique<qdMessage>();
        m->esmtp = client;
        m->Recipient = QStringLiteral("b@y.com");
        return m;
    }

    struct Case
    {
        const char *name;
        QString path;
    };
    // A character device, the FIFO, the temporary folder itself and a name that does not exist;
    // the tests expect the first three to fail exactly like the fourth.
    QList<Case> notRegular() const
    {
        return {{"a device", QStringLiteral("/dev/zero")}, {"a FIFO without a writer", fifo}, {"a folder", dir.path()},
                {"missing", dir.filePath(QStringLiteral("gone.txt"))}};
    }

    QTemporaryDir dir;
    // Must stay declared after dir: members are initialized in declaration order, and this
    // initializer uses dir.
    QString fifo = dir.filePath(QStringLiteral("pipe"));
    ScriptedSmtpPeer peer{{ScriptedSmtpPeer::accepting()}};
    std::shared_ptr<dvoESMTP> client = std::make_shared<dvoESMTP>();
};

TEST_F(HostileFiles, AMessageFileThatIsNotARegularFileFailsLikeAMissingOne)
{
    for (const Case &c : notRegular()) {
        QElapsedTimer clock;
        clock.start();
        auto m = message();
        // Loading does not throw: the refusal is kept in Error() and ErrorMessage(), and Send
        // later returns FileNotFound instead of sending.
        m->setMessageFileName(c.path);
        EXPECT_TRUE(m->Error()) << c.name;
        EXPECT_EQ(m->ErrorMessage(), QStringLiteral("File not found: ") + c.path) << c.name;
        EXPECT_EQ(m->Send(), HbqdError::FileNotFound) << c.name;
        // Under a second means the path was refused without being read; /dev/zero never ends and
        // the FIFO would block.
        EXPECT_LT(clock.elapsed(), 1000) << c.name << ": refused at once";
    }
    EXPECT_TRUE(peer.connections().isEmpty());
}

TEST_F(HostileFiles, AnAttachedOrInlineItemThatIsNotARegularFileFailsLikeAMissingOne)
{
    for (const Case &c : notRegular()) {
        for (const QString &header : {QStringLiteral("Attach: %1"), QStringLiteral("Inline: %1, cid1")}) {
            auto m = message();
            m->setMessage(QStringLiteral("[HEADER]\r\n") + header.arg(c.path) + QStringLiteral("\r\n[/HEADER]\r\nbody"));
            // For a header item the refusal comes out of Send as a thrown HbqdError; if Send
            // returns, ADD_FAILURE marks the case.
            try {
                m->Send();
                ADD_FAILURE() << c.name << ": no error";
            } catch (const HbqdError &e) {
                EXPECT_EQ(e.number(), HbqdError::FileNotFound) << c.name;
                EXPECT_EQ(e.message(), QStringLiteral("File not found: ") + c.path) << c.name;
            }
        }
    }
    EXPECT_TRUE(peer.connections().isEmpty());
}

TEST_F(HostileFiles, FilesBeyondTheirSizeSettingAreRefusedWithTheLimitNamed)
{
    ASSERT_TRUE(Settings::AttachmentSizeLimitMB.setValue(QStringLiteral("1")));
    ASSERT_TRUE(Settings::MessageFileSizeLimitMB.setValue(QStringLiteral("1")));
    // 1024 * 1024 = 1048576 bytes: large is 1048577, one byte over the limit, exact is 1048576,
    // and fits holds the header plus 1000 bytes.
    const QByteArray megabyte(1024 * 1024, 'x');
    const QString fits = writeTestFile(QDir(dir.path()), QStringLiteral("fits.txt"), "[HEADER]\r\n[/HEADER]\r\n" + megabyte.left(1000));
    const QString large = writeTestFile(QDir(dir.path()), QStringLiteral("large.txt"), megabyte + 'x');
    const QString exact = writeTestFile(QDir(dir.path()), QStringLiteral("exact.bin"), megabyte);

    auto m = message();
    m->setMessageFileName(large);
    EXPECT_TRUE(m->Error());
    EXPECT_EQ(m->ErrorMessage(), QStringLiteral("Message file too large: %1 (the limit is 1 MB, setting \"MessageFileSizeLimitMB\")").arg(large));
    // A message file over its limit gets the same FileNotFound from Send as a missing one; only
    // the message text differs.
    EXPECT_EQ(m->Send(), HbqdError::FileNotFound);

    m->setMessageFileName(fits);
    EXPECT_FALSE(m->Error());
    // The two limits are separate: the small message file loads, while the oversized attachment is
    // refused under AttachmentSizeLimitMB.
    m->setMessage(QStringLiteral("[HEADER]\r\nAttach: %1\r\n[/HEADER]\r\nbody").arg(large));
    try {
        m->Send();
        ADD_FAILURE() << "no error";
    } catch (const HbqdError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("File too large to attach: %1 (the limit is 1 MB, setting \"AttachmentSizeLimitMB\")").arg(large));
    }
    EXPECT_TRUE(peer.connections().isEmpty());

    m->setMessage(QStringLiteral("[HEADER]\r\nAttach: %1\r\n[/HEADER]\r\nbody").arg(exact));
    // The limit is inclusive: 1048576 bytes against a 1 MB limit passes and makes the peer's first
    // connection.
    EXPECT_EQ(m->Send(), 0) << "a file of exactly the limit goes";
    EXPECT_EQ(peer.connections().size(), 1);

    // The limit holds for the files of a message together, however they are attached.
    const QString half = writeTestFile(QDir(dir.path()), QStringLiteral("half.bin"), megabyte.left(600 * 1024));
    // 1048576 - 614400 = 434176 bytes, so half plus rest is exactly 1 MB, while half twice,
    // 1228800 bytes, is over.
    const QString rest = writeTestFile(QDir(dir.path()), QStringLiteral("rest.bin"), megabyte.left(1024 * 1024 - 600 * 1024));
    // The second copy of half goes once as Attach and once as Inline, so both kinds count toward
    // one total; the error names half, the file that crosses it.
    for (const QString &second : {QStringLiteral("Attach: %1").arg(half), QStringLiteral("Inline: %1, logo").arg(half)}) {
        m->setMessage(QStringLiteral("[HEADER]\r\nAttach: %1\r\n%2\r\n[/HEADER]\r\nbody").arg(half, second));
        try {
            m->Send();
            ADD_FAILURE() << "no error: " << second.toStdString();
        } catch (const HbqdError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Attachments too large: with %1 the files of this message hold more than "
                                                  "1 MB together (the limit for all of them, setting \"AttachmentSizeLimitMB\")")
                                       .arg(half))
                << second.toStdString();
        }
    }
    // Still one connection: neither refused message was sent.
    EXPECT_EQ(peer.connections().size(), 1);
    m->setMessage(QStringLiteral("[HEADER]\r\nAttach: %1\r\nAttach: %2\r\n[/HEADER]\r\nbody").arg(half, rest));
    EXPECT_EQ(m->Send(), 0) << "files of exactly the limit together go";
    EXPECT_EQ(peer.connections().size(), 2);
}

} // namespace
