#pragma once

#include "app/campaigns/CampaignCommands.h"
#include "app/shell/CampaignTree.h"
#include "app/shell/frmQDMain.h"
#include "tests/app/campaigns/CampaignFixture.h"

#include <QTreeWidget>
#include <memory>

// The main window on the application's connection, with the campaign
// windows connected to its commands as the program starts it.
class MainCommands : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        ApplicationContext::DbConnection()->Open(db.connectionString());
        window = std::make_unique<frmQDMain>();
        window->setConnection(ApplicationContext::DbConnection());
        window->setIDGenerator(ApplicationContext::RecordIdGenerator());
        ConnectCampaignCommands(*window);
    }
    void TearDown() override
    {
        window.reset();
        ApplicationContext::DbConnection()->Close();
    }

    void start()
    {
        window->Init();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QString selectedNodeText() const
    {
        return window->TreeView1->currentItem() ? window->TreeView1->currentItem()->text(0) : QString();
    }

    std::unique_ptr<frmQDMain> window;
};

