// The password typed into the account wizard, with a real secret store (run
// under tests/support/with-secret-store.sh; without a store it skips) and a
// real SMTP server that checks the login.
#include "app/sending/SmtpAccountRules.h"
#include "app/sending/frmAccountConfig.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/SecretStore.h"
#include "tests/app/sending/AccountFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/SmtpTestServer.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString Password = QStringLiteral("Tr0ub4dor&3-wizard");

bool storeAnswers()
{
    const bool answers = SecretStore::write(QStringLiteral("probe"), QStringLiteral("probe"), QStringLiteral("x"));
    SecretStore::remove(QStringLiteral("probe"), QStringLiteral("probe"));
    return answers;
}

// Every byte of the database file and of its journals.
QByteArray databaseBytes(const QString &path)
{
    QByteArray bytes;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        QFile file(path + suffix);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

using SecretStoreLive = AccountFixture;

TEST_F(SecretStoreLive, TheTypedPasswordLogsInAndNeverReachesTheDatabaseFile)
{
    if (!storeAnswers())
        GTEST_SKIP() << "no secret store answers here";
    SmtpTestServer::Options login;
    login.authUser = QStringLiteral("ann");
    login.authPassword = Password;
    SmtpTestServer server(login);
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();

    frmAccountConfig w;
    w.setConnection(connection());
    w.setIDGenerator(ids);
    w.LoadData();
    w.show();
    QTest::mouseClick(w.CommandForward, Qt::LeftButton);
    QTest::keyClicks(w.txt[0], QStringLiteral("shop@x.com"));
    QTest::mouseClick(w.CommandForward, Qt::LeftButton);
    QTest::keyClicks(w.txt[2], QStringLiteral("127.0.0.1"));
    QTest::keyClicks(w.txt[3], QStringLiteral("ann"));
    QTest::keyClicks(w.txt[4], Password);
    w.txt[5]->setText(QString::number(server.port()));
    w.chk[1]->setChecked(true);
    {
        DialogScript script;
        script.yes();
        QTest::mouseClick(w.CommandFinish, Qt::LeftButton);
    }
    w.close();

    EXPECT_EQ(accounts(), QStringList{"shop@x.com|1|" + QString::number(server.port())});
    const QByteArray file = databaseBytes(db.path());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains(Password.toUtf8()));
    EXPECT_FALSE(file.contains(Password.toUtf8().toBase64()));

    // A message naming the account goes out through it, logging in.
    auto client = std::make_shared<dvoESMTP>();
    client->CommandTimeout = 10;
    qdMessage message;
    message.Connection = connection();
    message.esmtp = client;
    message.Recipient = QStringLiteral("ann@y.com");
    message.setMessage(QStringLiteral("[HEADER]\r\nMailAccount: shop@x.com\r\nSubject: Hello\r\n[/HEADER]\r\nHi\r\n"));
    EXPECT_EQ(message.Send(), 0);
    ASSERT_TRUE(server.waitForSessions(1));
    const SmtpTestServer::Session &session = server.sessions().at(0);
    EXPECT_TRUE(session.commands().contains(QStringLiteral("AUTH LOGIN")));
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_EQ(session.messages.at(0).mailFrom, "shop@x.com");
}

// The account written but the other default's mark not cleared: the
// transaction undoes the row, and the store goes back to the old password.
TEST_F(SecretStoreLive, AnUndoneSaveLeavesTheStoredPasswordAsItWas)
{
    if (!storeAnswers())
        GTEST_SKIP() << "no secret store answers here";
    addAccount(QStringLiteral("a@x.com"), 1);
    qdsmtpaccounts b = newAccount();
    b.Email = QStringLiteral("b@x.com");
    b.AccountPassword = QStringLiteral("old one");
    ASSERT_EQ(SmtpAccountRules::save(b), "");
    connection()->Execute(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE OF Default ON qdsmtpaccounts "
                                         "WHEN OLD.Default = 1 AND NEW.Default = 0 "
                                         "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    b.AccountPassword = Password;
    b.Default = 1;
    EXPECT_NE(SmtpAccountRules::save(b), "");
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|1|0", "b@x.com|0|0"}));
    EXPECT_EQ(SecretStore::read(QStringLiteral("qdsmtpaccounts"), b.RecID), QStringLiteral("old one"));

    // A new account undone the same way leaves nothing in the store.
    qdsmtpaccounts c = newAccount();
    c.Email = QStringLiteral("c@x.com");
    c.AccountPassword = Password;
    c.Default = 1;
    EXPECT_NE(SmtpAccountRules::save(c), "");
    EXPECT_EQ(c.RecID, "");
    EXPECT_EQ(accounts().size(), 2);
}

} // namespace
