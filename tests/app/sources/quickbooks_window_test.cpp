#include "app/sources/frmqdImportQuickbooks.h"
#include "tests/app/sources/SourceWindowFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinters.h"

#include <QComboBox>
#include <QPushButton>

namespace {

const QByteArray CustomersIif =
    "!CUST\tNAME\tBADDR1\tBADDR2\tBADDR3\tPHONE1\tEMAIL\tSALUTATION\tCOMPANYNAME\tFIRSTNAME\tMIDINIT\tLASTNAME\r\n"
    "CUST\tAcme Co\tAcme Co\t12 Main St\tSpringfield, IL 62701\t555-0100\tsales@acme.example\t\t\t\t\t\r\n"
    "CUST\tLee, Ann\tAnn Lee\t4 Elm St\tShelbyville, IL 62565\t555-0200\t\tMs.\tLee Ltd\tAnn\tQ\tLee\r\n"
    "!EMP\tNAME\tADDR1\tADDR2\tEMAIL\tCOMPANYNAME\tFIRSTNAME\tLASTNAME\r\n"
    "EMP\tRay, Bob\t9 Oak St\tOgdenville, IL 62001\tbob@acme.example\tAcme Co\tBob\tRay\r\n";

const QByteArray CustomersQbxml = R"(<?xml version="1.0"?><?qbxml version="3.0"?>
<QBXML><QBXMLMsgsRs><CustomerQueryRs statusCode="0" statusSeverity="Info">
<CustomerRet><Name>Acme Co</Name><BillAddress><Addr1>Acme Co</Addr1><Addr2>12 Main St</Addr2><City>Springfield</City><State>IL</State><PostalCode>62701</PostalCode></BillAddress><Phone>555-0100</Phone><Email>sales@acme.example</Email></CustomerRet>
<CustomerRet><Name>Lee, Ann</Name><CompanyName>Lee Ltd</CompanyName><Salutation>Ms.</Salutation><FirstName>Ann</FirstName><MiddleName>Q</MiddleName><LastName>Lee</LastName><BillAddress><Addr1>Ann Lee</Addr1><Addr2>4 Elm St</Addr2><City>Shelbyville</City><State>IL</State><PostalCode>62565</PostalCode></BillAddress><Phone>555-0200</Phone></CustomerRet>
</CustomerQueryRs>
<VendorQueryRs statusCode="3100" statusSeverity="Error" statusMessage="The list could not be read"/>
</QBXMLMsgsRs></QBXML>)";

using QuickBooksWindow = SourceWindowFixture;

} // namespace

TEST_F(QuickBooksWindow, TheSameCustomersFromAnIifAndAQbxmlFileGiveTheSamePreviewRows)
{
    auto w = window<frmqdImportQuickbooks>();
    EXPECT_EQ(w->cmbDataType->count(), 3);
    EXPECT_EQ(w->cmbDataType->itemText(0), QStringLiteral("Quickbooks Customer List"));
    const QStringList expected{
        // address, last, first, middle, company, address, PO box, city, state, country, postal, phones, fax, title
        "sales@acme.example||||Acme Co|12 Main St||Springfield|IL||62701|555-0100||||",
        "|Lee|Ann|Q|Lee Ltd|4 Elm St||Shelbyville|IL||62565|555-0200||||Ms.",
    };
    for (const QByteArray &bytes : {CustomersIif, CustomersQbxml}) {
        const QString path = file(bytes.startsWith("<") ? "list.xml" : "list.iif", bytes);
        QStringList rows;
        DialogScript script;
        script.yes().file(path).window(readPreview(rows));
        w->CommandSave->click();
        EXPECT_EQ(script.prompts().first(), QStringLiteral("Confirm Importing Customer Contact Info From Quickbooks?"));
        EXPECT_EQ(rows, expected) << path.toStdString();
    }
}

TEST_F(QuickBooksWindow, EmployeesHaveNoCompanyAndBlankAddressesCanBeSkipped)
{
    const QString path = file("list.iif", CustomersIif);
    {
        auto w = window<frmqdImportQuickbooks>();
        w->cmbDataType->setCurrentIndex(2);
        QStringList rows;
        DialogScript script;
        script.yes().file(path).window(readPreview(rows));
        w->CommandSave->click();
        EXPECT_EQ(script.prompts().first(), QStringLiteral("Confirm Importing Agent Contact Info From Quickbooks?"));
        EXPECT_EQ(rows, QStringList{"bob@acme.example|Ray|Bob|||9 Oak St||Ogdenville|IL||62001|||||"});
    }
    auto w = window<frmqdImportQuickbooks>(true);
    QStringList rows;
    DialogScript script;
    script.yes().file(path).window(readPreview(rows));
    w->CommandSave->click();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("sales@acme.example|")));
}

TEST_F(QuickBooksWindow, NoAtTheQuestionReadsNoFile)
{
    auto w = window<frmqdImportQuickbooks>();
    DialogScript script;
    script.no();
    w->CommandSave->click();
    EXPECT_EQ(script.asked().size(), 1);
}

TEST_F(QuickBooksWindow, AFileOrListThatCannotBeReadIsReportedWithoutAPreview)
{
    auto w = window<frmqdImportQuickbooks>();
    struct Case {
        const char *name;
        int list;
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing", 0, dir.filePath(QStringLiteral("none.iif")), "cannot be read"},
        {"a folder", 0, dir.path(), "cannot be read"},
        {"no list file", 0, file("notes.txt", "hello\r\n"), "neither an IIF list file nor a qbXML list response"},
        {"the list is not in the file", 1, file("customers.iif", CustomersIif), "holds no vendor list"},
        {"QuickBooks could not read it", 1, file("vendors.xml", CustomersQbxml), "The list could not be read"},
    };
    for (const Case &c : cases) {
        w->cmbDataType->setCurrentIndex(c.list);
        DialogScript script;
        script.yes().file(c.path).ok();
        w->CommandSave->click();
        ASSERT_EQ(script.prompts().size(), 2) << c.name;
        EXPECT_TRUE(script.prompts().at(1).contains(QLatin1String(c.reason))) << c.name << ": "
                                                                             << script.prompts().at(1).toStdString();
        EXPECT_TRUE(script.prompts().at(1).startsWith(QStringLiteral("Error Reading The Quickbooks List")))
            << c.name;
    }
}
