// The send lock in one program; two programs are tested with real processes
// in tests/app/sending (twoprograms_test).
#include "hbQDSupport/engine/QueueLock.h"
#include "tests/support/SmallDisk.h"

#include <QFile>
#include <gtest/gtest.h>

// A database in a folder nobody may write (here a read-only file system):
// the lock beside it cannot be made, which is said, and nothing stays held.
TEST(QueueLock, ALockThatCannotBeMadeBesideTheDatabaseIsSaidAndNothingStaysHeld)
{
    SmallDisk disk(16);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString database = disk.filePath(QStringLiteral("qdcompanion.mdb"));
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a database");
    }
    ASSERT_TRUE(disk.makeReadOnly());

    for (int attempt = 1; attempt <= 2; ++attempt) {
        QueueLock lock(database);
        EXPECT_EQ(lock.state(), QueueLock::State::CannotLock) << attempt;
        EXPECT_EQ(lock.failedFile(), database + QStringLiteral(".sendlock")) << attempt;
        EXPECT_FALSE(QFile::exists(QueueLock::lockFilePath())) << attempt << ": the data folder's lock is let go";
        EXPECT_FALSE(QueueLock::heldElsewhere(database)) << attempt;
    }
    QueueLock withoutDatabase{QString()};
    EXPECT_TRUE(withoutDatabase.held());
}
