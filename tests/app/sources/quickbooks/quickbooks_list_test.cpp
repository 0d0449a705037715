/*
 * Checks the list-file reader behind qbsession. IIF and qbXML exports of the same customers must
 * yield equal records, and address lines must map into six address fields. A session must open a
 * file, answer list requests from it, and fail with a distinct code for anything that is not a
 * list file. shown() flattens a record into the compared values, so both formats meet one expected
 * table.
 */
#include "app/sources/quickbooks/QuickBooksList.h"
#include "app/sources/quickbooks/qbsession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The file-size limit passed to OpenSession: 1 << 20, or 1,048,576 bytes.
constexpr qint64 Limit = 1 << 20;

// Customers as QuickBooks' "Export Lists to IIF Files" writes them (fewer
// columns than it has; a reader goes by the header's names), in
// Windows-1252.
const QByteArray CustomersIif =
    "!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\tACCNTNT\tACCNTNTSPLITTIME\r\n"
    "HDR\tQuickBooks Pro\tVersion 18.0D\tRelease R1P\t1\t2024-03-05\t1709650000\tN\t0\r\n"
    "!CUST\tNAME\tREFNUM\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tPHONE1\tPHONE2\tFAXNUM\tEMAIL\tSALUTATION\tCOMPANYNAME\tFIRSTNAME\tMIDINIT\tLASTNAME\tCONT1\r\n"
    "CUST\tAcme Co\t1\tAcme Co\t12 Main St\tSpringfield, IL 62701\t\t\t555-0100\t555-0101\t555-0102\tsales@acme.example\t\t\t\t\t\r\n"
    "CUST\tLee, Ann\t2\tAnn Lee\t\"4 Elm St, Apt 2\"\tBox 9\tShelbyville, ON K1A 0B1\t\t555-0200\t\t\tann@example.com\tMs.\tRen\xe9 Ltd\tAnn\tQ\tLee\r\n"
    "CUST\tNo Address\t3\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
    // The company and then the contact printed above the street.
    "CUST\tAcme Plumbing\t4\tAcme Plumbing\tDan Wright\t14 River Rd\tSalem, MA 01970\t\t\t\t\t\t\tAcme Plumbing\tDan\t\tWright\tDan Wright\r\n"
    "!VEND\tNAME\tADDR1\tADDR2\tEMAIL\tCOMPANYNAME\tFIRSTNAME\tLASTNAME\r\n"
    "VEND\tPaper Inc\tPaper Inc\t1 Mill Rd\tpaper@example.com\t\t\t\r\n";

// The same four customers as qbXML, which gives city, state and postal code as separate elements
// where the IIF rows hold them in one line. The employee reply carries status 1 with Warn severity
// and no records, and the vendor reply carries error 3100. The session test expects the first as
// an empty list and the second as a failed request.
const QByteArray CustomersQbxml = R"(<?xml version="1.0" encoding="utf-8"?>
<?qbxml version="3.0"?>
<QBXML><QBXMLMsgsRs>
<CustomerQueryRs requestID="0" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
  <CustomerRet><ListID>10000-1</ListID><Name>Acme Co</Name><FullName>Acme Co</FullName>
    <BillAddress><Addr1>Acme Co</Addr1><Addr2>12 Main St</Addr2><City>Springfield</City><State>IL</State><PostalCode>62701</PostalCode></BillAddress>
    <Phone>555-0100</Phone><AltPhone>555-0101</AltPhone><Fax>555-0102</Fax><Email>sales@acme.example</Email></CustomerRet>
  <CustomerRet><Name>Lee, Ann</Name><CompanyName>René Ltd</CompanyName><Salutation>Ms.</Salutation><FirstName>Ann</FirstName><MiddleName>Q</MiddleName><LastName>Lee</LastName>
    <BillAddress><Addr1>Ann Lee</Addr1><Addr2>4 Elm St, Apt 2</Addr2><Addr3>Box 9</Addr3><City>Shelbyville</City><State>ON</State><PostalCode>K1A 0B1</PostalCode></BillAddress>
    <Phone>555-0200</Phone><Email>ann@example.com</Email></CustomerRet>
  <CustomerRet><Name>No Address</Name></CustomerRet>
  <CustomerRet><Name>Acme Plumbing</Name><CompanyName>Acme Plumbing</CompanyName><FirstName>Dan</FirstName><LastName>Wright</LastName>
    <BillAddress><Addr1>Acme Plumbing</Addr1><Addr2>Dan Wright</Addr2><Addr3>14 River Rd</Addr3><Addr4>Salem, MA 01970</Addr4></BillAddress>
    <Contact>Dan Wright</Contact></CustomerRet>
