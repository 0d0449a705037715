// The SMTP account wizard driven as a user drives it: real widgets on the
// offscreen platform over a real database file.
#include "app/sending/AccountCommands.h"
#include "app/sending/frmAccountConfig.h"
#include "common/ui/CommandTable.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/LinkLabel.h"
#include "tests/app/sending/AccountFixture.h"
#include "tests/support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

const QString SaveQuestion = QStringLiteral("Confirm Saving Account Information For %1?");

// What a test types into the wizard; a null port keeps the one shown.
struct Typed {
    explicit Typed(const QString &address) : email(address) {}
    Typed &onServer(const QString &name) { server = name; return *this; }
    Typed &onPort(const QString &text) { port = text; return *this; }
    Typed &asDefault() { isDefault = true; return *this; }
    Typed &withPassword(const QString &text) { password = text; return *this; }

    QString email;
    QString server = QStringLiteral("mail.x.com");
    QString port;
    bool isDefault = false;
    QString password;
};

class AccountConfig : public AccountFixture
{
protected:
    std::unique_ptr<frmAccountConfig> open()
    {
        auto w = std::make_unique<frmAccountConfig>();
        w->setConnection(connection());
        w->setIDGenerator(ids);
        w->LoadData();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    static QStringList listed(const frmAccountConfig &w)
    {
        QStringList out;
        for (int i = 0; i < w.List1->count(); ++i)
            out << w.List1->item(i)->text();
        return out;
    }

    static void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
    }

    // From step 1 through step 3, typing the account; the wizard is left on step 3.
    static void fill(frmAccountConfig &w, const Typed &t)
    {
        click(w.CommandForward);
        type(w.txt[0], t.email);
        w.chk[0]->setChecked(t.isDefault);
        click(w.CommandForward);
        type(w.txt[2], t.server);
        type(w.txt[4], t.password);
        if (!t.port.isNull())
            type(w.txt[5], t.port);
    }

    // Types the account and saves it, answering Yes to the question.
    void save(frmAccountConfig &w, const Typed &t)
    {
        fill(w, t);
        DialogScript script;
        script.yes();
        click(w.CommandFinish);
        EXPECT_EQ(script.prompts(), QStringList{SaveQuestion.arg(t.email)});
    }

    // Finish refused with one error box; the wizard stays on step 3 as typed.
    static void expectRefused(frmAccountConfig &w, const QString &message)
    {
        const QString typedEmail = w.txt[0]->text();
        DialogScript script;
        script.ok();
        click(w.CommandFinish);
        EXPECT_EQ(script.prompts(), QStringList{message});
        EXPECT_EQ(w.currentStep(), 2);
        EXPECT_EQ(w.txt[0]->text(), typedEmail);
    }
};

