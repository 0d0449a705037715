#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/SecretStore.h"
#include "tests/support/DebugLog.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString Password = QStringLiteral("s3cr'et pass");
// Qt's flags for owner, group and others (the "user" flags repeat the owner's).
constexpr int OwnerGroupOther = 0x7077;

bool storeAnswers()
{
    const bool answers = SecretStore::write(QStringLiteral("probe"), QStringLiteral("probe"), QStringLiteral("x"));
    SecretStore::remove(QStringLiteral("probe"), QStringLiteral("probe"));
    return answers;
}

QString storedColumn(TempDatabase &db, const QString &key)
{
    db::Recordset rs;
    rs.Open("SELECT AccountPassword FROM qdsmtpaccounts WHERE RecID = ?", db.connection(), {key});
    return rs.Fields("AccountPassword").toString();
}

class AccountPassword : public ::testing::Test
{
protected:
    void SetUp() override { RecordSchema::ensure(*db.connection()); }

    qdsmtpaccounts account()
    {
        qdsmtpaccounts a;
        a.setConnection(db.connection());
        a.IDGenerator = std::make_shared<idgen>();
        return a;
    }

    QString saveOne()
    {
        qdsmtpaccounts a = account();
        a.AccountName = QStringLiteral("me");
        a.AccountPassword = Password;
        EXPECT_TRUE(a.SaveData()) << a.ErrorMessage.toStdString();
        EXPECT_FALSE(a.XML().contains(Password));
        return a.RecID;
    }

    QString loadedPassword(const QString &key)
    {
        qdsmtpaccounts a = account();
        a.RecID = key;
        a.LoadData();
        return a.AccountPassword;
    }

    TempDatabase db;
};

using SecretStoreFallback = AccountPassword;
using SecretStoreLive = AccountPassword;

TEST_F(SecretStoreFallback, KeepsThePasswordInAPrivateFileWhenNoStoreAnswers)
{
    if (storeAnswers())
        GTEST_SKIP() << "a secret store answers here";
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(db.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

    const QString key = saveOne();
    EXPECT_EQ(storedColumn(db, key), Password);
    EXPECT_EQ(loadedPassword(key), Password);
    EXPECT_EQ(QFileInfo(db.path()).permissions() & OwnerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(db.dir()).permissions() & OwnerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SecretStoreFallback, NeverShowsThePasswordInXmlOrErrorMessages)
{
    qdsmtpaccounts a = account();
    a.AccountPassword = Password;
    a.Port = 25;
    const QDomElement root = a.GetDOMElement();
    EXPECT_EQ(root.tagName(), "QDSMTPACCOUNTS");
    EXPECT_EQ(root.childNodes().size(), 10);
    EXPECT_EQ(root.firstChildElement("ACCOUNTPASSWORD").text(), "");
    EXPECT_EQ(root.firstChildElement("PORT").text(), "25");

    // XML without the password leaves the held one; XML with one sets it.
    a.setXML(a.XML());
    EXPECT_EQ(a.AccountPassword, Password);
    a.setXML("<QDSMTPACCOUNTS><ACCOUNTPASSWORD>other</ACCOUNTPASSWORD></QDSMTPACCOUNTS>");
    EXPECT_EQ(a.AccountPassword, "other");

    // A table that refuses the insert: the message gives the reason, and the
    // statement text in the debug log has the password masked.
    db.connection()->Execute("DROP TABLE qdsmtpaccounts");
    db.connection()->Execute("CREATE TABLE qdsmtpaccounts (RecID TEXT PRIMARY KEY, AccountPassword TEXT)");
    a.AccountPassword = Password;
    const DebugLog log;
    EXPECT_FALSE(a.SaveData());
    EXPECT_TRUE(a.Error);
    EXPECT_TRUE(a.ErrorMessage.contains("no column named")) << a.ErrorMessage.toStdString();
    EXPECT_FALSE(a.ErrorMessage.contains("s3cr"));
    EXPECT_TRUE(log.text().contains("INSERT INTO qdsmtpaccounts")) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains("'********'"));
    EXPECT_FALSE(log.text().contains("s3cr"));
}

TEST_F(SecretStoreLive, KeepsThePasswordInTheStoreAndTheColumnEmpty)
{
    if (!storeAnswers())
        GTEST_SKIP() << "no secret store answers here";
    const QString key = saveOne();
    EXPECT_EQ(storedColumn(db, key), "");
    EXPECT_EQ(SecretStore::read("qdsmtpaccounts", key), Password);
    EXPECT_EQ(loadedPassword(key), Password);

    qdsmtpaccounts a = account();
    a.RecID = key;
    a.Delete();
    EXPECT_FALSE(a.Error);
    EXPECT_EQ(SecretStore::read("qdsmtpaccounts", key), std::nullopt);
}

// A save the database refuses leaves the account as it was, password included.
TEST_F(SecretStoreLive, ARefusedUpdateKeepsTheStoredPassword)
{
    if (!storeAnswers())
        GTEST_SKIP() << "no secret store answers here";
    const QString key = saveOne();
    db.connection()->Execute("CREATE TRIGGER refuse BEFORE UPDATE ON qdsmtpaccounts "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    qdsmtpaccounts a = account();
    a.RecID = key;
    a.LoadData();
    a.AccountPassword = QStringLiteral("new one");
    EXPECT_FALSE(a.SaveData());
    EXPECT_EQ(loadedPassword(key), Password);
}

} // namespace
