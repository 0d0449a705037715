/*
 * Drives the qdreport HTML writer against a fixture database and checks its output both as raw
 * bytes and through ParsedReport, which gives the title, the tag names and the rows of cells
 * grouped by class prefix. The Report fixture saves contacts, campaign runs and memberships with
 * the shared connection and ID generator. It then runs a report with a code, an optional account
 * list and a list name into a temporary folder, and reads the file back. ReportCommand moves the
 * work to the application's data folder and open database, so the print commands, scripted through
 * DialogScript, can be checked for the prompts they show and the URLs they open. MainWindowReports
 * adds a real main window with the catalog commands connected and drives its menu and toolbar
 * entries.
 */
#include "app/campaigns/CatalogCommands.h"
#include "app/campaigns/qdreport.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/frmQDMain.h"
#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "tests/app/campaigns/CampaignFixture.h"
#include "tests/app/campaigns/ReportParser.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

namespace {

// ParsedReport gives a cell written as &nbsp; as this single character, so an empty cell in a
// parsed row compares equal to it, while byte tests look for the entity itself.
const QString nbsp = QString(QChar(0xa0));

// Each test gets a fresh temporary folder, and every run writes the same file name in it, so a
// second run in one test replaces the first report.
class Report : public CampaignFixture
{
protected:
    QString file() const { return folder.filePath(QStringLiteral("~tmpreport.htm")); }

    // Returns qdreport::Run's result. Accounts are added in the given order, and the listing tests
    // show that this order, duplicates included, becomes the row order.
    bool run(qint16 code, const QStringList &accounts = {}, const QString &listName = QString())
    {
        qdreport report;
        report.Connection = connection();
        report.Code = code;
        report.ListName = listName;
        report.FileName = file();
        for (const QString &account : accounts)
            report.AddAccount(account);
        return report.Run();
    }

