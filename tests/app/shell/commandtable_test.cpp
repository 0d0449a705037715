#include "common/ui/CommandTable.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// An entry follows its command: disabled with the not-available tooltip
// until a handler comes, then enabled with its own tooltip; an entry that
// runs another command (a toolbar button) follows that one; a popup's
// "applies now" never enables an entry without a handler.
TEST(CommandTable, EntriesFollowTheirCommandsHandlers)
{
    CommandTable commands;
    QAction menuEntry(QStringLiteral("New &Campaign"));
    QAction button(QStringLiteral("Campaign"));
    button.setToolTip(QStringLiteral("Create A New Campaign"));
    QAction popupEntry(QStringLiteral("Delete"));
    commands.addEntry(QStringLiteral("filem_newcampaign"), &menuEntry);
    commands.addEntry(QStringLiteral("Toolbar1_Campaign"), &button, QStringLiteral("filem_newcampaign"));
    commands.addEntry(QStringLiteral("mnuListOps_Delete"), &popupEntry);
    commands.addCommand(QStringLiteral("Toolbar_Export"));

    for (QAction *a : {&menuEntry, &button, &popupEntry}) {
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_EQ(a->toolTip(), CommandTable::NotAvailableYet) << a->text().toStdString();
    }
    button.trigger(); // disabled: nothing to run, nothing breaks
    EXPECT_FALSE(commands.run(QStringLiteral("Toolbar_Export")));
    commands.setApplicable(QStringLiteral("mnuListOps_Delete"), true);
    EXPECT_FALSE(popupEntry.isEnabled());

    int runs = 0;
    EXPECT_TRUE(commands.handle(QStringLiteral("filem_newcampaign"), [&runs] { ++runs; }));
    EXPECT_TRUE(menuEntry.isEnabled());
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Create A New Campaign"));
    EXPECT_EQ(menuEntry.toolTip(), QStringLiteral("New Campaign")); // Qt's own: the caption
    button.trigger();
    menuEntry.trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(popupEntry.isEnabled());

    commands.handle(QStringLiteral("mnuListOps_Delete"), [] {});
    commands.setApplicable(QStringLiteral("mnuListOps_Delete"), false);
    EXPECT_FALSE(popupEntry.isEnabled());
    EXPECT_NE(popupEntry.toolTip(), CommandTable::NotAvailableYet);
    commands.setApplicable(QStringLiteral("mnuListOps_Delete"), true);
    EXPECT_TRUE(popupEntry.isEnabled());

    // A misspelt name is refused rather than silently kept.
    EXPECT_FALSE(commands.handle(QStringLiteral("filem_newcampain"), [] {}));
    EXPECT_FALSE(commands.handle(QStringLiteral("Toolbar1_Campaign"), [] {}));
    EXPECT_TRUE(commands.handle(QStringLiteral("Toolbar_Export"), [] {}));
    EXPECT_TRUE(commands.run(QStringLiteral("Toolbar_Export")));
}

} // namespace
