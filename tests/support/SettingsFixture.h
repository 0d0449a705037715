#pragma once

#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every test starts with no settings and an empty data folder, and reads and
// writes settings by the names the settings file has.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(SettingsStore::fileForKey(HarborlynSettingsKey));
        QDir(AppPaths::dataFolder()).removeRecursively();
    }

    static QString read(const QString &name) { return ReadRegistryString(name, HarborlynSettingsKey); }
    static void write(const QString &name, const QString &value)
    {
        ASSERT_TRUE(WriteRegistryString(name, HarborlynSettingsKey, value));
    }
    static QString defaultDatabasePath() { return AppPaths::dataFolder() + QStringLiteral("/qdcompanion.mdb"); }
};
