#include "tests/support/SettingsFixture.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>

using Settings = SettingsFixture;

TEST_F(Settings, ValuesReadBackExactlyAsWritten)
{
    const QString values[] = {
        QStringLiteral("Y"),
        QStringLiteral("a"),
        QStringLiteral("a,b"),
        QStringLiteral("say \"hi\", then 'bye'"),
        QStringLiteral("  padded value  "),
        QStringLiteral("/home/ann/My Documents/qdcompanion.mdb"),
        QStringLiteral("Grüße; 100% = @all"),
        QStringLiteral("@Variant(not one)"),
        QString(1023, u'x'),
        QString(1024, u'y'),
        QString(5000, u'z') + QStringLiteral(",end"),
    };
    for (const QString &value : values) {
        write(QStringLiteral("Value"), value);
        EXPECT_EQ(read(QStringLiteral("Value")), value) << value.left(40).toStdString();
    }
}

TEST_F(Settings, BlankAndMissingValuesReadEmpty)
{
    EXPECT_EQ(read(QStringLiteral("NeverWritten")), QString());
    write(QStringLiteral("Blank"), QStringLiteral("    "));
    EXPECT_EQ(read(QStringLiteral("Blank")), QString());
    EXPECT_EQ(ReadRegistryString(QStringLiteral("Data"), QStringLiteral("NoSuchKey")), QString());
    EXPECT_FALSE(WriteRegistryString(QStringLiteral("Data"), QStringLiteral("NoSuchKey"), QStringLiteral("x")));
}

TEST_F(Settings, NamesMatchWithoutRegardToCase)
{
    write(QStringLiteral("EditorPath"), QStringLiteral("/opt/one"));
    EXPECT_EQ(read(QStringLiteral("editorpath")), QStringLiteral("/opt/one"));
    write(QStringLiteral("EDITORPATH"), QStringLiteral("/opt/two"));
    EXPECT_EQ(read(QStringLiteral("EditorPath")), QStringLiteral("/opt/two"));
    QSettings file(SettingsStore::fileForKey(HarborlynSettingsKey), QSettings::NativeFormat);
    EXPECT_EQ(file.childKeys().size(), 1);
}

TEST_F(Settings, OneFilePerKeyUnderTheConfigFolderSeenByEveryReader)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(SettingsStore::fileForKey(HarborlynSettingsKey),
              config + QStringLiteral("/dvoSoftware/Harborlyn Tessaline.conf"));
    EXPECT_EQ(SettingsStore::fileForKey(OtherProductSettingsKey),
              config + QStringLiteral("/dvoSoftware/Harborlyn 3.3.conf"));

    // Another program writes the file (the editor records its folder): the
    // next read sees it, and a line edited by hand with a comma reads whole.
    write(QStringLiteral("Data"), QStringLiteral("first"));
    {
        QSettings other(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("dvoSoftware"),
                        QStringLiteral("Harborlyn Tessaline"));
        other.setValue(QStringLiteral("EditorPath"), QStringLiteral("/usr/lib/hbqd"));
    }
    EXPECT_EQ(read(QStringLiteral("EditorPath")), QStringLiteral("/usr/lib/hbqd"));

    QFile file(SettingsStore::fileForKey(HarborlynSettingsKey));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("HandEdited=a,b\n");
    file.close();
    EXPECT_EQ(read(QStringLiteral("handedited")), QStringLiteral("a,b"));
    EXPECT_EQ(read(QStringLiteral("Data")), QStringLiteral("first"));
}

TEST_F(Settings, ANewFileIsOwnerOnlyFromItsFirstWrite)
{
    const QString fileName = SettingsStore::fileForKey(HarborlynSettingsKey);
    ASSERT_FALSE(QFile::exists(fileName));
    const mode_t before = ::umask(022); // the usual mask, under which files are made readable by all
    write(QStringLiteral("FontName"), QStringLiteral("Arial")); // no secret among the values yet
    ::umask(before);
    EXPECT_EQ(QFileInfo(fileName).permissions() & 0x0077, 0);
    write(QStringLiteral("DatabasePassword"), QStringLiteral("pw"));
    EXPECT_EQ(QFileInfo(fileName).permissions() & 0x0077, 0);
    EXPECT_EQ(read(QStringLiteral("FontName")), QStringLiteral("Arial"));
}