</CustomerQueryRs>
<EmployeeQueryRs requestID="1" statusCode="1" statusSeverity="Warn" statusMessage="A query request did not find a matching object in QuickBooks"/>
<VendorQueryRs requestID="2" statusCode="3100" statusSeverity="Error" statusMessage="The name is not unique"/>
</QBXMLMsgsRs></QBXML>)";

// The parts of a record the import takes, the address as its six fields.
QStringList shown(const QuickBooksRecord &record)
{
    // Fields go in a fixed order, so a value read into the wrong member shows up as a mismatch in
    // the compared table.
    QStringList values{record.name,  record.companyName, record.salutation, record.firstName, record.middleName,
                       record.lastName, record.email,     record.phone,      record.altPhone,  record.fax};
    // A record without an address gets one marker value, so a missing address and an address of
    // empty fields compare differently. The names from namesOf let addressFields drop leading
    // lines that repeat the record's names.
    if (record.address) {
        for (const QString &field : QuickBooksFiles::addressFields(*record.address, QuickBooksFiles::namesOf(record)))
            values << field;
    } else {
        values << QStringLiteral("(no address)");
    }
    return values;
}

QList<QStringList> shownList(const QuickBooksResponse &response)
{
    QList<QStringList> rows;
    for (const QuickBooksRecord &record : response.records)
        rows << shown(record);
    return rows;
}

QuickBooksAddress address(const QStringList &lines, const QString &city = {}, const QString &state = {},
                          const QString &postal = {}, const QString &country = {})
{
    // Lines come first; city, state, postal code and country default to empty.
    return QuickBooksAddress{lines, city, state, postal, country};
}

