#include "app/sending/MailAccountChooser.h"
#include "tests/app/sending/SendingFixture.h"
#include "tests/support/DialogScript.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

class AccountChoice : public SendingFixture
{
protected:
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < chooser.cmbMailAccount->count(); ++i)
            out << chooser.cmbMailAccount->itemText(i);
        return out;
    }
    void fill()
    {
        chooser.setConnection(connection());
        chooser.FillMailAccountList();
    }

    MailAccountChooser chooser;
};

TEST_F(AccountChoice, ListedInAddressOrderWithTheLastDefaultPreselected)
{
    addAccount(QStringLiteral("zed@x.com"), QStringLiteral("Aardvark Sales"), 1);
    const QString lastDefault = addAccount(QStringLiteral("mid@x.com"), QStringLiteral("   "), 1);
    addAccount(QStringLiteral("abe@x.com"));
    addAccount(QStringLiteral("bea@x.com"), QStringLiteral("Sales"));
    fill();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("abe@x.com"), QStringLiteral("Sales [bea@x.com]"),
                                      QStringLiteral("mid@x.com"), QStringLiteral("Aardvark Sales [zed@x.com]")}));
    // Both zed and mid are marked default; zed sorts last, so it is chosen.
    EXPECT_EQ(chooser.cmbMailAccount->currentIndex(), 3);
    chooser.cmbMailAccount->setCurrentIndex(2);
    EXPECT_EQ(chooser.chosenRecID(), lastDefault);
}

TEST_F(AccountChoice, WithoutADefaultOrAnyAccountNothingIsChosenAndInspectDoesNothing)
{
    fill();
    EXPECT_EQ(chooser.cmbMailAccount->currentIndex(), -1);
    EXPECT_TRUE(chooser.chosenRecID().isEmpty());
    QTest::mouseClick(chooser.CommandInspectMailAccount, Qt::LeftButton); // no box: the guard would fail

    addAccount(QStringLiteral("abe@x.com"));
    fill();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("abe@x.com")});
    EXPECT_EQ(chooser.cmbMailAccount->currentIndex(), -1);
}

TEST_F(AccountChoice, InspectShowsTheStoredSettingsInFiveLines)
{
    struct Case {
        const char *name;
        qint32 auth;
        const char *last;
    };
    const Case cases[] = {{"logs in", 1, "Using Authentication"}, {"no log-in", 0, "None"}, {"odd value", 2, "None"}};
    for (const Case &c : cases) {
        connection()->Execute(QStringLiteral("DELETE FROM qdsmtpaccounts"));
        addAccount(QStringLiteral("shop@x.com"), QStringLiteral("Shop"), 1, 2525, c.auth);
        fill();
        DialogScript script;
        script.ok();
        QTest::mouseClick(chooser.CommandInspectMailAccount, Qt::LeftButton);
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Email: shop@x.com\r\nFriend: Shop\r\n"
                                                               "Server: 127.0.0.1\r\nPort:   2525\r\nAuth:   ")
                                                + QLatin1String(c.last)})
            << c.name;
    }
    // An account deleted after the list was filled shows empty values.
    connection()->Execute(QStringLiteral("DELETE FROM qdsmtpaccounts"));
    DialogScript script;
    script.ok();
    QTest::mouseClick(chooser.CommandInspectMailAccount, Qt::LeftButton);
    EXPECT_EQ(script.prompts(),
              QStringList{QStringLiteral("Email: \r\nFriend: \r\nServer: \r\nPort:   0\r\nAuth:   None")});
}

} // namespace
