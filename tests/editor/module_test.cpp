#include "hbQDSupport/core/AppPaths.h"
#include "editor/EditorModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(EditorModuleHelpers, TheErrorLogGetsOneSevenLineEntryPerErrorAndNoneForNumberZero)
{
    QFile::remove(errorLogPath());
    LogErrorToFile(QStringLiteral("frmMDI\\mnuEditFindNext_Click"), QStringLiteral("nothing"), 0);
    EXPECT_FALSE(QFile::exists(errorLogPath()));
    LogErrorToFile(QStringLiteral("frmMDI\\mnuEditFindNext_Click"), QStringLiteral("Invalid procedure call"), 5);
    LogErrorToFile(QStringLiteral("source two"), QStringLiteral("Überlauf"), -2147217900);
    EXPECT_EQ(QFileInfo(errorLogPath()).path(), AppPaths::dataFolder());
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15); // two entries and the empty text after the last CR LF
    const QStringList expectedStarts = {" ", "Description = Invalid procedure call", "     Number = 5",
                                        "     Source = frmMDI\\mnuEditFindNext_Click", "       Time = ", " ",
                                        "----------------------------", " ", "Description = Überlauf",
                                        "     Number = -2147217900", "     Source = source two", "       Time = ",
                                        " ", "----------------------------", ""};
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expectedStarts[i])) << i << ": " << lines[i].toStdString();
    EXPECT_GT(lines[4].size(), QStringLiteral("       Time = ").size());
}

TEST(EditorModuleHelpers, TemporaryMessageFilesAreNewPrivateFilesNamedMsg)
{
    QTemporaryDir folder;
    const QString first = GetTempMessageFileName(folder.path());
    const QString second = GetTempMessageFileName(folder.path());
    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        const QFileInfo file(path);
        EXPECT_TRUE(file.isFile());
        EXPECT_EQ(file.size(), 0);
        EXPECT_EQ(file.path(), folder.path());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^msg.{6}\\.tmp$")).match(file.fileName()).hasMatch())
            << file.fileName().toStdString();
        EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    }
    EXPECT_EQ(GetTempMessageFileName(folder.filePath(QStringLiteral("no such folder"))), QString());
    EXPECT_FALSE(GetTempFolder().endsWith(u'/'));
    EXPECT_TRUE(FileExists(first));
    EXPECT_FALSE(FileExists(folder.filePath(QStringLiteral("missing"))));
}

TEST(EditorModuleHelpers, TheCommandLineIsOnePathAndPathsCompareExactly)
{
    EXPECT_EQ(EditorModule::commandLineText({}), QString());
    EXPECT_EQ(EditorModule::commandLineText({QStringLiteral("/m/a"), QStringLiteral("b.txt")}),
              QStringLiteral("/m/a b.txt"));
    EXPECT_TRUE(EditorModule::samePath(QStringLiteral("/m/./x/../Offer.txt"), QStringLiteral("/m/Offer.txt")));
    EXPECT_FALSE(EditorModule::samePath(QStringLiteral("/m/Offer.txt"), QStringLiteral("/m/offer.txt")));
}

} // namespace
