#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

// Contacts written out as a comma, tab or XML file, or as the Harborlyn
// System's import file, without widgets. Every format writes from the same
// sixteen values per contact (ContactExportRecord: the address first, then
// first name before last name), or the address alone; a temporary "~tmp"
// address is written blank and stays stored. The members are written in the
// order given, duplicates kept, an unknown account as a contact of empty
// values (read through MemberContactRows). The file is written through a
// save file, so a failure leaves any earlier file of that name as it was.
namespace ContactExport {

enum Format { CommaDelimited = 1, TabDelimited = 2, Xml = 3 };

// The sixteen names: header names and XML element names.
const QStringList &ExportFieldNames();

struct Result
{
    int count = 0;          // contacts written
    int replacedValues = 0; // values written with a character the file's code page lacks as "?"
    QString errorText;      // why the file was not written; empty on success
    bool ok() const { return errorText.isEmpty(); }
};

using Progress = std::function<void(qint64 done, qint64 total)>;

Result writeContactFile(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
                        Format format, bool emailOnly, const QString &path, const Progress &progress = {});

// The Harborlyn System's import file (OtherProductImportFile): per member a
// line of an empty first column, Company, Title, First, Last, Middle,
// Address, PO, city, state, Country, zip, HomePhone, WorkPhone, Email and
// the grouping, quoted as the comma file is, in Windows-1252, CR LF after
// every line; no header line.
Result writeHarborlynFile(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
                          const QString &grouping, const QString &path, const Progress &progress = {});

} // namespace ContactExport
