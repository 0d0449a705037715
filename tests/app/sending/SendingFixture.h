#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/core/SettingsStore.h"
#include "tests/support/SendingData.h"

// The sends' data on the programs' shared connection, as the sending windows
// find it, with the window tests' title and no test mode.
class SendingFixture : public SendingData
{
protected:
    void SetUp() override
    {
        SendingData::SetUp();
        ApplicationContext::DbConnection()->Open(db.connectionString());
        useConnection(ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator());
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
        setTestMode(QString(), QString());
    }
    void TearDown() override
    {
        setTestMode(QString(), QString());
        ApplicationContext::DbConnection()->Close();
        SendingData::TearDown();
    }

    static void setTestMode(const QString &enabled, const QString &address)
    {
        WriteRegistryString(QStringLiteral("testmodeenabled"), HarborlynSettingsKey, enabled);
        WriteRegistryString(QStringLiteral("testmodeemail"), HarborlynSettingsKey, address);
    }
};
