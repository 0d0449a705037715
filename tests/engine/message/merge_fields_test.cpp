/*
 * Checks merge fields from three sides: qdMergeFields::value turns a field name, a contact and a
 * moment into text, tag builds the <!--NAME--> marker, and qdMessage::GetReplacedMessageBody fills
 * markers in a body. Contact cases cover single fields, and composite names and addresses with
 * blank parts. Date cases run under several default locales, each one set and restored by
 * LocaleGuard. Body cases load text with Replace header lines through setMessage, give the message
 * a Client, and compare the merged result while MessageBody stays as given.
 */
#include "tests/support/QtPrinters.h"
#include "hbQDSupport/engine/qdMergeFields.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/qdclients.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Every field is filled so composite fields can be checked against known parts; the cases copy it
// and blank single fields.
qdclients sampleContact()
{
    qdclients c;
    c.First = QStringLiteral("Ann");
    c.Middle = QStringLiteral("B");
    c.Last = QStringLiteral("Lee");
    c.Address = QStringLiteral("1 Main St");
    c.PO = QStringLiteral("PO Box 9");
    c.city = QStringLiteral("Dover");
    c.state = QStringLiteral("DE");
    c.Country = QStringLiteral("USA");
    c.zip = QStringLiteral("19901");
    c.Company = QStringLiteral("Acme");
    c.Email = QStringLiteral("ann@x.com");
    return c;
}

