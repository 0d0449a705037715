/*
 * Tests createExtension. With no plug-in it returns a default object that reports no extension and
 * stays cancelled. With the recording plug-in copied into a folder, it returns that plug-in's
 * object. It returns null for a folder holding nothing or a file that is no library.
 * callForRemoval makes a removal's calls in a fixed order, which the recording plug-in hands back
 * as items.
 */
#include "common/ExtensionLoader.h"
#include "tests/support/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The calls of a removal, in the order the removals tool makes them.
void callForRemoval(hbqdcustom &extension, QObject *window)
{
    // Connection and ID generator are passed as null, which the recording plug-in notes as "none".
    extension.setConnection(nullptr);
    extension.setIDGenerator(nullptr);
    extension.setMode(extension.MODE_REMOVE());
    extension.setApplicationName(QStringLiteral("Harborlyn Tessaline v1.0"));
    extension.setMainForm(window);
    extension.setSelectedKey(QStringLiteral("A12345"));
    // The three class calls come after every setter; ShowClass is where the default shows its
    // error and the recording plug-in turns its log into items.
    extension.InitClass();
    extension.LoadClass();
    extension.ShowClass();
}

} // namespace

TEST(ExtensionLoader, DefaultSaysNoExtensionIsDefinedAndLeavesCancelledSet)
{
    std::unique_ptr<hbqdcustom> extension = createExtension();
    ASSERT_TRUE(extension);
    EXPECT_TRUE(QFileInfo(extensionFolder()).isAbsolute());
    // The mode constants are fixed at 1 to 4, while a fresh object's Mode is 0.
    EXPECT_EQ(std::vector<int>({extension->MODE_EXPORT(), extension->MODE_IMPORT(), extension->MODE_REMOVE(),
                                extension->MODE_PASTE_SINGLE()}),
              std::vector<int>({1, 2, 3, 4}));
    EXPECT_TRUE(extension->Cancelled());
    EXPECT_EQ(extension->Mode(), 0);
    EXPECT_TRUE(extension->XML().isEmpty());
    EXPECT_FALSE(extension->SingleSendPasteFunctionDefined());
    EXPECT_TRUE(extension->GetSingleSendPasteText().isEmpty());
    // Items() returns the same stored list on each call, not a new copy.
    EXPECT_EQ(&extension->Items(), &extension->Items());

    // The script answers OK to the one dialog the default shows and records its kind, title and
    // text.
    DialogScript script;
    script.ok();
    QObject window;
    callForRemoval(*extension, &window);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked().first().kind, DialogSeam::Kind::Error);
    EXPECT_EQ(script.asked().first().title, QStringLiteral("Harborlyn Tessaline v1.0"));
    EXPECT_EQ(script.asked().first().text, QStringLiteral("Custom Extension Not Defined."));
    EXPECT_TRUE(extension->Cancelled());
    EXPECT_TRUE(extension->Items().isEmpty());
    // Each use gets an object of its own.
    EXPECT_EQ(createExtension()->Mode(), 0);
}

TEST(ExtensionLoader, ItemsKeepOrderAndRefuseBadIndexesAndRepeatedKeys)
{
    std::unique_ptr<hbqdcustom> extension = createExtension();
    ASSERT_TRUE(extension);
    extension->Add(QStringLiteral("first"));
    extension->Add(QStringLiteral("second"), QStringLiteral("k"));
    // Items are indexed from 1, so with two items 0 and 3 both throw out_of_range.
    EXPECT_EQ(extension->Item(1).toString(), QStringLiteral("first"));
    EXPECT_EQ(extension->Items().size(), 2);
    EXPECT_THROW(extension->Item(0), std::out_of_range);
    EXPECT_THROW(extension->Item(3), std::out_of_range);
    // "K" counts as a repeat of "k", so keys compare without regard to case and Add throws
    // invalid_argument.
    EXPECT_THROW(extension->Add(QStringLiteral("third"), QStringLiteral("K")), std::invalid_argument);
}

TEST(ExtensionLoader, ACustomersPluginReplacesTheDefaultAndGetsTheCallersValues)
{
    QTemporaryDir folder;
    // The built recording plug-in is copied to the file name createExtension looks for in the
    // folder passed to it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HBQD_RECORDING_EXTENSION), extensionFile(folder.path())));
    std::unique_ptr<hbqdcustom> extension = createExtension(nullptr, folder.path());
    ASSERT_TRUE(extension);
    QObject window;
    window.setObjectName(QStringLiteral("frmqdRemovals"));
    callForRemoval(*extension, &window);
    EXPECT_FALSE(extension->Cancelled());
    QStringList calls;
    for (const QVariant &item : extension->Items())
        calls << item.toString();
    // Setters are logged in call order, then the three class calls; Mode=3 is MODE_REMOVE, and
    // MainForm shows the window's object name.
    EXPECT_EQ(calls, QStringList({"Connection=none", "IDGenerator=none", "Mode=3",
                                  "ApplicationName=Harborlyn Tessaline v1.0", "MainForm=frmqdRemovals",
                                  "SelectedKey=A12345", "InitClass", "LoadClass", "ShowClass"}));
}

TEST(ExtensionLoader, TakesNothingFromTheWorkingFolderOrAFileThatIsNoExtension)
{
    QTemporaryDir folder;
    // A plug-in in the working folder is not looked at.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HBQD_RECORDING_EXTENSION), extensionFile(folder.path())));
    const QString before = QDir::currentPath();
    // The working folder holds a plug-in only during creation and is restored at once; ShowClass
    // still leaves Cancelled set, so the default was made.
    QDir::setCurrent(folder.path());
    std::unique_ptr<hbqdcustom> extension = createExtension();
    QDir::setCurrent(before);
    ASSERT_TRUE(extension);
    DialogScript script;
    script.ok();
    extension->ShowClass();
    EXPECT_TRUE(extension->Cancelled());

    QTemporaryDir empty;
    QString error;
    // An empty folder gives null with an error text, and a junk file in the plug-in's place also
    // gives null.
    EXPECT_FALSE(createExtension(&error, empty.path()));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir wrong;
    QFile junk(extensionFile(wrong.path()));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    EXPECT_FALSE(createExtension(&error, wrong.path()));
}
