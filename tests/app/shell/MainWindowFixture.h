#pragma once

#include "app/shell/MainContext.h"
#include "common/PrivateDB.h"
#include "tests/app/shell/ShellFixture.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/frmQDMain.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QHash>
#include <QTest>
#include <memory>

// The main window as the start-up makes it, on the default database, with
// a home page that answers at once; and the rows the window tests need.
class MainWindowFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MainContext::HomePageUrl = QStringLiteral("about:blank");
        ASSERT_TRUE(OpenDatabase());
        window = std::make_unique<frmQDMain>();
        window->setConnection(ApplicationContext::DbConnection());
        window->setIDGenerator(ApplicationContext::RecordIdGenerator());
        window->Init();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        ShellFixture::TearDown();
    }

    // Each returns the new row's key.
    static QString addCampaign(const QString &name, qint32 disabled = 0, qint32 type = 0)
    {
        qdmrktcmp campaign;
        campaign.setConnection(ApplicationContext::DbConnection());
        campaign.IDGenerator = ApplicationContext::RecordIdGenerator();
        campaign.CampaignName = name;
        campaign.Disabled = disabled;
        campaign.CampaignType = type;
        EXPECT_TRUE(campaign.SaveData());
        return campaign.RecID;
    }
    // A contact with the given address; the caller fills the rest.
    static QString addContact(const QString &email, const std::function<void(qdclients &)> &fill = {})
    {
        qdclients contact;
        contact.setConnection(ApplicationContext::DbConnection());
        contact.IDGenerator = ApplicationContext::RecordIdGenerator();
        contact.Email = email;
        if (fill)
            fill(contact);
        EXPECT_TRUE(contact.SaveData());
        return contact.Account;
    }
    static QString addMember(const QString &account, const QString &campaign,
                             const QDateTime &effective = QDateTime(QDate(2024, 5, 6), QTime(0, 0)))
    {
        qdclientsmrktcmp member;
        member.setConnection(ApplicationContext::DbConnection());
        member.IDGenerator = ApplicationContext::RecordIdGenerator();
        member.Account = account;
        member.CampaignRecID = campaign;
        member.EffectiveDate = effective;
        EXPECT_TRUE(member.SaveData());
        return member.RecID;
    }

    // Every command still without a handler gets one that counts its runs,
    // as once every window is built: the popups' rules can then be seen.
    void makeEveryCommandAvailable()
    {
        CommandTable &commands = window->commands();
        for (const QString &name : commands.names())
            if (commands.target(name) == name && !commands.isAvailable(name))
                commands.handle(name, [this, name] { ++runs[name]; });
    }

    std::unique_ptr<frmQDMain> window;
    QHash<QString, int> runs;
};
