#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/SettingsFixture.h"

// Every test starts with no settings, an empty data folder, a closed shared
// connection and the start-up defaults of the shared application context.
class CommonFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        ApplicationContext::DbConnection()->Close();
        SettingsFixture::SetUp();
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
        ApplicationContext::UserFontName = QStringLiteral("Arial");
        ApplicationContext::UserFontSize = 9.0f;
    }
    void TearDown() override { ApplicationContext::DbConnection()->Close(); }

    // The tables of the file the shared connection has open.
    static QStringList tables()
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                ApplicationContext::DbConnection(), db::adOpenStatic);
        QStringList names;
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.Fields(0).toString();
        return names;
    }
};
