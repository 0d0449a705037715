/*
 * Checks GetEditorPath: with no EditorPath setting or only a blank one, the editor is sought in
 * the program folder. Otherwise hbqdedit is appended to the recorded folder.
 */
#include "common/EditorProgram.h"

#include "hbQDSupport/core/AppPaths.h"
#include "tests/support/SettingsFixture.h"

using EditorProgram = SettingsFixture;

TEST_F(EditorProgram, EditorIsFoundBesideTheProgramOrWhereItRecordedItself)
{
    const QString beside = AppPaths::programFolder() + QStringLiteral("/hbqdedit");
    EXPECT_EQ(GetEditorPath(), beside);
    write(QStringLiteral("EditorPath"), QStringLiteral("   "));
    EXPECT_EQ(GetEditorPath(), beside);
    write(QStringLiteral("EditorPath"), QStringLiteral("/opt/hbqd/bin"));
    EXPECT_EQ(GetEditorPath(), QStringLiteral("/opt/hbqd/bin/hbqdedit"));
}