// Restores the default locale a test changed.
class LocaleGuard
{
public:
    // m_saved is built before this body runs, and a default-constructed QLocale is the current
    // default, so the old default is captured before it is replaced.
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(MergeFields, ContactValuesAndCompositions)
{
    const qdclients full = sampleContact();
    qdclients noMiddle = full;
    // A Middle of blanks counts as absent: FULLNAME gives "Ann Lee" with one space.
    noMiddle.Middle = QStringLiteral("  ");
    qdclients firstOnly;
    firstOnly.First = QStringLiteral("Ann");
    qdclients noZipNoAddress = full;
    noZipNoAddress.zip.clear();
    // The blank Address line is left out of FULLNAMEADDRBR, while the empty zip still leaves CSZ
    // its trailing space, "Dover DE ".
    noZipNoAddress.Address = QStringLiteral(" ");
    qdclients padded = full;
    // FIRST returns "  Ann " unchanged, but inside FULLNAME the expected "Ann  B Lee" has no
    // leading blanks and keeps First's trailing one.
    padded.First = QStringLiteral("  Ann ");
    padded.Last = QStringLiteral("  Lee");
    const qdclients blank;

    struct Case {
        const qdclients &contact;
        const char *name;
        QString expected;
    };
    // Field names match in any case ("last", "Middle"); an unknown name gives an empty string
    // rather than an error.
    const Case cases[] = {
        {full, "FIRST", "Ann"},
        {full, "last", "Lee"},
        {full, "Middle", "B"},
        {full, "ADDRESS1", "1 Main St"},
        {full, "ADDRESS2", "PO Box 9"},
        {full, "CITY", "Dover"},
        {full, "STATE", "DE"},
        {full, "COUNTRY", "USA"},
        {full, "POSTAL", "19901"},
        {full, "COMPANY", "Acme"},
        {full, "EMAIL", "ann@x.com"},
        {padded, "FIRST", "  Ann "},
        {full, "FULLNAME", "Ann B Lee"},
        {noMiddle, "FULLNAME", "Ann Lee"},
        {firstOnly, "FULLNAME", "Ann "},
        {padded, "FULLNAME", "Ann  B Lee"},
        {full, "CSZ", "Dover DE 19901"},
        {noZipNoAddress, "CSZ", "Dover DE "},
        {full, "CSZ1", "Dover DE USA 19901"},
        {full, "FULLNAMEADDRBR", "Ann B Lee<BR>1 Main St<BR>PO Box 9<BR>Dover DE USA 19901"},
        {noZipNoAddress, "FULLNAMEADDRBR", "Ann B Lee<BR>PO Box 9<BR>Dover DE USA "},
        {full, "FULLNAMEADDRCRLF", "Ann B Lee\r\n1 Main St\r\nPO Box 9\r\nDover DE USA 19901"},
        {firstOnly, "FULLNAMEADDRCRLF", "Ann "},
        {blank, "FULLNAMEADDRBR", ""},
        {blank, "FULLNAME", ""},
        {full, "NOSUCHFIELD", ""},
    };
    const QDateTime now(QDate(2024, 3, 7), QTime(14, 5, 9));
    for (const Case &c : cases) {
        EXPECT_EQ(qdMergeFields::value(QString::fromLatin1(c.name), c.contact, now), c.expected) << c.name;
    }
    EXPECT_EQ(qdMergeFields::tag(QStringLiteral("fullNameAddrBr")), "<!--FULLNAMEADDRBR-->");
    EXPECT_EQ(qdMergeFields::tag(QStringLiteral("CSZ1")), "<!--CSZ1-->");
    // The name is upper-cased into the marker; one with a trailing blank names no field and gives
    // an empty tag.
    EXPECT_EQ(qdMergeFields::tag(QStringLiteral("FIRST ")), "");
}

TEST(MergeFields, DatesHaveFourDigitYearsAndTimesNoZone)
{
    struct Case {
        QLocale locale;
        const char *shortDate;
        const char *longDate;
        const char *longTime;
    };
    // Each row expects a four-digit year in the short date and no zone name in the long time,
    // whatever the locale's own formats hold.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/7/2024", "Thursday, March 7, 2024", "2:05:09 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "07.03.2024", "Donnerstag, 7. M\u00E4rz 2024", "14:05:09"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/03/07", "2024\u5E743\u67087\u65E5\u6728\u66DC\u65E5",
         "14\u664205\u520609\u79D2"},
        // Zone names in brackets or after a comma go with them.
        {QLocale(QLocale::Spanish, QLocale::Spain), "7/3/2024", "jueves, 7 de marzo de 2024", "14:05:09"},
        {QLocale(QLocale::Chinese, QLocale::HongKong), "7/3/2024", "2024年3月7日星期四", "下午2:05:09"},
        {QLocale(QLocale::Albanian, QLocale::Albania), "7.3.2024", "e enjte, 7 mars 2024", "2:05:09 E PASDITES"},
    };
    const QDateTime afternoon(QDate(2024, 3, 7), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2024, 3, 7), QTime(0, 0));
    const qdclients nobody;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Set per row and restored when the row ends, so later rows and tests see the default that
        // was in force before.
        LocaleGuard guard(c.locale);
        const QString shortDate = QString::fromUtf8(c.shortDate);
        const QString longTime = QString::fromUtf8(c.longTime);
        EXPECT_EQ(qdMergeFields::value(QStringLiteral("SHORTDATE"), nobody, afternoon), shortDate);
        EXPECT_EQ(qdMergeFields::value(QStringLiteral("LONGDATE"), nobody, afternoon), QString::fromUtf8(c.longDate));
        // SHORTTIME is the 24-hour "14:05" in every locale, unlike LONGTIME.
        EXPECT_EQ(qdMergeFields::value(QStringLiteral("SHORTTIME"), nobody, afternoon), "14:05");
        EXPECT_EQ(qdMergeFields::value(QStringLiteral("LONGTIME"), nobody, afternoon), longTime);
        EXPECT_EQ(qdMergeFields::value(QStringLiteral("DATETIME"), nobody, afternoon), shortDate + u' ' + longTime);
        // At exactly midnight DATETIME drops the time and gives the short date alone.
        EXPECT_EQ(qdMergeFields::value(QStringLiteral("DATETIME"), nobody, midnight), shortDate);
    }
}

