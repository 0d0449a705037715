#include "app/sending/SmtpAccountRules.h"
#include "tests/app/sending/AccountFixture.h"

#include <QLocale>

namespace {

using SmtpAccountRulesTest = AccountFixture;

TEST(SmtpAccountPort, ReadsTheLeadingNumberWithAPointWhateverTheLocale)
{
    struct Case {
        const char *name;
        QString text;
        std::optional<qint32> port;
    };
    const Case cases[] = {
        {"blank", QString(), 0},
        {"plain", QStringLiteral("587"), 587},
        {"blanks before", QStringLiteral("  465"), 465},
        {"half up to even", QStringLiteral("25.5"), 26},
        {"half down to even", QStringLiteral("24.5"), 24},
        {"letters after", QStringLiteral("587abc"), 587},
        {"no number", QStringLiteral("abc"), 0},
        {"comma is no decimal point", QStringLiteral("25,9"), 25},
        {"highest", QStringLiteral("65535"), 65535},
        {"one too high", QStringLiteral("65536"), std::nullopt},
        {"beyond 32 bits", QStringLiteral("99999999999"), std::nullopt},
        {"negative", QStringLiteral("-1"), std::nullopt},
    };
    const QLocale before;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case &c : cases)
            EXPECT_EQ(SmtpAccountRules::portFromText(c.text), c.port) << c.name << " in " << locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

TEST_F(SmtpAccountRulesTest, RefusesInTheOrderTheUserIsTold)
{
    const QString mine = addAccount(QStringLiteral("o'neil@x.com"));
    addAccount(QStringLiteral("shop@x.com"));
    struct Case {
        const char *name;
        QString email, server, port, own;
        QString refusal;
    };
    const QString noEmail = QStringLiteral("Cannot Save Account.  No Email Address Specified.");
    const QString noServer = QStringLiteral("Cannot Save Account.  No Outgoing Mail Server Specified.");
    const QString badPort = QStringLiteral("Cannot Save Account.  Port Must Be A Number From 0 To 65535.");
    const QString inUse = QStringLiteral("Cannot Save Account.  Email Address Already In Use.");
    const Case cases[] = {
        {"both blank", QStringLiteral("  "), QString(), QStringLiteral("25"), QString(), noEmail},
        {"server blank", QStringLiteral("new@x.com"), QStringLiteral(" "), QStringLiteral("99999999999"), QString(), noServer},
        {"port too big", QStringLiteral("new@x.com"), QStringLiteral("smtp"), QStringLiteral("99999999999"), QString(), badPort},
        {"other case", QStringLiteral("SHOP@X.COM"), QStringLiteral("smtp"), QString(), QString(), inUse},
        {"quote matched, not spliced", QStringLiteral("O'Neil@x.com"), QStringLiteral("smtp"), QString(), QString(), inUse},
        {"quote that would end the text", QStringLiteral("x' OR '1'='1"), QStringLiteral("smtp"), QString(), QString(), QString()},
        {"own address kept", QStringLiteral("o'neil@x.com"), QStringLiteral("smtp"), QString(), mine, QString()},
        {"taking another's", QStringLiteral("shop@x.com"), QStringLiteral("smtp"), QString(), mine, inUse},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SmtpAccountRules::refusal(connection(), c.email, c.server, c.port, c.own), c.refusal) << c.name;
}

TEST_F(SmtpAccountRulesTest, KeepsAtMostOneDefaultAndMakesTheFirstOneIt)
{
    qdsmtpaccounts first = newAccount();
    first.Email = QStringLiteral("a@x.com");
    EXPECT_EQ(SmtpAccountRules::save(first), "");
    EXPECT_EQ(accounts(), QStringList{"a@x.com|1|0"}) << "saved while none is the default, it becomes it";

    qdsmtpaccounts second = newAccount();
    second.Email = QStringLiteral("b@x.com");
    EXPECT_EQ(SmtpAccountRules::save(second), "");
    second.Default = 1;
    EXPECT_EQ(SmtpAccountRules::save(second), "");
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|0|0", "b@x.com|1|0"}));

    // Deleting the default leaves none; the next save, of any account, makes it the default.
    second.Delete();
    EXPECT_FALSE(SmtpAccountRules::otherDefaultExists(connection(), QString()));
    first.Default = 0;
    EXPECT_EQ(SmtpAccountRules::save(first), "");
    EXPECT_EQ(accounts(), QStringList{"a@x.com|1|0"});
    EXPECT_FALSE(SmtpAccountRules::otherDefaultExists(connection(), first.RecID)) << "its own mark does not count";
}

TEST_F(SmtpAccountRulesTest, AFailedSaveWritesNothingAndClearsNoDefault)
{
    addAccount(QStringLiteral("a@x.com"), 1);
    qdsmtpaccounts refused = newAccount();
    refused.Email = QStringLiteral("b@x.com");
    refused.AccountPassword = QStringLiteral("pa55word");
    refused.Default = 1;

    // The insert itself refused: the default update of the other accounts is skipped.
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdsmtpaccounts "
                                         "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"));
    QString error = SmtpAccountRules::save(refused);
    EXPECT_EQ(error, "insert refused") << error.toStdString();
    EXPECT_FALSE(error.contains("pa55word"));
    EXPECT_EQ(refused.RecID, "") << "a retry inserts it again";
    EXPECT_EQ(accounts(), QStringList{"a@x.com|1|0"});

    // The insert done but the default update refused: both are undone together.
    connection()->Execute(QStringLiteral("DROP TRIGGER refuse"));
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON qdsmtpaccounts "
                                         "BEGIN SELECT RAISE(ABORT, 'update refused'); END"));
    error = SmtpAccountRules::save(refused);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains("pa55word")) << error.toStdString();
    EXPECT_EQ(refused.RecID, "");
    EXPECT_EQ(accounts(), QStringList{"a@x.com|1|0"});
}

} // namespace
