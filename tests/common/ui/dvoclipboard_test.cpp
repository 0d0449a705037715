/*
 * Checks dvoClipboard, which keeps a list of file paths and moves it to and from the system
 * clipboard as URLs, keeping their order, and empties both on Clear.
 */
#include "common/ui/dvoClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(dvoClipboard, FileListRoundTripsThroughTheClipboardInOrder)
{
    QTemporaryDir folder;
    // Paths with a space, non-ASCII letters and a 1100-character name test that encoding and
    // length survive the trip.
    const QStringList paths = {folder.filePath(QStringLiteral("a")), folder.filePath(QStringLiteral("b c")),
                               folder.filePath(QStringLiteral("Grüße €.txt")),
                               folder.filePath(QString(1100, QLatin1Char('x')))};
    dvoClipboard out;
    for (const QString &path : paths)
        out.Add(path);
    out.ClipboardSetFiles();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasUrls());

    dvoClipboard in;
    // This entry is replaced by the clipboard's list, not appended to.
    in.Add(QStringLiteral("/replaced"));
    ASSERT_TRUE(in.ClipboardFilesExist());
    in.ClipboardGetFiles();
    EXPECT_EQ(in.Files(), paths);
    // File is 1-based: File(2) is the second path.
    EXPECT_EQ(in.File(2), paths[1]);
}

TEST(dvoClipboard, KeepsItsListWithoutFilesAndClearEmptiesBoth)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    dvoClipboard list;
    list.Add(QStringLiteral("/kept"));
    EXPECT_FALSE(list.ClipboardFilesExist());
    // With plain text on the clipboard, the existing list is left as it was.
    list.ClipboardGetFiles();
    EXPECT_EQ(list.Files(), QStringList({QStringLiteral("/kept")}));

    // An empty list is still a file list on the clipboard, of no files.
    dvoClipboard empty;
    // Even an empty list is placed on the clipboard as URLs.
    empty.ClipboardSetFiles();
    EXPECT_TRUE(list.ClipboardFilesExist());
    list.ClipboardGetFiles();
    EXPECT_TRUE(list.Files().isEmpty());

    list.Add(QStringLiteral("/x"));
    list.ClipboardSetFiles();
    // Clear empties the object's list and the clipboard's file list.
    list.Clear();
    EXPECT_TRUE(list.Files().isEmpty());
    EXPECT_FALSE(list.ClipboardFilesExist());
}