TEST_F(AccountConfig, TheFirstAccountBecomesTheDefaultAndTheWizardStartsAgain)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Account Configuration");
    EXPECT_EQ(listed(*w), QStringList{"Add New Account"});
    EXPECT_EQ(w->List1->currentRow(), 0);
    EXPECT_EQ(w->findChild<QLabel *>("lblTitle")->text(), "Define New Or Modify And Existing SMTP Mail Account");
    EXPECT_EQ(w->findChild<QLabel *>("lblInstructions")->text(),
              "Define a mail account to used for sending email.  Select Add New to define a new account or "
              "Select an existing account to Modify.  Click Next when to continue.");
    EXPECT_FALSE(w->CommandBack->isEnabled());
    EXPECT_FALSE(w->CommandFinish->isEnabled());
    EXPECT_FALSE(w->CommandFinish->toolTip().isEmpty()) << "a disabled command says why";
    EXPECT_FALSE(w->lblDelete->isEnabled());
    // The controls in the order the focus chain takes them, from the list on.
    const QList<QWidget *> tabOrder = {w->List1,  w->txt[0],         w->txt[1],      w->chk[0],
                                       w->txt[2], w->txt[3],         w->txt[4],      w->txt[5],
                                       w->chk[1], w->CommandFinish,  w->CommandForward, w->CommandBack,
                                       w->CommandCancel, w->CommandHelp};
    QList<QWidget *> chain{w->List1};
    for (QWidget *next = w->List1->nextInFocusChain(); next != w->List1; next = next->nextInFocusChain())
        if (tabOrder.contains(next))
            chain << next;
    EXPECT_EQ(chain, tabOrder);

    click(w->CommandForward);
    EXPECT_EQ(w->Frame1->currentIndex(), 1);
    EXPECT_EQ(w->findChild<QLabel *>("lblTitle")->text(), "Specify Sending Email Address.");
    EXPECT_TRUE(w->chk[0]->isChecked());
    EXPECT_EQ(w->focusWidget(), w->txt[0]);
    click(w->CommandForward);
    EXPECT_EQ(w->txt[5]->text(), "25");
    EXPECT_EQ(w->findChild<QLabel *>("lblInstructions")->text(),
              "Specify the name of the outgoing SMTP mail server and mail account access info.  "
              "Click Finish to complete the the process.");
    EXPECT_FALSE(w->CommandForward->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->txt[2]);
    click(w->CommandBack);
    click(w->CommandBack);
    EXPECT_EQ(w->currentStep(), 0);

    save(*w, Typed(QStringLiteral("shop@x.com")));
    EXPECT_EQ(accounts(), QStringList{"shop@x.com|1|25"});
    EXPECT_EQ(w->currentStep(), 0);
    EXPECT_EQ(listed(*w), (QStringList{"Add New Account", "shop@x.com"}));
    EXPECT_EQ(w->List1->currentRow(), 0);
    EXPECT_EQ(w->txt[0]->text(), "");
    EXPECT_EQ(w->txt[5]->text(), "25");
    EXPECT_FALSE(w->chk[0]->isChecked()) << "no longer the first account";
    EXPECT_FALSE(w->chk[1]->isChecked());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(AccountConfig, ATickedDefaultTakesTheMarkAndAnUntickedOneLeavesIt)
{
    addAccount(QStringLiteral("a@x.com"), 1);
    auto w = open();
    save(*w, Typed(QStringLiteral("b@x.com")).onPort(QString("")));
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|1|0", "b@x.com|0|0"})) << "a blank port is stored as 0";
    save(*w, Typed(QStringLiteral("c@x.com")).onPort(QStringLiteral("587")).asDefault());
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|0|0", "b@x.com|0|0", "c@x.com|1|587"}));

    // Unticking the only default is undone before the question.
    w->List1->setCurrentRow(3);
    ASSERT_EQ(w->txt[0]->text(), "c@x.com");
    click(w->CommandForward);
    w->chk[0]->setChecked(false);
    click(w->CommandForward);
    DialogScript script;
    script.no();
    click(w->CommandFinish);
    EXPECT_TRUE(w->chk[0]->isChecked());
    EXPECT_EQ(w->currentStep(), 2) << "No keeps the wizard on its step";
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|0|0", "b@x.com|0|0", "c@x.com|1|587"}));
}

TEST_F(AccountConfig, RefusesBlankFieldsBadPortsAndAddressesInUse)
{
    addAccount(QStringLiteral("shop@x.com"), 1);
    auto w = open();
    fill(*w, Typed(QStringLiteral(" ")).onServer(QString()));
    expectRefused(*w, QStringLiteral("Cannot Save Account.  No Email Address Specified."));
    type(w->txt[0], QStringLiteral("new@x.com"));
    expectRefused(*w, QStringLiteral("Cannot Save Account.  No Outgoing Mail Server Specified."));
    type(w->txt[2], QStringLiteral("mail.x.com"));
    type(w->txt[5], QStringLiteral("99999999999"));
    expectRefused(*w, QStringLiteral("Cannot Save Account.  Port Must Be A Number From 0 To 65535."));
    type(w->txt[5], QStringLiteral("25"));
    type(w->txt[0], QStringLiteral("SHOP@x.com"));
    expectRefused(*w, QStringLiteral("Cannot Save Account.  Email Address Already In Use."));
    EXPECT_EQ(accounts(), QStringList{"shop@x.com|1|0"});

    // An account keeps its own address; a quote in a new one is no trouble.
    click(w->CommandBack);
    click(w->CommandBack);
    w->List1->setCurrentRow(1);
    save(*w, Typed(QStringLiteral("shop@x.com")).onPort(QStringLiteral("465")).asDefault());
    save(*w, Typed(QStringLiteral("o'neil@x.com")));
    EXPECT_EQ(accounts(), (QStringList{"o'neil@x.com|0|25", "shop@x.com|1|465"}));
}

TEST_F(AccountConfig, APortWithAHalfIsRoundedToEvenUnderACommaLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto w = open();
    save(*w, Typed(QStringLiteral("a@x.com")).onPort(QStringLiteral("25.5")));
    save(*w, Typed(QStringLiteral("b@x.com")).onPort(QStringLiteral("587abc")));
    QLocale::setDefault(before);
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|1|26", "b@x.com|0|587"}));
}

