/*
 * Checks MailAccounts::list on mail account rows saved through qdsmtpaccounts: which account is
 * preselected, and that the addresses come back in address order.
 */
#include "hbQDSupport/engine/MailAccounts.h"

#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class MailAccountList : public testing::Test
{
protected:
    void SetUp() override { RecordSchema::ensure(*db.connection()); }

    void addAccount(const QString &email, qint32 isDefault)
    {
        qdsmtpaccounts account;
        account.setConnection(db.connection());
        account.IDGenerator = ids;
        account.Email = email;
        account.Default = isDefault;
        // A failed save stops this helper only, and the message explains the failure.
        ASSERT_TRUE(account.SaveData()) << account.ErrorMessage.toStdString();
    }

    TempDatabase db;
    std::shared_ptr<idgen> ids = std::make_shared<idgen>();
};

} // namespace

TEST_F(MailAccountList, TheLastUsedAccountIsPreselectedElseTheDefaultElseNone)
{
    struct Case {
        const char *name;
        QList<std::pair<QString, int>> accounts; // address, Default
        QString lastUsed;
        int selected;
    };
    const Case cases[] = {
        {"no accounts", {}, "", -1},
        {"no default, nothing used", {{"b@x.com", 0}, {"a@x.com", 0}}, "", -1},
        {"the default", {{"b@x.com", 1}, {"a@x.com", 0}}, "", 1},
        {"the last of two defaults", {{"b@x.com", 1}, {"a@x.com", 1}}, "", 1},
        {"last used over the default", {{"b@x.com", 0}, {"a@x.com", 1}}, "B@X.COM", 1},
        {"last used that is gone", {{"b@x.com", 0}, {"a@x.com", 1}}, "c@x.com", 0},
    };
    for (const Case &c : cases) {
        // Clears the accounts so each case starts from an empty table.
        db.connection()->Execute(QStringLiteral("DELETE FROM qdsmtpaccounts"));
        for (const auto &[email, isDefault] : c.accounts)
            addAccount(email, isDefault);
        const MailAccounts::AccountList list = MailAccounts::list(db.connection(), c.lastUsed);
        EXPECT_EQ(list.selected, c.selected) << c.name;
        EXPECT_EQ(list.emails().size(), c.accounts.size()) << c.name;
        if (!list.emails().isEmpty()) {
            EXPECT_EQ(list.emails().first(), QStringLiteral("a@x.com")) << c.name; // in address order
        }
    }
}
