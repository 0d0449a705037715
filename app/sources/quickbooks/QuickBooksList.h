#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The lists QuickBooks Desktop exports, as the import reads them. No
// QuickBooks runs on Linux, so its lists come from the files it writes:
// an IIF list file ("Export Lists to IIF Files": sections headed "!CUST",
// "!VEND", "!EMP") or a qbXML response (CustomerQueryRs, VendorQueryRs,
// EmployeeQueryRs) saved by a qbXML tool.

enum class QuickBooksListType { Customers = 1, Vendors = 2, Employees = 3 };

// One address as QuickBooks keeps it: up to five free lines, and the city,
// state, postal code and country it has parsed out (a qbXML file holds
// them; an IIF file has only the lines).
struct QuickBooksAddress
{
    QStringList lines; // Addr1 .. Addr5, as written (blank ones kept in place)
    QString city;
    QString state;
    QString postalCode;
    QString country;
};

// One customer, vendor or employee, each value as the file holds it (empty
// when it holds none).
struct QuickBooksRecord
{
    QString name; // the name the record is listed under
    QString companyName;
    QString salutation;
    QString firstName;
    QString middleName;
    QString lastName;
    QString contact; // the contact person QuickBooks lists with a customer or vendor
    QString email;
    QString phone;
    QString altPhone;
    QString mobile;
    QString fax;
    std::optional<QuickBooksAddress> address; // none: the record has no address
};

// The answer to the query for one list.
struct QuickBooksResponse
{
    int statusCode = 0; // QuickBooks' own status: 0 fine, 1 no records found
    QString statusSeverity;
    QString statusMessage;
    QList<QuickBooksRecord> records;
};

// The lists a file holds, each at most once.
struct QuickBooksListFile
{
    std::array<std::optional<QuickBooksResponse>, 3> lists;

    const std::optional<QuickBooksResponse> &list(QuickBooksListType type) const
    {
        return lists[size_t(type) - 1];
    }
};

namespace QuickBooksFiles {

enum class Parse { Parsed, NotAListFile };

// Reads an IIF file (tab-separated, UTF-8 or Windows-1252) or a qbXML
// response from its bytes, whichever they are.
Parse parse(const QByteArray &bytes, QuickBooksListFile &file);

// The six address fields of an import record, in their order: address,
// PO box, city, state, country, postal code. The rule (docs/DECISIONS.md):
// blank lines are dropped, and every leading line that only repeats one of
// the record's names; when the address has no city, state and postal code of
// its own, a last line shaped "City, ST 12345" gives them; the remaining
// lines go to the address fields in order, a line beyond them joining the
// PO box line.
std::array<QString, 6> addressFields(const QuickBooksAddress &address, const QStringList &namesToDrop);
// The names QuickBooks may print at the top of a record's address: the
// record's name, its company, its contact, and its first and last name (with
// the middle name and without).
QStringList namesOf(const QuickBooksRecord &record);

} // namespace QuickBooksFiles