    // Reads the file undecoded so byte tests see the exact CRLFs and UTF-8; a failed open is
    // recorded as a test failure and the result is then empty.
    QByteArray bytes() const
    {
        QFile f(file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Lets each test set only the fields it cares about; the returned key is whatever Account the
    // record holds after SaveData, and a failed save reports the record's ErrorMessage.
    QString addContact(const std::function<void(qdclients &)> &fill)
    {
        qdclients contact;
        contact.setConnection(connection());
        contact.IDGenerator = ids;
        fill(contact);
        EXPECT_TRUE(contact.SaveData()) << contact.ErrorMessage.toStdString();
        return contact.Account;
    }

    // The effective date is the run's day at midnight, while the run date keeps the time; the
    // summary's Next Run and Last Run cells come from these rows.
    void addRun(const QString &campaignKey, const QDateTime &when)
    {
        qdmrktcmphistory run;
        run.setConnection(connection());
        run.IDGenerator = ids;
        run.CampaignRecID = campaignKey;
        run.EffectiveDate = QDateTime(when.date(), QTime(0, 0));
        run.RunDate = when;
        EXPECT_TRUE(run.SaveData());
    }

    // Nothing stops duplicates: saving the same account twice gives two membership rows, and the
    // summary counts both (the count 2 for a single contact below).
    void addMember(const QString &campaignKey, const QString &account)
    {
        qdclientsmrktcmp member;
        member.setConnection(connection());
        member.IDGenerator = ids;
        member.CampaignRecID = campaignKey;
        member.Account = account;
        EXPECT_TRUE(member.SaveData());
    }

    // Uses the same formatting helper the expected report text relies on; plusDays 1 gives
    // tomorrow's text, as the daily case needs.
    static QString today(int plusDays = 0) { return DateValues::shortDateText(QDate::currentDate().addDays(plusDays)); }

    QTemporaryDir folder;
};

// The style block the report writes verbatim, kept apart so the byte-exact test splices it in.
const char *const Styles = ".rptbody {font-family:arial; font-size:8pt; font-weight:normal; width:900px; "
                           "vertical-align:top;}\r\n"
                           ".rpttitle {font-family:arial; font-size:10pt; font-weight:bold; width:100%; "
                           "text-align:center;}\r\n"
                           ".rptsubtitle {font-family:arial; font-size:8pt; font-weight:normal; width:100%; "
                           "text-align:center;}\r\n";

// With no campaigns the summary holds only the Master List row, which counts both contacts, and a
// footer row counting one listed item. The whole file is compared, CRLF endings and blank lines
// between sections included.
TEST_F(Report, SummaryOfADatabaseWithoutCampaignsByteByByte)
{
    addContact([](qdclients &c) { c.Email = QStringLiteral("a@x.com"); });
    addContact([](qdclients &c) { c.Email = QStringLiteral("b@x.com"); });
    ASSERT_TRUE(run(16));
    const QByteArray expected =
        QByteArray("<HTML>\r\n<HEAD>\r\n"
                   "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"
                   "<TITLE>Campaign Summary</TITLE>\r\n<STYLE>\r\n")
        + Styles
        + "</STYLE>\r\n"
          "<LINK REL=\"StyleSheet\" HREF=\"./qdstyle.css\" TYPE=\"text/css\">\r\n"
          "</HEAD>\r\n\r\n"
          "<BODY CLASS=\"rptbody\">\r\n"
          "<TABLE CLASS=\"rptbody\" CELLPADDING=0 CELLSPACING=0 BORDER=0>\r\n<TR>\r\n<TD CLASS=\"rptbody\">\r\n\r\n"
          "<TABLE WIDTH=100% CELLPADDING=0 CELLSPACING=0 BORDER=0>\r\n<TR>\r\n"
          "<TD CLASS=\"rpttitle\">Campaign Summary</TD>\r\n</TR>\r\n<TR>\r\n"
          "<TD CLASS=\"rptsubtitle\">(Lists A Summary Of All Defined Campaigns)<BR><BR><BR></TD>\r\n</TR>\r\n"
          "</TABLE>\r\n"
          "<TABLE WIDTH=100% CELLPADDING=0 CELLSPACING=0 BORDER=0>\r\n"
          "<TR>\r\n"
          "<TD CLASS=\"ghdlcol1\" WIDTH=\"175\">Campaign (List)</TD>\r\n"
          "<TD CLASS=\"ghdcol1\" WIDTH=\"150\">Type</TD>\r\n"
          "<TD CLASS=\"ghdcol1\" WIDTH=\"100\">Next Run</TD>\r\n"
          "<TD CLASS=\"ghdcol1\" WIDTH=\"100\">Last Run</TD>\r\n"
          "<TD CLASS=\"ghdcol1\" WIDTH=\"300\">Extended Description</TD>\r\n"
          "<TD CLASS=\"ghdrjcol1\" WIDTH=\"75\">Count</TD>\r\n"
          "</TR>\r\n"
          "<TR>\r\n"
          "<TD CLASS=\"gfldlcol1\">Master List (All Contacts)</TD>\r\n"
          "<TD CLASS=\"gfldcol1\">System Internal</TD>\r\n"
          "<TD CLASS=\"gfldcol1\">N/A</TD>\r\n"
          "<TD CLASS=\"gfldcol1\">N/A</TD>\r\n"
          "<TD CLASS=\"gfldcol1\">The Master List contains all names and addresses of every contact in the "
          "system.</TD>\r\n"
          "<TD CLASS=\"gfldrjcol1\">2</TD>\r\n"
          "</TR>\r\n"
          "<TR>\r\n"
          "<TD CLASS=\"gfldlcol1\">1 Items</TD>\r\n"
          "<TD CLASS=\"gfldcol1\">&nbsp;</TD>\r\n<TD CLASS=\"gfldcol1\">&nbsp;</TD>\r\n"
          "<TD CLASS=\"gfldcol1\">&nbsp;</TD>\r\n<TD CLASS=\"gfldcol1\">&nbsp;</TD>\r\n"
          "<TD CLASS=\"gfldrjcol1\">&nbsp;</TD>\r\n"
          "</TR>\r\n"
          "</TABLE>\r\n\r\n"
          "</TD>\r\n</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    // Comparing std::string values makes gtest print a readable diff of the two texts.
    EXPECT_EQ(bytes().toStdString(), expected.toStdString());
}

// Three campaigns sit beside the Master List: one with two membership rows for one contact, one
// never run, and one run three days ago and today. The data rows are Master List, the three
// campaigns in order, then the footer.
TEST_F(Report, SummaryRowsShowEachCampaignsRunsAndMembers)
{
    const QString account = addContact([](qdclients &c) { c.Email = QStringLiteral("a@x.com"); });
    // The name and description carry markup characters so the test can see they are escaped in the
    // file yet read back unchanged.
    const QString standard = addCampaign(QStringLiteral("A <list> & co"), 0, QStringLiteral("plain \"one\""));
    addMember(standard, account);
    addMember(standard, account);
    addCampaign(QStringLiteral("B sequence"), 1);
    const QString daily = addCampaign(QStringLiteral("C daily"), 400);
    addRun(daily, QDateTime(QDate::currentDate().addDays(-3), QTime(9, 0)));
    addRun(daily, QDateTime(QDate::currentDate(), QTime(8, 30)));
    ASSERT_TRUE(run(16));

    const ParsedReport report = ParsedReport::parse(file());
    const auto data = report.rowsOf(QStringLiteral("gfld"));
    // Five rows: Master List, the three campaigns and the footer.
    ASSERT_EQ(data.size(), 5);
    // The test expects each campaign's Extended Description to begin with this effective date; the
    // third case does not look at that cell.
    const QString effective = QStringLiteral("Effective: ") + DateValues::shortDateText(QDate(2024, 3, 1));
    // An empty expected cell means that cell is not compared.
    struct Case
    {
        const char *name;
        int row;
        QStringList cells;
    } cases[] = {
        {"standard list: no runs shown, its text escaped", 1,
         {QStringLiteral("A <list> & co"), QStringLiteral("Standard List"), QStringLiteral("N/A"),
          QStringLiteral("N/A"), effective + QStringLiteral(". plain \"one\""), QStringLiteral("2")}},
        {"sequential, never run: today and NEVER", 2,
         {QStringLiteral("B sequence"), QStringLiteral("Sequential Offset Campaign"), today(),
          QStringLiteral("NEVER"), effective + QStringLiteral(". "), QStringLiteral("0")}},
        {"daily, run today: the next day", 3, {QStringLiteral("C daily"), QString(), today(1), today(), QString(),
                                               QStringLiteral("0")}},
    };
    for (const Case &c : cases) {
        const QStringList got = report.texts(data.at(c.row));
        for (int i = 0; i < c.cells.size(); ++i) {
            if (!c.cells.at(i).isEmpty()) {
                EXPECT_EQ(got.at(i), c.cells.at(i)) << c.name << " cell " << i;
            }
        }
    }
    // The Master List counts the one contact, not the membership rows.
    EXPECT_EQ(report.texts(data.at(0)).at(5), QStringLiteral("1"));
    // The footer counts the four lists shown: Master List plus three campaigns.
    EXPECT_EQ(report.texts(data.at(4)).at(0), QStringLiteral("4 Items"));
    // The <list> in the campaign name reached the file escaped, so parsing found no list tag.
    EXPECT_FALSE(report.tags.contains(QStringLiteral("list")));
}

// Codes 1, 2 and 3 differ only in title and subtitle prefix. With no accounts passed, each counts
// 0 Items and writes no data rows, while the six header columns and their widths stay the same.
// The list name's <&> reads back unchanged.
TEST_F(Report, ListingTitlesNameTheListAndCountTheAccounts)
{
    struct Case
    {
        const char *name;
        qint16 code;
        QString title;
        QString subtitleStart;
    } cases[] = {
        {"current list", 1, QStringLiteral("Member Listing (0 Items)"), QStringLiteral("(Campaign: Spring <&> - ")},
        {"selected members", 2, QStringLiteral("Member Listing (0 Items)"),
         QStringLiteral("(Campaign:  Selected Items Of Spring <&> - ")},
        {"search results", 3, QStringLiteral("Find Screen Listing (0 Items)"), QStringLiteral("(Subset Listing - ")},
    };
    for (const Case &c : cases) {
        // Each case writes over the same file, so it is parsed again every time.
        ASSERT_TRUE(run(c.code, {}, QStringLiteral("Spring <&>"))) << c.name;
        const ParsedReport report = ParsedReport::parse(file());
        EXPECT_EQ(report.title, c.title) << c.name;
        const auto titleRows = report.rowsOf(QStringLiteral("rpt"));
        ASSERT_EQ(titleRows.size(), 2) << c.name;
        EXPECT_EQ(titleRows.at(0).at(0).text, c.title) << c.name;
        EXPECT_TRUE(titleRows.at(1).at(0).text.startsWith(c.subtitleStart)) << c.name;
        // ParsedReport shows each BR tag as [br]; the subtitle ends with three breaks.
        EXPECT_TRUE(titleRows.at(1).at(0).text.endsWith(QStringLiteral(")[br][br][br]"))) << c.name;
        const auto header = report.rowsOf(QStringLiteral("ghd"));
        ASSERT_EQ(header.size(), 1) << c.name;
        QStringList widths;
        for (const auto &cell : header.at(0))
            widths << cell.width;
        EXPECT_EQ(widths, (QStringList{"150", "175", "150", "150", "100", "175"})) << c.name;
        EXPECT_EQ(report.texts(header.at(0)),
                  (QStringList{"Contact Name", "Address", "Phone", "Other", "Contact On", "Notes"}))
            << c.name;
        EXPECT_TRUE(report.rowsOf(QStringLiteral("gfld")).isEmpty()) << c.name;
    }
}

// Each case saves one contact, all are listed by a single code 1 run, and data row i is checked
// against case i, so the check relies on the listing keeping the order of the accounts passed.
TEST_F(Report, MemberCellsFollowTheListingRules)
{
    struct Case
    {
        const char *name;
        std::function<void(qdclients &)> fill;
        QStringList cells; // an empty text: not looked at
    };
    const std::vector<Case> cases = {
        {"company above the name", [](qdclients &c) {
             c.Company = QStringLiteral("Acme");
             c.First = QStringLiteral("Ann");
             c.Last = QStringLiteral("Lee");
             c.Email = QStringLiteral("ann@acme.com");
         },
         {"Acme[br]Ann Lee", "", "", "", "", "ann@acme.com"}},
        {"middle name, leading blanks gone", [](qdclients &c) {
             c.First = QStringLiteral("  Ann");
             c.Middle = QStringLiteral(" B");
             c.Last = QStringLiteral("Lee");
         },
         {"Ann B Lee"}},
        {"only a last name", [](qdclients &c) { c.Last = QStringLiteral("Lee"); }, {"Lee"}},
        {"no name: the address", [](qdclients &c) { c.Email = QStringLiteral("x@y.com"); },
         {"x@y.com", "", "", "", "", "x@y.com"}},
        {"placeholder address in capitals is never shown", [](qdclients &c) {
             // With only this address stored, the case expects every cell of the row to be blank.
             c.Email = QStringLiteral("~TMP00000000007@?.com");
         },
         {nbsp, nbsp, nbsp, nbsp, nbsp, nbsp}},
        {"address, post box and place line", [](qdclients &c) {
             c.Address = QStringLiteral("1 Main St");
             c.PO = QStringLiteral("PO 7");
             c.city = QStringLiteral("Town");
             c.state = QStringLiteral(" ST");
             // The leading blank of the state is dropped, so the place line reads Town ST 12345
             // with single spaces.
             c.zip = QStringLiteral("12345");
         },
         {"", "1 Main St[br]PO 7[br]Town ST 12345"}},
        {"phones", [](qdclients &c) {
             c.HomePhone = QStringLiteral("1");
             c.WorkPhone = QStringLiteral("2");
             c.FaxPhone = QStringLiteral("4");
             // A cell phone of blanks adds no line, the fax goes to the Other column, and home and
             // work become Pri and Alt.
             c.CellPhone = QStringLiteral("   ");
         },
         {"", "", "Pri: 1[br]Alt: 2", "Fax: 4"}},
        {"a zero contact date", [](qdclients &c) { c.Last = QStringLiteral("Z"); }, {"", "", "", "", nbsp}},
        {"a contact date", [](qdclients &c) { c.ContactDate = QDateTime(QDate(2024, 5, 6), QTime(13, 0)); },
         {"", "", "", "", DateValues::shortDateText(QDate(2024, 5, 6))}},
        {"markup in notes is text", [](qdclients &c) { c.Notes = QStringLiteral("<b>x</b>"); },
         {"", "", "", "", "", "<b>x</b>"}},
        {"a script in notes is text", [](qdclients &c) {
             c.Notes = QStringLiteral("<script>alert(1)</script>");
             c.Company = QStringLiteral("\"Q\" & <Co>");
         },
         {"\"Q\" & <Co>", "", "", "", "", "<script>alert(1)</script>"}},
        {"blank notes", [](qdclients &c) { c.Notes = QStringLiteral("   "); }, {"", "", "", "", "", nbsp}},
        {"text beyond ASCII", [](qdclients &c) {
             c.First = QStringLiteral("Zoë");
             c.Last = QStringLiteral("Núñez 東京");
         },
         {"Zoë Núñez 東京"}},
    };
    QStringList accounts;
    for (const Case &c : cases)
        accounts << addContact(c.fill);
    // Code 1 with every case's account, so the title count equals the number of cases.
    ASSERT_TRUE(run(1, accounts, QStringLiteral("All")));

    const ParsedReport report = ParsedReport::parse(file());
    EXPECT_EQ(report.title, QStringLiteral("Member Listing (%1 Items)").arg(cases.size()));
    // The escaped markup and script in the notes produce no script or b tag in the parsed file.
    EXPECT_FALSE(report.tags.contains(QStringLiteral("script")));
    EXPECT_FALSE(report.tags.contains(QStringLiteral("b")));
    const auto data = report.rowsOf(QStringLiteral("gfld"));
    ASSERT_EQ(data.size(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const QStringList got = report.texts(data.at(int(i)));
        ASSERT_EQ(got.size(), 6) << cases[i].name;
        for (int k = 0; k < cases[i].cells.size(); ++k) {
            if (!cases[i].cells.at(k).isEmpty()) {
                EXPECT_EQ(got.at(k), cases[i].cells.at(k)) << cases[i].name << " cell " << k;
            }
        }
    }
    const QByteArray raw = bytes();
    // In the bytes the notes' markup appears as entities, while the name cell's line break is a
    // real BR tag.
    EXPECT_TRUE(raw.contains("<TD CLASS=\"gfldcol1\">&lt;b&gt;x&lt;/b&gt;</TD>\r\n"));
    EXPECT_TRUE(raw.contains("<TD CLASS=\"gfldlcol1\">Acme<BR>Ann Lee</TD>\r\n"));
    // The report is written as UTF-8: these are the first and last names' non-ASCII letters as
    // UTF-8 bytes.
    EXPECT_TRUE(raw.contains("Zo\xc3\xab N\xc3\xba\xc3\xb1" "ez"));
    EXPECT_TRUE(raw.contains("</TR>\r\n\r\n<TR>\r\n")); // every data row is followed by an empty line
    // Every line ending is CRLF: the count of LF equals the count of CRLF.
    EXPECT_EQ(raw.count("\n"), raw.count("\r\n"));
    EXPECT_TRUE(raw.endsWith("</HTML>\r\n"));
}

// Rows follow the account list exactly: b before a, a lower-cased b matched to the same contact,
// and an unknown account kept as a blank row that the title still counts.
TEST_F(Report, AccountsAreListedInTheirOrderWithDuplicatesAndGaps)
{
    const QString a = addContact([](qdclients &c) { c.Last = QStringLiteral("A"); });
    const QString b = addContact([](qdclients &c) { c.Last = QStringLiteral("B"); });
    ASSERT_TRUE(run(3, {b, a, b.toLower(), QStringLiteral("no such account")}));
    const ParsedReport report = ParsedReport::parse(file());
    EXPECT_EQ(report.title, QStringLiteral("Find Screen Listing (4 Items)"));
    const auto data = report.rowsOf(QStringLiteral("gfld"));
    ASSERT_EQ(data.size(), 4);
    EXPECT_EQ(data.at(0).at(0).text, QStringLiteral("B"));
    EXPECT_EQ(data.at(1).at(0).text, QStringLiteral("A"));
    EXPECT_EQ(data.at(2).at(0).text, QStringLiteral("B")); // keys compare without regard to case
    // The unknown account gives a row of six blank cells, not a missing row.
    EXPECT_EQ(report.texts(data.at(3)), QStringList(6, nbsp));
}

TEST_F(Report, ListingRowsByteByByteFromStoredValues)
{
    // Values as another program may have stored them (Nulls, markup,
    // quotes, text beyond ASCII, blanks, a date that is no date) and a
    // member list with repeats, other-case, non-ASCII and unknown accounts:
    // every row's bytes stay as they were.
    const QString insert = QStringLiteral(
        "INSERT INTO qdclients (Account, Company, First, Middle, Last, EMail, Address, PO, City, State, Country, "
        "Zip, HomePhone, WorkPhone, CellPhone, FaxPhone, ContactDate, Notes) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An invalid QVariant marks each column stored as NULL, as the comment above describes.
    const QVariant null;
    // K1 mixes markup, quotes, blanks and a timestamp; K2 is NULL apart from its key; Kä-1 has a
    // lower-case placeholder address and an all-zero-time date; K4 has unparseable date text and
    // blank notes; K5 has a numeric date and notes with a CRLF; K6 has a mixed-case placeholder
    // address.
    const QList<QVariantList> contacts = {
        {"K1", "\"Q\" & <Co>", "  Zo\u00eb", null, "N\u00fa\u00f1ez", "z@x.com", "1 <Main> St", null, "T\u00f3w",
         " ST", null, "  ", "1", null, "   ", "4&5", "2024-05-06 13:00:00", "<script>alert(\"x\")</script>"},
        {"K2", null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null},
        {"K\u00e4-1", "", "A", "", "", "~tmp00000000001@?.com", "", "", "", "", "", "", "", "", "", "",
         "1899-12-30 00:00:00", "n"},
        {"K4", "", "", "", "", "only@x.com", "", "", "", "", "", "", "", "", "", "", "no date", "   "},
        {"K5", null, "", "M", null, "", null, "P&O", "C", null, "", "Z", "", "2", "3", "", 45000, "a\r\nb"},
        {"K6", "\u00c4&\u00d6", "Al", "", "", "x~TmPy@z.com", "", "", "", "", "", "", "", "", "", "", "", ""},
    };
    // Raw inserts skip the record classes, so the values stay exactly as listed.
    for (const QVariantList &c : contacts)
        connection()->Execute(insert, c);
    // Case is ignored for the ASCII K but not for Ä: the fourth entry matches Kä-1 while the fifth
    // lists blank. The empty and quoted entries also give blank rows, and the expected row list at
    // the loop below follows this order entry by entry.
    ASSERT_TRUE(run(1, {"K1", "k1", "K2", "k\u00e4-1", "K\u00c4-1", "unknown", "K5", "K4", "K1", "K6", "",
                        "\"[1]\""}));
    const QByteArray date = DateValues::shortDateText(QDate(2024, 5, 6)).toUtf8();
    // K1's name cell puts the company above the names. The blank zip leaves a trailing space on
    // the place line. The notes come first in the last cell, with the address after a BR.
    const QByteArray k1[] = {"&quot;Q&quot; &amp; &lt;Co&gt;<BR>Zo\xc3\xab N\xc3\xba\xc3\xb1" "ez",
                             "1 &lt;Main&gt; St<BR>T\xc3\xb3w ST ", "Pri: 1", "Fax: 4&amp;5", date,
                             "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;<BR>z@x.com"};
    const QByteArray none[] = {"&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;"};
    const QByteArray k4[] = {"only@x.com", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;", "only@x.com"};
    // K5's numeric date shows blank, its notes keep the raw CRLF, and the middle name alone leaves
    // a trailing space.
    const QByteArray k5[] = {"M ", "P&amp;O<BR>C Z", "Alt: 2", "Cell: 3", "&nbsp;", "a\r\nb"};
    // K6's mixed-case placeholder address is shown in neither the name nor the notes cell.
    const QByteArray k6[] = {"\xc3\x84&amp;\xc3\x96<BR>Al ", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;"};
    // Kä-1's lower-case placeholder address is hidden too, and its date shows blank.
    const QByteArray placeholder[] = {"A ", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;", "n"};
    // The expected text starts at the last header cell and runs to the end of the file.
    QByteArray expected = "<TD CLASS=\"ghdcol1\" WIDTH=\"175\">Notes</TD>\r\n</TR>\r\n";
    // One row pointer per entry passed to run, in that order.
    for (const QByteArray *row : {k1, k1, none, placeholder, none, none, k5, k4, k1, k6, none, none}) {
        expected += "<TR>\r\n";
        for (int i = 0; i < 6; ++i)
            expected += QByteArray("<TD CLASS=\"") + (i ? "gfldcol1" : "gfldlcol1") + "\">" + row[i] + "</TD>\r\n";
        expected += "</TR>\r\n\r\n";
    }
    expected += "</TABLE>\r\n\r\n</TD>\r\n</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    const QByteArray raw = bytes();
    EXPECT_EQ(raw.mid(raw.indexOf("<TD CLASS=\"ghdcol1\" WIDTH=\"175\">Notes")).toStdString(), expected.toStdString());
}

// Code 4 returns false and leaves an existing file untouched. A path in a folder that does not
// exist fails with the path in ErrorMessage. A failing query leaves no file.
TEST_F(Report, OtherCodesAndUnwritableFilesWriteNothingAndFail)
{
    // Seeds the file so the test can tell an untouched file from a rewritten one.
    writeTestFile(QDir(folder.path()), QStringLiteral("~tmpreport.htm"), "earlier report");
    EXPECT_FALSE(run(4));
    EXPECT_EQ(bytes(), QByteArray("earlier report"));

    qdreport report;
    report.Connection = connection();
    report.Code = 16;
    report.FileName = folder.filePath(QStringLiteral("missing folder/~tmpreport.htm"));
    EXPECT_FALSE(report.Run());
    EXPECT_TRUE(report.ErrorMessage.contains(report.FileName));

    // A database that cannot answer leaves no half report behind.
    connection()->Execute(QStringLiteral("DROP TABLE qdmrktcmp"));
    // Dropping a table the summary reads makes it fail, and afterwards no file exists at the path,
    // not even the report seeded earlier.
    EXPECT_FALSE(run(16));
    EXPECT_FALSE(QFile::exists(file()));
}

// Opens the application's shared connection on the fixture database, so command functions that use
// ApplicationContext see the test's data. It also deletes the stylesheet so a test can see whether
// a command writes it.
class ReportCommand : public Report
{
protected:
    void SetUp() override
    {
        Report::SetUp();
        ApplicationContext::DbConnection()->Open(db.connectionString());
        QFile::remove(AppPaths::dataFolder() + QStringLiteral("/qdstyle.css"));
    }
    void TearDown() override { ApplicationContext::DbConnection()->Close(); }

    // The fixed path the print commands write to in the data folder.
    static QString reportFile() { return AppPaths::dataFolder() + QStringLiteral("/~tmpreport.htm"); }
};

// Answering No to the confirmation returns false and opens nothing. Answering Yes writes the
// listing to the data folder, puts the stylesheet beside it and opens the report's file URL.
TEST_F(ReportCommand, WritesInTheDataFolderAndOpensTheReport)
{
    {
        // Scoped so its answers and recordings end with this block.
        DialogScript script;
        script.no();
        EXPECT_FALSE(runReport(16));
        EXPECT_TRUE(script.openedUrls().isEmpty());
    }
    DialogScript script;
    script.yes();
    EXPECT_TRUE(runReport(2, {addContact([](qdclients &c) { c.Last = QStringLiteral("L"); })}, QStringLiteral("X")));
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Printing Report?")});
    EXPECT_EQ(script.openedUrls(), QStringList{QUrl::fromLocalFile(reportFile()).toString()});
    EXPECT_TRUE(QFile::exists(AppPaths::dataFolder() + QStringLiteral("/qdstyle.css")));
    EXPECT_EQ(ParsedReport::parse(reportFile()).title, QStringLiteral("Member Listing (1 Items)"));
}

TEST_F(ReportCommand, AReportThatCannotBeWrittenIsShownAndNothingOpens)
{
    QFile::remove(reportFile());
    ASSERT_TRUE(QDir().mkdir(reportFile())); // a folder stands where the report goes
    DialogScript script;
    script.yes().ok();
    // Yes confirms, the write fails because a folder has the report's name, and a second box,
    // answered OK, starts with the failure text.
    EXPECT_FALSE(runReport(16));
    ASSERT_EQ(script.prompts().size(), 2);
    EXPECT_TRUE(script.prompts().at(1).startsWith(QStringLiteral("Cannot Print Report.  ")));
    EXPECT_TRUE(script.openedUrls().isEmpty());
    QDir().rmdir(reportFile());
}

TEST_F(ReportCommand, TheCurrentListCannotBeTheRootNode)
{
    DialogScript script;
    script.ok();
    // The root key is passed lower-cased and is still refused, so the comparison ignores case.
    EXPECT_FALSE(printCurrentList(RootNodeKey.toLower(), QStringLiteral("Email Campaigns"), {}));
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Cannot Print Report.  No Current List Selected.")});
}

// The main window's print entries, connected as the program connects them.
class MainWindowReports : public ReportCommand
{
protected:
    // Builds the window on the shared connection and ID generator and connects the catalog
    // commands as the program does.
    void SetUp() override
    {
        ReportCommand::SetUp();
        window = std::make_unique<frmQDMain>();
        window->setConnection(ApplicationContext::DbConnection());
        window->setIDGenerator(ApplicationContext::RecordIdGenerator());
        ConnectCatalogCommands(*window);
    }
    // The window is destroyed first, so it is gone before ReportCommand closes the shared
    // connection.
    void TearDown() override
    {
        window.reset();
        ReportCommand::TearDown();
    }

    std::unique_ptr<frmQDMain> window;
};

// Print on a campaign lists its members in the member list's row order. With rows selected, the
// Refresh entry prints only those rows, top to bottom. On the root node the print is refused and
// nothing opens.
TEST_F(MainWindowReports, PrintContactsAndSelectedMembersListTheRowsTopToBottom)
{
    const QString spring = addCampaign(QStringLiteral("Spring & Co"), 1);
    for (const char *last : {"Cole", "Abel", "Baker"}) {
        const QString name = QString::fromLatin1(last);
        addMember(spring, addContact([&name](qdclients &c) {
                      c.Last = name;
                      c.Email = name.toLower() + QStringLiteral("@x.com");
                  }));
    }
    window->Init();
    window->show();
    // Waits until the window is on screen before selecting a node and reading the member list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->SetCurrentNodeByKey(spring);
    ASSERT_EQ(window->memberList()->rowCount(), 3);

    DialogScript script;
    // Yes for each of the two prints, then OK for the root-node refusal.
    script.yes().yes().ok();
    window->commands().action(QStringLiteral("mnuListOps_Print"))->trigger();
    ParsedReport report = ParsedReport::parse(reportFile());
    EXPECT_EQ(report.title, QStringLiteral("Member Listing (3 Items)"));
    EXPECT_TRUE(report.rowsOf(QStringLiteral("rptsub")).at(0).at(0).text.startsWith(
        QStringLiteral("(Campaign: Spring & Co - ")));
    QStringList names;
    for (const auto &row : report.rowsOf(QStringLiteral("gfld")))
        names << row.at(0).text;
    EXPECT_EQ(names, (QStringList{"Abel", "Baker", "Cole"})); // the list's own order, by address

    // Row 2 is selected before row 0, so a result of Abel then Cole shows the report follows row
    // order, not selection order.
    window->ListView1->selectionModel()->select(window->memberList()->index(2, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->ListView1->selectionModel()->select(window->memberList()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->commands().action(QStringLiteral("mnuListMemberOps_Refresh"))->trigger();
    report = ParsedReport::parse(reportFile());
    EXPECT_EQ(report.title, QStringLiteral("Member Listing (2 Items)"));
    EXPECT_TRUE(report.rowsOf(QStringLiteral("rptsub")).at(0).at(0).text.startsWith(
        QStringLiteral("(Campaign:  Selected Items Of Spring & Co - ")));
    names.clear();
    for (const auto &row : report.rowsOf(QStringLiteral("gfld")))
        names << row.at(0).text;
    EXPECT_EQ(names, (QStringList{"Abel", "Cole"}));
    EXPECT_EQ(script.openedUrls().size(), 2);

    window->SetCurrentNodeByKey(RootNodeKey);
    window->commands().action(QStringLiteral("mnuListOps_Print"))->trigger();
    EXPECT_EQ(script.prompts().last(), QStringLiteral("Cannot Print Report.  No Current List Selected."));
    // The refused print opened nothing: the count stays at the two earlier reports.
    EXPECT_EQ(script.openedUrls().size(), 2);
}

// All six named commands are available after Init. The summary entry writes the Campaign Summary,
// and the toolbar's catalog entry opens the catalog dialog, which the script closes; only the
// summary opens a URL.
TEST_F(MainWindowReports, TheSummaryAndTheCatalogAreAvailableFromTheMenusAndToolbar)
{
    window->Init();
    CommandTable &commands = window->commands();
    for (const char *name : {"mnuFile_Printa_campaignsummary", "mnuFile_Printa_memberlist", "mnuListOps_Print",
                             "mnuListMemberOps_Refresh", "mnuSetup_Catalog", "Toolbar1_Catalog"})
        EXPECT_TRUE(commands.isAvailable(QLatin1String(name))) << name;

    DialogScript script;
    script.yes().window([](QDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmqdCatalogList"));
        dialog->close();
    });
    commands.action(QStringLiteral("mnuFile_Printa_campaignsummary"))->trigger();
    EXPECT_EQ(ParsedReport::parse(reportFile()).title, QStringLiteral("Campaign Summary"));
    commands.action(QStringLiteral("Toolbar1_Catalog"))->trigger();
    EXPECT_EQ(script.openedUrls().size(), 1);
}

} // namespace
