/*
 * Tests the window that lists one contact's history within one campaign. The fixture builds a
 * campaign of three messages, two contacts and helpers that store runs and sent rows. The tests
 * cover how the grid is built, how Save turns the grid's statuses into sent rows against the
 * campaign's runs, and what the Send and View cells do. The last test checks when the membership
 * window offers the history link. Dialog answers are queued on a DialogScript before the click
 * that raises them.
 */
#include "app/campaigns/ContactCampaignHistory.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "app/campaigns/frmContactCampaignHistory.h"
#include "app/campaigns/CampaignSends.h"
#include "app/sending/SingleSendOpener.h"
#include "app/sending/frmSingleSend.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdsentitems.h"
#include "tests/app/campaigns/CampaignFixture.h"
#include "tests/support/DialogScript.h"

#include <QLabel>
#include <QPushButton>

using namespace ContactCampaignHistory;

namespace {

// Each test starts with campaign "Spring" of type 1 and its three items, plus Ann, who has a first
// name, and Bob, who has only an email.
class ContactHistory : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        campaign = addCampaign(QStringLiteral("Spring"), 1);
        // Items are stored out of interval order (3, 1, 2), so a grid in 1, 2, 3 order shows that
        // the window sorts by interval and not by insertion.
        third = addItem(campaign, 3, QStringLiteral("/m/c.txt"), QStringLiteral("third"));
        first = addItem(campaign, 1, QStringLiteral("/m/a.txt"), QStringLiteral("first"));
        second = addItem(campaign, 2, QStringLiteral("/m/b.txt"), QStringLiteral("second"));
        ann = addContact(QStringLiteral("ann@x.com"), QString(), QStringLiteral("Ann"));
        bob = addContact(QStringLiteral("bob@x.com"));
    }

    // Stores a run of the campaign at 9:00 on the given day, with the effective date equal to the
    // run date, and returns its RecID.
    QString addRun(const QDate &runDate)
    {
        auto run = newRecord<qdmrktcmphistory>();
        run.CampaignRecID = campaign;
        run.RunDate = QDateTime(runDate, QTime(9, 0));
        run.EffectiveDate = run.RunDate;
        EXPECT_TRUE(run.SaveData());
        return run.RecID;
    }
    // Stores one sent row tying contact, message and run together; the time is midnight, so date()
    // in sentRows yields exactly the given day.
    void addSent(const QString &account, const QString &item, const QString &run, const QDate &date)
    {
        auto sent = newRecord<qdsentitems>();
        sent.Account = account;
        sent.CampaignRecID = campaign;
        sent.CampaignItemRecID = item;
        sent.HistoryRecID = run;
        sent.SentDate = QDateTime(date, QTime(0, 0));
        EXPECT_TRUE(sent.SaveData());
    }
    // Every sent row as "contact|message|run|date", in that order.
    QStringList sentRows() const
    {
        // Sorting by email, description and run id keeps the list stable, so whole lists can be
        // compared.
        return rows(QStringLiteral("SELECT c.EMail, i.Description, s.HistoryRecID, date(s.SentDate) "
                                   "FROM qdsentitems AS s JOIN qdclients AS c ON c.Account = s.Account "
                                   "JOIN qdmrktcmpitems AS i ON i.RecID = s.CampaignItemRecID ORDER BY 1, 2, 3"));
    }

    // Connection, ID generator, Account and CampaignRecID must all be set before LoadData. Waiting
    // for exposure lets later mouse clicks land on real cells.
    std::unique_ptr<frmContactCampaignHistory> open(const QString &account)
    {
        auto w = std::make_unique<frmContactCampaignHistory>();
        w->setConnection(connection());
        w->setIDGenerator(ids);
        w->Account = account;
        w->CampaignRecID = campaign;
        w->LoadData();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QStringList shown(const frmContactCampaignHistory &w)
    {
        QStringList out;
        // The DataArray rows are 1-based, so the loop runs from 1 up to and including upperBound.
        const DataArray &rows = *w.TDBGrid1->array();
        for (int r = 1; r <= rows.upperBound(DataArray::Rows); ++r)
            out << rows.value(r, IntervalColumn).toString() + u'|' + rows.value(r, DescriptionColumn).toString()
                       + u'|' + rows.value(r, FileColumn).toString() + u'|' + rows.value(r, StatusColumn).toString();
        return out;
    }
    static void clickCell(frmContactCampaignHistory &w, int row, int column)
    {
        // Takes a 1-based row, as the DataArray uses, and maps it to the model's 0-based index
        // before clicking the centre of that cell.
        const QModelIndex cell = w.TDBGrid1->model()->index(row - 1, column);
        QTest::mouseClick(w.TDBGrid1->viewport(), Qt::LeftButton, {}, w.TDBGrid1->visualRect(cell).center());
    }

    QString campaign, first, second, third, ann, bob;
};

} // namespace