class QuickBooksTest : public ::testing::Test
{
protected:
    // Writes the bytes under the test's temporary directory and returns the path of the written
    // file.
    QString file(const char *name, const QByteArray &bytes) { return writeTestFile(QDir(dir.path()), QLatin1String(name), bytes); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(QuickBooksTest, AnIifFileAndAQbxmlFileOfTheSameCustomersReadTheSame)
{
    QuickBooksListFile iif;
    QuickBooksListFile qbxml;
    // Both buffers go through the same parse call with no format argument, so the format is told
    // from the content.
    ASSERT_EQ(QuickBooksFiles::parse(CustomersIif, iif), QuickBooksFiles::Parse::Parsed);
    ASSERT_EQ(QuickBooksFiles::parse(CustomersQbxml, qbxml), QuickBooksFiles::Parse::Parsed);
    ASSERT_TRUE(iif.list(QuickBooksListType::Customers));
    ASSERT_TRUE(qbxml.list(QuickBooksListType::Customers));
    // The first address line repeats the record's name and is dropped, and the city line splits
    // into city, state and postal code. The accented company name must read the same from the
    // single IIF byte and the qbXML UTF-8 text. The quoted IIF street line loses its quotes, and
    // the fourth customer drops both the company line and the contact line above the street.
    const QList<QStringList> expected{
        {"Acme Co", "", "", "", "", "", "sales@acme.example", "555-0100", "555-0101", "555-0102", "12 Main St", "",
         "Springfield", "IL", "", "62701"},
        {"Lee, Ann", QString::fromUtf8("Ren\u00e9 Ltd"), "Ms.", "Ann", "Q", "Lee", "ann@example.com", "555-0200", "", "",
         "4 Elm St, Apt 2", "Box 9", "Shelbyville", "ON", "", "K1A 0B1"},
        {"No Address", "", "", "", "", "", "", "", "", "", "(no address)"},
        {"Acme Plumbing", "Acme Plumbing", "", "Dan", "", "Wright", "", "", "", "", "14 River Rd", "", "Salem", "MA",
         "", "01970"},
    };
    EXPECT_EQ(shownList(*iif.list(QuickBooksListType::Customers)), expected);
    EXPECT_EQ(shownList(*qbxml.list(QuickBooksListType::Customers)), expected);
    // The IIF file has a vendor header and one vendor row but no employee section, so the employee
    // list is absent.
    ASSERT_TRUE(iif.list(QuickBooksListType::Vendors));
    EXPECT_EQ(iif.list(QuickBooksListType::Vendors)->records.size(), 1);
    EXPECT_FALSE(iif.list(QuickBooksListType::Employees));
}

TEST_F(QuickBooksTest, AddressLinesFillTheAddressFields)
{
    struct Case {
        const char *name;
        QuickBooksAddress address;
        QStringList names;
        std::array<QString, 6> fields; // address, PO box, city, state, country, postal
    };
    // Before a city line of the form city, state postal code, the first remaining line is the
    // street and any further lines join the PO box slot with ", ". Name lines match ignoring case
    // and are dropped only while they lead. With no city line, the lines fill the slots in the
    // order of the comment above, so a fifth line lands in country and postal code stays empty. A
    // separate city leaves the lines as street and PO box.
    const Case cases[] = {
        {"a city line is split", address({"1 Main St", "Austin, TX 78701-1234"}), {}, {"1 Main St", "", "Austin", "TX", "", "78701-1234"}},
        {"a first line naming the record is dropped",
         address({"ACME CO", "1 Main St", "Austin, TX 78701"}), {"Acme Co"}, {"1 Main St", "", "Austin", "TX", "", "78701"}},
        {"every leading name line is dropped, whichever name it repeats",
         address({"Acme Co", "Dan Wright", "Dan Q Wright", "1 Main St", "Austin, TX 78701"}),
         {"Acme Co", "Dan Wright", "Dan Q Wright"}, {"1 Main St", "", "Austin", "TX", "", "78701"}},
        {"a name line further down stays", address({"1 Main St", "Acme Co", "Austin, TX 78701"}), {"Acme Co"},
         {"1 Main St", "Acme Co", "Austin", "TX", "", "78701"}},
        {"blank lines do not count", address({"", "1 Main St", "", "Austin, TX 78701", ""}), {}, {"1 Main St", "", "Austin", "TX", "", "78701"}},
        {"more street lines join the PO box line", address({"1 Main St", "Suite 4", "Floor 2", "Austin, TX 78701"}), {},
         {"1 Main St", "Suite 4, Floor 2", "Austin", "TX", "", "78701"}},
        {"without a city line the lines go in order", address({"10 Downing St", "Westminster", "London", "SW1A 2AA", "UK"}), {},
         {"10 Downing St", "Westminster", "London", "SW1A 2AA", "UK", ""}},
        {"a city of its own keeps the lines as the street",
         address({"1 Main St", "Austin, TX 78701"}, "Dallas", "TX", "75201", "US"), {},
         {"1 Main St", "Austin, TX 78701", "Dallas", "TX", "US", "75201"}},
        {"no lines", address({}), {}, {"", "", "", "", "", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuickBooksFiles::addressFields(c.address, c.names), c.fields) << c.name;
}

TEST_F(QuickBooksTest, TheSessionAnswersFromTheListFile)
{
    qbsession session;
    // Request IDs count up from "0" as strings, and a new request starts the count again.
    EXPECT_EQ(session.GetNextRequestID(), QStringLiteral("0"));
    EXPECT_EQ(session.GetNextRequestID(), QStringLiteral("1"));
    EXPECT_EQ(session.GetNextRequestID(), QStringLiteral("2"));
    EXPECT_TRUE(session.GetNewRequest());
    EXPECT_EQ(session.GetNextRequestID(), QStringLiteral("0"));

    // Closing with nothing open fails and sets the NoSession code.
    EXPECT_FALSE(session.CloseSession()) << "nothing was opened";
    EXPECT_EQ(session.ErrorCode(), qbsession::NoSession);

    session.DataFile = file("list.xml", CustomersQbxml);
    ASSERT_TRUE(session.OpenSession(Limit));
    // Success does not clear ErrorCode, so it still holds the failure from the close above.
    EXPECT_EQ(session.ErrorCode(), qbsession::NoSession) << "a success keeps the last failure";
    ASSERT_TRUE(session.GetNewRequest());
    session.requestSet()->list = QuickBooksListType::Customers;
    ASSERT_TRUE(session.SendRequest());
    ASSERT_TRUE(session.responseSet());
    EXPECT_EQ(session.responseSet()->records.size(), 4);

    session.requestSet()->list = QuickBooksListType::Employees;
    // Status 1 with Warn severity means no matches: the request succeeds with an empty record
    // list.
    ASSERT_TRUE(session.SendRequest()) << "no records found is no failure";
    EXPECT_TRUE(session.responseSet()->records.isEmpty());

    session.requestSet()->list = QuickBooksListType::Vendors;
    // An Error reply fails the request and passes its status code and message to ErrorCode and
    // ErrorMessage. After CloseSession, requests fail again.
    EXPECT_FALSE(session.SendRequest());
    EXPECT_EQ(session.ErrorCode(), 3100);
    EXPECT_EQ(session.ErrorMessage(), QStringLiteral("The name is not unique"));
    EXPECT_TRUE(session.CloseSession());
    EXPECT_FALSE(session.SendRequest());

    // The same session reopens on another file. An IIF file lacking the requested list fails with
    // its own code, unlike the empty qbXML reply.
    session.DataFile = file("customers.iif", CustomersIif);
    ASSERT_TRUE(session.OpenSession(Limit));
    session.requestSet()->list = QuickBooksListType::Employees;
    EXPECT_FALSE(session.SendRequest());
    EXPECT_EQ(session.ErrorCode(), qbsession::ListNotInFile);
    EXPECT_EQ(session.ErrorMessage(), QStringLiteral("The file holds no employee list."));
}

TEST_F(QuickBooksTest, FilesThatAreNoListFilesFailToOpen)
{
    struct Case {
        const char *name;
        QString path;
        qint32 code;
    };
    // Files are written while the array is built, and each case gets a fresh session. An empty
    // path gives NoFile. A missing path, a folder and an endless device all count as unreadable
    // rather than too large. One byte past the limit, 1,048,577 bytes, is too large.
    // Comma-separated text, XML with another root and truncated qbXML are not list files.
    const Case cases[] = {
        {"no file named", QString(), qbsession::NoFile},
        {"missing", dir.filePath(QStringLiteral("none.iif")), qbsession::FileNotReadable},
        {"a folder", dir.path(), qbsession::FileNotReadable},
        {"a device", QStringLiteral("/dev/zero"), qbsession::FileNotReadable},
        {"beyond the limit", file("big.iif", QByteArray(Limit + 1, 'x')), qbsession::FileTooLarge},
        {"a comma file", file("list.csv", "Email,Name\r\nann@example.com,Ann\r\n"), qbsession::NotAListFile},
        {"XML of another kind", file("other.xml", "<ROOT><C/></ROOT>"), qbsession::NotAListFile},
        {"broken qbXML", file("broken.xml", "<QBXML><CustomerQueryRs><CustomerRet>"), qbsession::NotAListFile},
    };
    for (const Case &c : cases) {
        qbsession session;
        session.DataFile = c.path;
        EXPECT_FALSE(session.OpenSession(Limit)) << c.name;
        EXPECT_EQ(session.ErrorCode(), c.code) << c.name;
        EXPECT_FALSE(session.ErrorMessage().isEmpty()) << c.name;
    }
}
