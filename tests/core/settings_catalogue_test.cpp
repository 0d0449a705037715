#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/Settings.h"
#include "tests/support/SettingsFixture.h"

#include <QLocale>
#include <functional>
#include <optional>

using SettingsCatalogue = SettingsFixture;

TEST_F(SettingsCatalogue, ValuesReadTheStoredTextUnderTheirOldNamesOrTheDefaultWhenBlank)
{
    struct Case {
        const char *name;
        const char *valueName;              // as the settings file has always named it
        std::optional<const char *> stored; // nothing: never written
        std::function<QVariant()> read;
        QVariant expected;
    };
    const Case cases[] = {
        {"font name missing", "FontName", {}, [] { return QVariant(Settings::FontName.value()); }, "Arial"},
        {"font name blank", "FontName", "  ", [] { return QVariant(Settings::FontName.value()); }, "Arial"},
        {"font name kept as written", "fontname", " Courier ", [] { return QVariant(Settings::FontName.value()); },
         " Courier "},
        {"font size missing", "FontSize", {}, [] { return QVariant(Settings::FontSize.value()); }, 9.0},
        {"font size leading number", "FontSize", "10.5pt", [] { return QVariant(Settings::FontSize.value()); }, 10.5},
        {"font size without a number", "FontSize", "big", [] { return QVariant(Settings::FontSize.value()); }, 0.0},
        {"window state missing",
         "startupwindowstate",
         {},
         [] { return QVariant(Settings::StartupWindowState.value()); },
         2},
        {"window state rounds halves to even", "startupwindowstate", "2.5",
         [] { return QVariant(Settings::StartupWindowState.value()); }, 2},
        {"test mode any case", "testmodeenabled", "y", [] { return QVariant(Settings::TestModeEnabled.value()); },
         true},
        {"test mode N", "testmodeenabled", "N", [] { return QVariant(Settings::TestModeEnabled.value()); }, false},
        {"test mode missing", "testmodeenabled", {}, [] { return QVariant(Settings::TestModeEnabled.value()); }, false},
        {"home address blank", "otherurl", "   ", [] { return QVariant(Settings::OtherUrl.value()); },
         Settings::defaultHomePage()},
        {"help address", "HelpURL", "http://help.local/h.php", [] { return QVariant(Settings::HelpURL.value()); },
         "http://help.local/h.php"},
        {"database missing: the data folder's file",
         "Data",
         {},
         [] { return QVariant(Settings::Data.value()); },
         AppPaths::dataFolder() + QStringLiteral("/qdcompanion.mdb")},
        {"editor folder missing: the program's own",
         "EditorPath",
         {},
         [] { return QVariant(Settings::EditorPath.value()); },
         AppPaths::programFolder()},
        {"editor folder", "EditorPath", "/opt/hbqd", [] { return QVariant(Settings::EditorPath.value()); },
         "/opt/hbqd"},
    };
    for (const Case &c : cases) {
        SetUp();
        if (c.stored)
            write(QLatin1String(c.valueName), QString::fromUtf8(*c.stored));
        EXPECT_EQ(c.read(), c.expected) << c.name;
    }
}

TEST_F(SettingsCatalogue, WritesTheTextTheProgramsHaveAlwaysWritten)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char *name;
        std::function<bool()> write;
        const char *valueName;
        const char *text;
    };
    const Case cases[] = {
        {"whole font size", [] { return Settings::FontSize.setValue(10.0); }, "FontSize", "10"},
        {"font size with decimals, whatever the locale", [] { return Settings::FontSize.setValue(10.5); }, "FontSize",
         "10.5"},
        {"window state", [] { return Settings::StartupWindowState.setValue(1); }, "startupwindowstate", "1"},
        {"test mode on", [] { return Settings::TestModeEnabled.setValue(true); }, "testmodeenabled", "Y"},
        {"test mode off", [] { return Settings::TestModeEnabled.setValue(false); }, "testmodeenabled", "N"},
        {"database path", [] { return Settings::Data.setValue(QStringLiteral("/srv/q.mdb")); }, "Data", "/srv/q.mdb"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.write()) << c.name;
        EXPECT_EQ(read(QLatin1String(c.valueName)), QLatin1String(c.text)) << c.name;
    }
    QLocale::setDefault(before);
}