TEST(MergeFields, BodyFillsOnlyTheNamedFields)
{
    struct Case {
        const char *replace; // header lines
        QString first;       // the contact's First
        const char *body;
        const char *merged;
    };
    // Replace names and body markers match in any case, but "<!-- FIRST -->" with inner blanks
    // does not. Unnamed fields such as LAST stay, and an empty value removes its marker. Repeated
    // Replace lines do no harm, and with no Replace line nothing changes.
    const Case cases[] = {
        {"Replace: first\r\n", "Ann", "Hi <!--FIRST-->, <!--first--> <!--LAST--> <!-- FIRST -->",
         "Hi Ann, Ann <!--LAST--> <!-- FIRST -->"},
        {"Replace: NOSUCH\r\n", "Ann", "Hi <!--FIRST--> <!--NOSUCH-->", "Hi <!--FIRST--> <!--NOSUCH-->"},
        {"Replace: FIRST\r\n", "", "Hi <!--FIRST-->!", "Hi !"},
        {"Replace: FIRST\r\n", "<!--FIRST--><!--first-->", "<!--FIRST-->|<!--FIRST-->",
         "<!--FIRST--><!--first-->|<!--FIRST--><!--first-->"},
        {"Replace: FIRST\r\nReplace: FIRST\r\nReplace: CSZ\r\n", "Ann", "<!--FIRST--> <!--csz-->",
         "Ann Dover DE 19901"},
        {"", "Ann", "Hi <!--FIRST-->", "Hi <!--FIRST-->"},
        // One pass: a value is never searched again, not even for a field named later.
        {"Replace: FIRST\r\nReplace: LAST\r\n", "<!--LAST-->", "<!--FIRST--> <!--LAST-->", "<!--LAST--> Lee"},
        {"Replace: FIRST\r\n", "Ann", "<!--<!--FIRST--> <!--FIRST <!--FIRST-- <!--FIRS", "<!--Ann <!--FIRST <!--FIRST-- <!--FIRS"},
        {"Replace: CSZ\r\n", "Ann", "<!--CSZ1-->/<!--CSZ-->", "<!--CSZ1-->/Dover DE 19901"},
        {"Replace: FULLNAMEADDRCRLF\r\n", "Ann", "<!--FULLNAMEADDRCRLF--><!--FULLNAMEADDRCRLFX-->",
         "Ann B Lee\r\n1 Main St\r\nPO Box 9\r\nDover DE USA 19901<!--FULLNAMEADDRCRLFX-->"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replace);
        // A fresh contact per row with only First changed, so no row can affect the next.
        auto contact = std::make_shared<qdclients>(sampleContact());
        contact->First = c.first;
        qdMessage m;
        m.Client = contact;
        m.setMessage(QStringLiteral("[HEADER]\r\n") + QString::fromLatin1(c.replace) + QStringLiteral("[/HEADER]\r\n")
                     + QString::fromLatin1(c.body));
        EXPECT_EQ(m.GetReplacedMessageBody(), QString::fromLatin1(c.merged));
        // The merge returns new text and leaves MessageBody as loaded.
        EXPECT_EQ(m.MessageBody, QString::fromLatin1(c.body));
    }
}

TEST(MergeFields, WithoutAContactEveryFieldIsBlankAndDatesAreToday)
{
    qdMessage m;
    m.setMessage(QStringLiteral("[HEADER]\r\nReplace: FULLNAME\r\nReplace: SHORTDATE\r\n[/HEADER]\r\n"
                                "[<!--FULLNAME-->] <!--SHORTDATE-->"));
    // The date is taken before and after the merge, so a run that crosses midnight passes with
    // either.
    const QString before = qdMergeFields::shortDate(QDate::currentDate());
    const QString merged = m.GetReplacedMessageBody();
    const QString after = qdMergeFields::shortDate(QDate::currentDate());
    EXPECT_TRUE(merged == "[] " + before || merged == "[] " + after) << merged.toStdString();
}