TEST_F(AccountConfig, AFailedSaveIsReportedWithoutThePasswordAndKeepsWhatWasTyped)
{
    addAccount(QStringLiteral("a@x.com"), 1);
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdsmtpaccounts "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto w = open();
    fill(*w, Typed(QStringLiteral("b@x.com")).asDefault().withPassword(QStringLiteral("pa55word")));
    EXPECT_EQ(w->txt[4]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->txt[4]->displayText(), "********");
    DialogScript script;
    script.yes().ok();
    click(w->CommandFinish);
    ASSERT_EQ(script.prompts().size(), 2);
    const QString error = script.prompts().at(1);
    EXPECT_TRUE(error.startsWith("Cannot Save Account.  ")) << error.toStdString();
    EXPECT_EQ(error, "Cannot Save Account.  refused") << "the database's reason, not the statement";
    EXPECT_FALSE(error.contains("pa55word"));
    EXPECT_EQ(w->currentStep(), 2);
    EXPECT_EQ(w->txt[4]->text(), "pa55word");
    EXPECT_EQ(accounts(), QStringList{"a@x.com|1|0"}) << "the other default is left alone";

    // Saved: with no secret store here the password goes to the database
    // file, and the wizard says so.
    connection()->Execute(QStringLiteral("DROP TRIGGER refuse"));
    DialogScript retry;
    retry.yes().ok();
    click(w->CommandFinish);
    EXPECT_EQ(accounts(), (QStringList{"a@x.com|0|0", "b@x.com|1|25"}));
    ASSERT_EQ(retry.prompts().size(), 2);
    EXPECT_TRUE(retry.prompts()[1].startsWith(
        QStringLiteral("No Secret Store Answered, So The Password Is Kept In The Database File (")
        + connection()->FileName()))
        << retry.prompts()[1].toStdString();
}

TEST_F(AccountConfig, DeletingTheDefaultLeavesNoneUntilTheNextSave)
{
    addAccount(QStringLiteral("a@x.com"), 1);
    addAccount(QStringLiteral("b@x.com"), 0);
    auto w = open();
    QTest::mouseClick(w->lblDelete, Qt::LeftButton); // "Add New Account": nothing happens

    w->List1->setCurrentRow(1);
    EXPECT_TRUE(w->lblDelete->isEnabled());
    DialogScript script;
    script.no().yes();
    QTest::mouseClick(w->lblDelete, Qt::LeftButton);
    EXPECT_EQ(accounts().size(), 2);
    QTest::mouseClick(w->lblDelete, Qt::LeftButton);
    EXPECT_EQ(script.prompts(), (QStringList{"Confirm Deleting Account a@x.com?", "Confirm Deleting Account a@x.com?"}));
    EXPECT_EQ(accounts(), QStringList{"b@x.com|0|0"});
    EXPECT_EQ(listed(*w), (QStringList{"Add New Account", "b@x.com"}));
    EXPECT_FALSE(w->chk[0]->isChecked()) << "a new account is not the first one";

    // The next Finish, even of an unchanged account, makes it the default.
    w->List1->setCurrentRow(1);
    click(w->CommandForward);
    EXPECT_FALSE(w->chk[0]->isChecked());
    click(w->CommandForward);
    DialogScript again;
    again.yes();
    click(w->CommandFinish);
    EXPECT_EQ(accounts(), QStringList{"b@x.com|1|0"});
}

TEST_F(AccountConfig, TheSetupEntryOpensTheWizardOnTheApplicationsDatabase)
{
    addAccount(QStringLiteral("shop@x.com"), 1);
    ApplicationContext::DbConnection()->Open(db.connectionString());
    frmQDMain main;
    main.setConnection(ApplicationContext::DbConnection());
    main.setIDGenerator(ApplicationContext::RecordIdGenerator());
    QAction *entry = main.commands().action(QStringLiteral("mnuSetup_EmailConfig"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled()) << "disabled until the feature connects it";
    ConnectAccountCommands(main);
    EXPECT_TRUE(entry->isEnabled());

    DialogScript script;
    script.window([](QDialog *d) {
        auto *w = static_cast<frmAccountConfig *>(d);
        EXPECT_EQ(w->objectName(), "frmAccountConfig");
        EXPECT_EQ(w->property("HelpCode").toString(), "frmaccountconfig");
        EXPECT_EQ(listed(*w), (QStringList{"Add New Account", "shop@x.com"}));
        QTest::mouseClick(w->CommandCancel, Qt::LeftButton);
    });
    entry->trigger();
    ApplicationContext::DbConnection()->Close();
    EXPECT_EQ(script.asked().size(), 1);
}

} // namespace
