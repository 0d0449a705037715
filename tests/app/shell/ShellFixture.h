#pragma once

#include "app/shell/MainContext.h"
#include "common/ApplicationContext.h"
#include "common/core/AppPaths.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every test starts with no settings, an empty data folder, a closed shared
// connection and the start-up defaults of the application context.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationContext::DbConnection()->Close();
        QFile::remove(SettingsStore::fileForKey(HarborlynSettingsKey));
        QDir(AppPaths::dataFolder()).removeRecursively();
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
        ApplicationContext::UserFontName = QStringLiteral("Arial");
        ApplicationContext::UserFontSize = 9.0f;
        MainContext::FindWindowLoaded = false;
    }
    void TearDown() override { ApplicationContext::DbConnection()->Close(); }

    static QString read(const QString &name) { return ReadRegistryString(name, HarborlynSettingsKey); }
    static void write(const QString &name, const QString &value)
    {
        ASSERT_TRUE(WriteRegistryString(name, HarborlynSettingsKey, value));
    }
    static QString defaultDatabasePath() { return AppPaths::dataFolder() + QStringLiteral("/qdcompanion.mdb"); }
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