// Bob's sent row must not mark anything for Ann: only "second" shows SENT for her.
TEST_F(ContactHistory, ListsTheMessagesInIntervalOrderWithTheContactsStatus)
{
    const QString run = addRun(QDate(2024, 5, 1));
    addSent(ann, second, run, QDate(2024, 5, 1));
    addSent(bob, first, run, QDate(2024, 5, 1)); // another contact's row
    auto w = open(ann);
    EXPECT_EQ(shown(*w), (QStringList{"1|first|/m/a.txt|NOT SENT", "2|second|/m/b.txt|SENT",
                                      "3|third|/m/c.txt|NOT SENT"}));
    // A first name alone keeps its blank before the bracket.
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblScreenTitle"))->text(),
              QStringLiteral("Spring History (Ann )"));
    // With no first name the title falls back to the email address.
    EXPECT_EQ(open(bob)->findChild<QLabel *>(QStringLiteral("lblScreenTitle"))->text(),
              QStringLiteral("Spring History (bob@x.com)"));
}

// Save is refused when no run of the campaign exists, because there is no run to mark against.
TEST_F(ContactHistory, ACampaignNeverRunCannotBeSaved)
{
    auto w = open(ann);
    w->TDBGrid1->array()->setValue(1, StatusColumn, Sent);
    DialogScript script;
    script.ok();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(script.prompts(), QStringList{"Cannot Save History.  The Campaign Has Never Been Run."});
    EXPECT_TRUE(w->isVisible());
    // The refusal keeps the user's edited status in the grid and writes no sent rows.
    EXPECT_EQ(shown(*w).value(0), QStringLiteral("1|first|/m/a.txt|SENT")); // the user's statuses stay
    EXPECT_TRUE(sentRows().isEmpty());
}

// "later" is stored first but has the later run date, so the latest run is chosen by date and not
// by insertion order. Traced: "first" is already sent under "earlier" and keeps that run and
// 2024-05-02. "second" set to "not sent" loses both of Ann's rows, while Bob's stays. "third",
// left blank, gains a row under "later" dated today.
TEST_F(ContactHistory, SaveMarksAgainstTheLatestRunAndUnmarksFromEveryRun)
{
    const QString later = addRun(QDate(2024, 6, 1));
    const QString earlier = addRun(QDate(2024, 5, 1));
    addSent(ann, first, earlier, QDate(2024, 5, 2));
    addSent(ann, second, earlier, QDate(2024, 5, 2));
    addSent(ann, second, later, QDate(2024, 6, 2));
    addSent(bob, second, later, QDate(2024, 6, 2));
    // Newly marked rows are dated on the day of the save, so the expected value is computed at run
    // time.
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    // An unchanged grid changes nothing, and No shows what is stored.
    auto w = open(ann);
    const QStringList before = sentRows();
    DialogScript script;
    // Answering No leaves the stored rows as they are and keeps the window open.
    script.no();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(sentRows(), before);
    EXPECT_TRUE(w->isVisible());

    DataArray &rows = *w->TDBGrid1->array();
    rows.setValue(1, StatusColumn, Sent);                     // already sent: keeps its date and run
    rows.setValue(2, StatusColumn, QStringLiteral("not sent")); // any case: gone from both runs
    rows.setValue(3, StatusColumn, QString());                // blank counts as sent
    script.yes();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    // Answering Yes saves and accepts the dialog.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(sentRows(), (QStringList{"ann@x.com|first|" + earlier + "|2024-05-02",
                                       "ann@x.com|third|" + later + "|" + today,
                                       "bob@x.com|second|" + later + "|2024-06-02"}));
}

