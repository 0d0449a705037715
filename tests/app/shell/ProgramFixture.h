#pragma once

#include "app/Startup.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "tests/app/shell/ShellFixture.h"

#include <QTest>
#include <memory>

// The program as main() starts it, with every feature's commands connected,
// showing the campaign "Spring" of four members (the master list holds the
// same four contacts).
class ProgramFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        write(QStringLiteral("otherurl"), QStringLiteral("about:blank"));
        write(QStringLiteral("startupwindowstate"), QStringLiteral("0"));
        // No real editor is started from a test: its folder holds none.
        write(QStringLiteral("EditorPath"), AppPaths::dataFolder() + QStringLiteral("/no editor here"));
        ASSERT_TRUE(startProgram());
        window.reset(hbQDModule::MainWindow());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        qdmrktcmp campaign;
        campaign.setConnection(ApplicationContext::DbConnection());
        campaign.IDGenerator = ApplicationContext::RecordIdGenerator();
        campaign.CampaignName = QStringLiteral("Spring");
        ASSERT_TRUE(campaign.SaveData());
        campaignKey = campaign.RecID;
        for (const char *email : {"ann@x.example", "bob@x.example", "cy@x.example", "dee@x.example"}) {
            qdclients contact;
            contact.setConnection(ApplicationContext::DbConnection());
            contact.IDGenerator = ApplicationContext::RecordIdGenerator();
            contact.Email = QLatin1String(email);
            ASSERT_TRUE(contact.SaveData());
            qdclientsmrktcmp member;
            member.setConnection(ApplicationContext::DbConnection());
            member.IDGenerator = ApplicationContext::RecordIdGenerator();
            member.Account = contact.Account;
            member.CampaignRecID = campaign.RecID;
            ASSERT_TRUE(member.SaveData());
        }
        window->LoadMarketingCampaigns();
        window->SetCurrentNodeByKey(campaignKey);
        ASSERT_EQ(window->memberList()->rowCount(), 4);
    }
    void TearDown() override
    {
        window.reset();
        ShellFixture::TearDown();
    }

    std::unique_ptr<frmQDMain> window;
    QString campaignKey;
};
