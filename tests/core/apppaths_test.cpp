/*
 * Tests AppPaths::dataFolder, which uses HBQD_HOME when set and otherwise a folder under
 * XDG_DATA_HOME, creating it with no group or other permissions. EnvOverride sets or unsets a
 * variable for one scope and restores its previous state on destruction.
 */
#include "hbQDSupport/core/AppPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one scope.
class EnvOverride
{
public:
    EnvOverride(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        // A null value means unset the variable.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvOverride()
    {
        // Restores exactly the earlier state: the old value if it existed, otherwise no variable.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(AppPaths, DataFolderIsMadePrivateWhereHomeOrDataLocationPoints)
{
    QTemporaryDir tmp;
    // Every group and other permission bit; any of them set fails the test.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    {
        EnvOverride home("HBQD_HOME", (tmp.path() + "/a/home").toUtf8());
        EXPECT_EQ(AppPaths::dataFolder(), tmp.path() + "/a/home");
        EXPECT_FALSE(QFile::permissions(tmp.path() + "/a/home") & others);
    }
    {
        // Unsets HBQD_HOME so XDG_DATA_HOME decides the folder.
        EnvOverride home("HBQD_HOME", QByteArray());
        EnvOverride data("XDG_DATA_HOME", (tmp.path() + "/data").toUtf8());
        const QString expected = tmp.path() + "/data/Harborlyn Tessaline";
        EXPECT_EQ(AppPaths::dataFolder(), expected);
        EXPECT_TRUE(QFile::exists(expected));
        EXPECT_FALSE(QFile::permissions(expected) & others);
    }
}
