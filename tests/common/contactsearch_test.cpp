/*
 * Tests ContactSearch in two layers. read turns typed text into a Search under the current default
 * locale: a trimmed prefix for text modes, or a first and last date for date modes, and fills a
 * Refusal message when it gives nothing back. The ContactSearchRun fixture adds contacts through
 * ContactFixture, runs a Search against its connection and reads the result rows by column. Those
 * tests check case folding, literal wildcards, progress stopping, whole-day date ranges and the
 * texts each row carries.
 */
#include "common/ContactSearch.h"
#include "tests/app/contacts/ContactFixture.h"

#include <QLocale>

using namespace ContactSearch;

namespace {

// Sets the default locale for one scope.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // The destructor resets to QLocale::c() rather than to the default in force before, so any
    // later code needing another default must set it again.
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

// Each case runs under its own locale, which decides both how a date is parsed and where a range
// is split.
TEST(ContactSearchValue, TypedValuesAreReadAsPrefixesDatesOrRanges)
{
    struct Case {
        const char *name;
        QLocale locale;
        SearchMode mode;
        const char *typed;
        QDate first, last; // invalid: a prefix search
        // Null when read must succeed; otherwise the exact refusal text expected, with read
        // returning no Search.
        const char *refusal;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The cases named ISO locale expect year-month-day text to parse as a single date under this
    // locale.
    const QLocale iso(QLocale::Swedish, QLocale::Sweden);
    const QDate jan5(2024, 1, 5), jan7(2024, 1, 7), jan15(2024, 1, 15);
    const char *none = nullptr;
    // Worked cases: under the US locale "2024-01-15" is taken as a range split at its hyphens and
    // refused, while the ISO locale reads the same text as one date. A third piece after the range
    // is dropped, a two-digit year 24 reads as 2024, and a reversed range keeps its order, first
    // Jan 7 and last Jan 5.
    const Case cases[] = {
        {"blanks", us, Email, "   ", {}, {}, "Cannot Search.  No Search Value Specified."},
        {"blank date", us, ContactOn, "  ", {}, {}, "Cannot Search.  No Search Value Specified."},
        {"prefix trimmed", us, Last, "  O'Brien ", {}, {}, none},
        {"one date", us, ContactOn, "1/5/2024", jan5, jan5, none},
        {"two-digit year", us, Effective, "1/5/24", jan5, jan5, none},
        {"range", us, ContactOn, " 1/5/2024 - 1/7/2024 ", jan5, jan7, none},
        {"third piece ignored", us, Effective, "1/5/2024-1/7/2024-foo", jan5, jan7, none},
        {"reversed range kept", us, ContactOn, "1/7/2024-1/5/2024", jan7, jan5, none},
        {"no date", us, ContactOn, "foo", {}, {}, "Cannot Search.  Invalid Date Specified."},
        {"bad range end", us, ContactOn, "1/5/2024-foo", {}, {}, "Cannot Search.  Invalid Date Range Specified."},
        {"ISO text splits here", us, ContactOn, "2024-01-15", {}, {}, "Cannot Search.  Invalid Date Range Specified."},
        {"ISO locale one date", iso, ContactOn, "2024-01-15", jan15, jan15, none},
        {"ISO locale range", iso, Effective, "2024-01-05-2024-01-07", jan5, jan7, none},
        {"ISO locale spaced range", iso, Effective, "2024-01-05 - 2024-01-15", jan5, jan15, none},
        {"ISO locale bad range", iso, ContactOn, "2024-01-05-foo", {}, {}, "Cannot Search.  Invalid Date Range Specified."},
    };
    for (const Case &c : cases) {
        LocaleScope scope(c.locale);
        Refusal refusal;
        const std::optional<Search> search = read(c.mode, QLatin1String(c.typed), &refusal);
        if (c.refusal) {
            EXPECT_FALSE(search) << c.name;
            EXPECT_EQ(refusal.message, QLatin1String(c.refusal)) << c.name;
            continue;
        }
        // ASSERT ends the whole test at the first unexpected refusal and prints that refusal's
        // message.
        ASSERT_TRUE(search) << c.name << ": " << refusal.message.toStdString();
        EXPECT_EQ(search->first, c.first) << c.name;
        EXPECT_EQ(search->last, c.last) << c.name;
        // An invalid first date marks a prefix search, whose prefix must be the typed text trimmed
        // at both ends.
        if (!c.first.isValid()) {
            EXPECT_EQ(search->prefix, QLatin1String(c.typed).trimmed()) << c.name;
        }
    }
}

class ContactSearchRun : public ContactFixture
{
protected:
    // Stores a contact with the given names, company and contact date, and returns the key from
    // addContact, which later tests compare with the Account column.
    QString add(const QString &email, const QString &last, const QString &first = {},
                const QDateTime &contactOn = DateValues::zeroDate(), const QString &company = {})
    {
        return addContact(email, [&](qdclients &c) {
            c.Last = last;
            c.First = first;
            c.Company = company;
            c.ContactDate = contactOn;
            // Every contact added here gets 2023-03-04 as its added date, which is why the
            // Effective search for 3/4/2023 finds all five rows in the date-range test.
            c.RecordAddedDate = QDateTime(QDate(2023, 3, 4), QTime(0, 0));
        });
    }
    // Parses under US English so m/d/yyyy dates read. A refused read is recorded as a failure, but
    // the empty rows are still returned so the caller's checks run.
    CompactRows found(SearchMode mode, const QString &typed)
    {
        LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::optional<Search> search = read(mode, typed);
        EXPECT_TRUE(search) << typed.toStdString();
        CompactRows rows = foundRows();
        if (search)
            run(connection(), *search, rows);
        return rows;
    }
    static QStringList column(const CompactRows &rows, Column c)
    {
        QStringList texts;
        for (int r = 0; r < rows.size(); ++r)
            texts << rows.text(r, c);
        return texts;
    }
    // All ColumnCount texts of row r in column order, for whole-row comparisons.
    static QStringList row(const CompactRows &rows, int r)
    {
        QStringList texts;
        for (int c = 0; c < ColumnCount; ++c)
            texts << rows.text(r, c);
        return texts;
    }
};

// Searches are prefix matches, not substring ones: "bo" misses the address that starts with
// "abob". The expected orders fit a case-insensitive sort on the searched field. BOB2 comes before
// bob@ because 2 sorts before @. The two equal Smith rows are expected Al before Zed.
TEST_F(ContactSearchRun, PrefixSearchesIgnoreCaseBindTheValueAndKeepTheirOrder)
{
    add(QStringLiteral("bob@x.com"), QStringLiteral("Smith"), QStringLiteral("Zed"));
    add(QStringLiteral("BOB2@y.com"), QStringLiteral("smithers"), QStringLiteral("Al"));
    add(QStringLiteral("abob@z.com"), QStringLiteral("Smith"), QStringLiteral("Al"));
    add(QStringLiteral("ob@w.com"), QStringLiteral("O'Brien"));
    add(QStringLiteral("x@w.com"), QStringLiteral("OBrien"));

    EXPECT_EQ(column(found(Email, QStringLiteral("bo")), SearchField),
              (QStringList{QStringLiteral("BOB2@y.com"), QStringLiteral("bob@x.com")}));
    const CompactRows smiths = found(Last, QStringLiteral("smi"));
    EXPECT_EQ(column(smiths, SearchField),
              (QStringList{QStringLiteral("Smith"), QStringLiteral("Smith"), QStringLiteral("smithers")}));
    EXPECT_EQ(column(smiths, EmailAddress), (QStringList{QStringLiteral("abob@z.com"), QStringLiteral("bob@x.com"),
                                                         QStringLiteral("BOB2@y.com")}));
    // A quote in the typed text is matched as a plain character. Text built to close the quote and
    // add a condition finds nothing, which holds only if the value is bound rather than pasted
    // into the query.
    EXPECT_EQ(column(found(Last, QStringLiteral("O'Brien")), EmailAddress), QStringList{QStringLiteral("ob@w.com")});
    EXPECT_TRUE(found(Last, QStringLiteral("x' OR '1'='1")).isEmpty());
}

// Case folding must cover letters beyond ASCII, and SQL LIKE wildcards typed by the user must
// match only themselves.
TEST_F(ContactSearchRun, EveryLetterFoldsAndWildcardsAreText)
{
    add(QStringLiteral("a@x.pl"), QStringLiteral("Żak"), {}, DateValues::zeroDate(), QStringLiteral("50% Off Ltd"));
    add(QStringLiteral("b@x.pl"), QStringLiteral("żukowski"), {}, DateValues::zeroDate(), QStringLiteral("500 Ltd"));
    add(QStringLiteral("c@x.pl"), QStringLiteral("Zak"), {}, DateValues::zeroDate(), QStringLiteral("Snake_Oil"));
    add(QStringLiteral("d@x.pl"), QStringLiteral("Mąka"), {}, DateValues::zeroDate(), QStringLiteral("_Under"));
    add(QStringLiteral("Émile@x.fr"), QStringLiteral("Émile"), {}, DateValues::zeroDate(), QStringLiteral("SnakeXOil"));

    // ŻA finds Żak but not Zak, so folding changes case without removing accents.
    EXPECT_EQ(column(found(Last, QStringLiteral("ŻA")), EmailAddress), QStringList{QStringLiteral("a@x.pl")});
    EXPECT_EQ(column(found(Last, QStringLiteral("ż")), SearchField),
              (QStringList{QStringLiteral("Żak"), QStringLiteral("żukowski")}));
    EXPECT_EQ(column(found(Last, QStringLiteral("MĄK")), SearchField), QStringList{QStringLiteral("Mąka")});
    EXPECT_EQ(column(found(Email, QStringLiteral("émile")), SearchField), QStringList{QStringLiteral("Émile@x.fr")});
    EXPECT_EQ(column(found(Company, QStringLiteral("50%")), SearchField), QStringList{QStringLiteral("50% Off Ltd")});
    // The underscore matches only the value that starts with one, and "snake_" misses SnakeXOil,
    // so _ is no single-character wildcard.
    EXPECT_EQ(column(found(Company, QStringLiteral("_")), SearchField), QStringList{QStringLiteral("_Under")});
    EXPECT_EQ(column(found(Company, QStringLiteral("snake_")), SearchField), QStringList{QStringLiteral("Snake_Oil")});
    // No email holds a percent sign, so "%" used as a wildcard would have matched every row.
    EXPECT_TRUE(found(Email, QStringLiteral("%")).isEmpty());
}

TEST_F(ContactSearchRun, ProgressCountsTheRowsAndCanStopTheRead)
{
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("p%1@x.com").arg(i), QStringLiteral("P%1").arg(i));
    const Search search = *read(Email, QStringLiteral("p"));
    EXPECT_EQ(ContactSearch::count(connection(), search), 5);
    CompactRows rows = foundRows();
    QList<std::pair<int, int>> told;
    // The callback gets rows done and the total, and its return value says whether to keep
    // reading.
    run(connection(), search, rows, [&told](int done, int total) {
        told << std::pair{done, total};
        // Returns false once three rows are done, so the read stops after the third row and the
        // last report is 3 of 5.
        return done < 3;
    });
    EXPECT_EQ(rows.size(), 3) << "stopped after the third row";
    EXPECT_EQ(told.last(), (std::pair{3, 5}));
}

TEST_F(ContactSearchRun, KeptKeysReadTheirRowsInTheOrderGiven)
{
    const QString a = add(QStringLiteral("a@x.com"), QStringLiteral("Ames"));
    const QString b = add(QStringLiteral("b@x.com"), QStringLiteral("Bell"));
    CompactRows rows = foundRows();
    // Rows come back in the order of the keys given, and a key with no stored contact, here GONE,
    // adds no row.
    runForAccounts(connection(), Last, {b, QStringLiteral("GONE"), a}, rows);
    EXPECT_EQ(column(rows, SearchField), (QStringList{QStringLiteral("Bell"), QStringLiteral("Ames")}));
    EXPECT_EQ(column(rows, Account), (QStringList{b, a}));
}

TEST_F(ContactSearchRun, DateRangesTakeWholeDaysAtBothEnds)
{
    // Times fall at half past the hour, so 23:30 tests the end of a day and 0:30 its start.
    auto at = [](int day, int hour) { return QDateTime(QDate(2024, 1, day), QTime(hour, 30)); };
    add(QStringLiteral("d4@x.com"), QStringLiteral("A"), {}, at(4, 23));
    add(QStringLiteral("d5@x.com"), QStringLiteral("B"), {}, at(5, 0));
    add(QStringLiteral("d7@x.com"), QStringLiteral("C"), {}, at(7, 23));
    add(QStringLiteral("d8@x.com"), QStringLiteral("D"), {}, at(8, 0));
    add(QStringLiteral("none@x.com"), QStringLiteral("E"));

    // Jan 4 at 23:30 and Jan 8 at 0:30 fall outside the range, while Jan 7 at 23:30 falls inside.
    // The contact with no contact date never matches, and the search field shows only the date, as
    // yyyy-MM-dd.
    const CompactRows range = found(ContactOn, QStringLiteral("1/5/2024-1/7/2024"));
    EXPECT_EQ(column(range, EmailAddress), (QStringList{QStringLiteral("d5@x.com"), QStringLiteral("d7@x.com")}));
    EXPECT_EQ(column(range, SearchField), (QStringList{QStringLiteral("2024-01-05"), QStringLiteral("2024-01-07")}));
    EXPECT_EQ(column(found(ContactOn, QStringLiteral("1/7/2024")), EmailAddress), QStringList{QStringLiteral("d7@x.com")});
    // A reversed range is accepted by read but matches no row.
    EXPECT_TRUE(found(ContactOn, QStringLiteral("1/7/2024-1/5/2024")).isEmpty());
    EXPECT_EQ(found(Effective, QStringLiteral("3/4/2023")).size(), 5);
}

TEST_F(ContactSearchRun, RowsCarryTheMemberListTextsAndTheRecipientValues)
{
    const QString ann = addContact(QStringLiteral("ann@x.example"), [](qdclients &c) {
        c.Company = QStringLiteral("Acme");
        c.Last = QStringLiteral("Lee");
        c.Address = QStringLiteral("1 Main St");
        c.city = QStringLiteral("Oslo");
        c.state = QStringLiteral("OS");
        c.Country = QStringLiteral("NO");
        c.zip = QStringLiteral("0150");
        c.HomePhone = QStringLiteral("1");
        c.WorkPhone = QStringLiteral("2");
        c.CellPhone = QStringLiteral("3");
        c.FaxPhone = QStringLiteral("4");
        c.ContactDate = QDateTime(QDate(2024, 2, 3), QTime(9, 0));
        c.RecordAddedDate = QDateTime(QDate(2023, 1, 2), QTime(0, 0));
    });
    add(QStringLiteral("bo-no-at"), QStringLiteral("Bo"), QStringLiteral("Ada"));
    add(QStringLiteral("cy@x.example"), QStringLiteral("Cy"), QStringLiteral("  "));

    // The very wide Effective range takes all three contacts, with the one added on 2023-01-02
    // first.
    const CompactRows rows = found(Effective, QStringLiteral("1/1/1900-1/1/2100"));
    ASSERT_EQ(rows.size(), 3);
    // In an Effective search the first column is the effective date. The website is the part of
    // the email after @, the contact date follows it, and the last column is the key addContact
    // returned.
    EXPECT_EQ(row(rows, 0), (QStringList{"2023-01-02", "ann@x.example", "x.example", "2024-02-03", "Acme", "1 Main St",
                                         "Oslo", "OS", "NO", "0150", "2023-01-02", "1", "2", "3", "4", ann}));
    // An email without @ gives an empty website, the zero contact date shows as None, and the
    // client text is last name, comma, first name.
    EXPECT_EQ(row(rows, 1).mid(Website, 3), (QStringList{"", "None", "Bo, Ada"}));
    // A first name of only blanks leaves the client as the last name alone, with no comma.
    EXPECT_EQ(rows.text(2, Client), QStringLiteral("Cy"));

    // recipientValues maps the texts of one row onto the named RecipientLine fields.
    const RecipientLine r = recipientValues(rows, 0);
    EXPECT_EQ((QStringList{r.account, r.email, r.website, r.effectiveDate, r.client, r.address, r.city, r.state,
                           r.country, r.postalCode, r.mainPhone, r.altPhone, r.cellPhone, r.fax}),
              (QStringList{ann, "ann@x.example", "x.example", "2023-01-02", "Acme", "1 Main St", "Oslo", "OS", "NO",
                           "0150", "1", "2", "3", "4"}));
}

} // namespace