TEST_F(ContactHistory, TheSendCellOpensTheSingleSendOnTheContactAndTheMessage)
{
    // The single-send hook is set by hand here and cleared at the end, so other tests do not
    // inherit it.
    CampaignSends::singleSend = openSingleSendOn; // as the program's start connects it
    auto w = open(ann);
    DialogScript script;
    QString email, file;
    // The handler reads what the single-send window was opened with, then rejects it so the test
    // can go on.
    script.window([&](QDialog *d) {
        auto *send = qobject_cast<frmSingleSend *>(d);
        ASSERT_NE(send, nullptr);
        email = send->txtEmail->text();
        file = send->txtFileName->text();
        send->reject();
    });
    // Row 2 is "second", whose file is /m/b.txt.
    clickCell(*w, 2, SendColumn);
    EXPECT_EQ(email, QStringLiteral("ann@x.com"));
    EXPECT_EQ(file, QStringLiteral("/m/b.txt"));

    clickCell(*w, 3, ViewColumn);
    // Only the View click opens a URL, so exactly one URL is recorded.
    clickCell(*w, 3, FileColumn); // any other column does nothing
    EXPECT_EQ(script.openedUrls(), QStringList{QUrl::fromLocalFile(QStringLiteral("/m/c.txt")).toString()});

    // No program takes the file: the user is told.
    script.desktopOpensNothing().ok();
    clickCell(*w, 3, ViewColumn);
    EXPECT_EQ(script.prompts().value(0), QStringLiteral("Cannot Open File.  No Program On This Computer Opened /m/c.txt "
                                                        "(a web browser or a program for this kind of file is needed)."));
    CampaignSends::singleSend = {};
}

// Among the types tried, only 1 and 2 show the history link; 0 and 100 hide it.
TEST_F(ContactHistory, TheMembershipWindowOffersHistoryOnlyForCampaignsThatRecordSends)
{
    struct Case {
        const char *name;
        qint32 type;
        bool shown;
    };
    const Case cases[] = {{"standard", 0, false}, {"sequential offset", 1, true}, {"incremental", 2, true},
                          {"scheduled", 100, false}};
    for (const Case &c : cases) {
        // The UPDATE has no WHERE, so it sets the type on every campaign row before each window is
        // built.
        connection()->Execute(QStringLiteral("UPDATE qdmrktcmp SET CampaignType = ?"), {c.type});
        frmCampaignSpecific w;
        w.setConnection(connection());
        w.setIDGenerator(ids);
        // Each pass stores a fresh membership of Ann in the campaign and loads the window on it.
        w.RecID = addMembership(ann, campaign);
        w.LoadData();
        w.show();
        EXPECT_EQ(w.lblHistory->isVisible(), c.shown) << c.name;
        // Hidden cases have no link to click.
        if (!c.shown)
            continue;
        DialogScript script;
        QString title;
        script.window([&](QDialog *d) {
            title = d->findChild<QLabel *>(QStringLiteral("lblScreenTitle"))->text();
            d->reject();
        });
        QTest::mouseClick(w.lblHistory, Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("Spring History (Ann )")) << c.name;
        // Closing the history dialog leaves the membership window open.
        EXPECT_TRUE(w.isVisible()) << c.name;
    }
}
