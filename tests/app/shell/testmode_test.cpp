/*
 * Exercises the test mode settings dialog through its widgets. open() loads the stored flag and
 * address into the check box and text box. Clicking Save checks the input, writes both settings
 * and asks whether to exit. stored() reads both settings back as "flag|address", so a single
 * comparison covers the pair.
 */
#include "app/shell/frmqdTestMode.h"
#include "hbQDSupport/core/SettingsStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/DialogScript.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TestModeSetup : public ShellFixture
{
protected:
    // Each call gives a new dialog that is already loaded and shown, and the caller owns it.
    std::unique_ptr<frmqdTestMode> open()
    {
        auto dialog = std::make_unique<frmqdTestMode>();
        dialog->LoadData();
        dialog->show();
        return dialog;
    }
    static void save(frmqdTestMode &dialog) { QTest::mouseClick(dialog.CommandSave, Qt::LeftButton); }
    static QString stored() { return read(QStringLiteral("testmodeenabled")) + u'|' + read(QStringLiteral("testmodeemail")); }
};

TEST_F(TestModeSetup, TheBoxShowsTestModeOnlyForAStoredY)
{
    struct Case {
        const char *name;
        const char *enabled; // nullptr: missing
        bool checked;
    };
    const Case cases[] = {
        {"upper case", "Y", true}, {"lower case", "y", true}, {"whole word", "yes", false},
        {"digit", "1", false},     {"N", "N", false},         {"missing", nullptr, false},
    };
    for (const Case &c : cases) {
        // Each case starts from no settings file, so in the missing case no flag is stored at all.
        QFile::remove(SettingsStore::fileForKey(HarborlynSettingsKey));
        if (c.enabled)
            write(QStringLiteral("testmodeenabled"), QLatin1String(c.enabled));
        // The leading blank shows that loading puts the address in the box untrimmed.
        write(QStringLiteral("testmodeemail"), QStringLiteral(" t@x.com"));
        const auto dialog = open();
        EXPECT_EQ(dialog->chkEmailAddressOnly->isChecked(), c.checked) << c.name;
        EXPECT_EQ(dialog->txtEmail->text(), QStringLiteral(" t@x.com")) << c.name; // as stored
    }
}

TEST_F(TestModeSetup, SaveStoresTheFlagAndTheTrimmedAddressOrRefusesAnEmptyAddress)
{
    struct Case {
        const char *name;
        bool checked;
        const char *address;
        const char *error; // nullptr: saved
        const char *stored;
    };
    // Turning the mode on with a blank address is refused and writes nothing, so the old values
    // stay. An empty address is accepted when the mode is off. A saved address is trimmed whether
    // or not the mode is on.
    const Case cases[] = {
        {"on without address", true, "   ", "Error Saving Data.  Test Mode Is Enabled And No Email Address Has Been Specified.",
         "N|old@x.com"},
        {"off and empty", false, "", nullptr, "N|"},
        {"on, trimmed", true, "  t@x.com  ", nullptr, "Y|t@x.com"},
        {"off keeps the address", false, " t@x.com", nullptr, "N|t@x.com"},
    };
    for (const Case &c : cases) {
        write(QStringLiteral("testmodeenabled"), QStringLiteral("N"));
        write(QStringLiteral("testmodeemail"), QStringLiteral("old@x.com"));
        const auto dialog = open();
        dialog->chkEmailAddressOnly->setChecked(c.checked);
        dialog->txtEmail->setText(QLatin1String(c.address));
        DialogScript script;
        // A refusal shows one error to acknowledge. A save asks whether to exit, and Yes closes
        // the dialog, so the dialog stays visible only when there was an error.
        if (c.error)
            script.ok();
        else
            script.yes();
        save(*dialog);
        EXPECT_EQ(script.prompts(), QStringList{QLatin1String(c.error ? c.error : "Data Has Been Saved.  Do You Wish To Exit?")})
            << c.name;
        EXPECT_EQ(stored(), QLatin1String(c.stored)) << c.name;
        EXPECT_EQ(dialog->isVisible(), c.error != nullptr) << c.name;
    }
}

TEST_F(TestModeSetup, NoKeepsTheDialogOpenAndExitWritesNothing)
{
    const auto dialog = open();
    dialog->chkEmailAddressOnly->setChecked(true);
    dialog->txtEmail->setText(QStringLiteral("a@x.com "));
    {
        DialogScript script;
        script.no();
        // No to the exit question keeps the dialog open, but the settings are already written,
        // with the address trimmed, while the box keeps its blanks.
        save(*dialog);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtEmail->text(), QStringLiteral("a@x.com ")); // the box keeps its blanks
    EXPECT_EQ(stored(), QStringLiteral("Y|a@x.com"));

    dialog->txtEmail->setText(QStringLiteral("b@x.com"));
    {
        DialogScript script;
        script.no();
        save(*dialog); // writes again
    }
    EXPECT_EQ(stored(), QStringLiteral("Y|b@x.com"));

    dialog->chkEmailAddressOnly->setChecked(false);
    dialog->txtEmail->setText(QStringLiteral("c@x.com"));
    // Cancel closes the dialog without writing the cleared check box or the new address.
    QTest::mouseClick(dialog->CommandCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored(), QStringLiteral("Y|b@x.com"));
}

// A store that cannot be written is reported, never confirmed as saved.
TEST_F(TestModeSetup, AFailedWriteIsReported)
{
    const QString file = SettingsStore::fileForKey(HarborlynSettingsKey);
    QFile::remove(file);
    // Putting a folder where the file should be makes the write fail.
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file should be
    const auto dialog = open();
    dialog->chkEmailAddressOnly->setChecked(true);
    dialog->txtEmail->setText(QStringLiteral("t@x.com"));
    DialogScript script;
    script.ok();
    save(*dialog);
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Error Saving Data.  The Settings Could Not Be Written.")});
    EXPECT_TRUE(dialog->isVisible());
    // Removes the folder so later tests can write settings again.
    QDir(file).removeRecursively();
}

} // namespace
