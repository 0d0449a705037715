#pragma once

#include "app/import/ImportReader.h"
#include "app/import/ImportSources.h"
#include "app/sources/access/AccessDatabase.h"

#include <QList>
#include <QString>
#include <memory>

// The Harborlyn System's lists as import sources. That product (another of
// the same maker) keeps its clients, vendors, agents and user lists in an
// Access database of its own, whose path its settings hold ("Data34"). Its
// lists are read only, table by table through the Access reader, and each
// row becomes an import record; no statement is built from a list key, so
// a user list's members are found in code: the keys of the list first,
// then the clients.
namespace HarborlynLists {

// A phone number as the Harborlyn System shows it: numeric text (as the
// locale reads numbers) is cut into "(" + characters 1-3 + ") " +
// characters 4-6 + "-" + the rest, whatever its length; any other text is
// returned unchanged.
QString FormatPhoneNumber(const QString &phone);

// The chooser's three readers, each on an opened database: the clients of
// sources 100 to 104 (every client, or those whose list flag holds yes) or
// of the user list listRecID (110); the vendors (105); the agents (106). A
// record whose address is blank (spaces only) is skipped when
// skipBlankEmails is set; the address handed on is untrimmed. A missing
// table or column, or a table that cannot be read to its end, is the
// reader's error, naming the table.
std::unique_ptr<ImportReader> LoadHarborlynClients(std::unique_ptr<AccessDatabase> database, int code,
                                                   const QString &listRecID, bool skipBlankEmails);
std::unique_ptr<ImportReader> LoadHarborlynVendors(std::unique_ptr<AccessDatabase> database, bool skipBlankEmails);
std::unique_ptr<ImportReader> LoadHarborlynAgents(std::unique_ptr<AccessDatabase> database, bool skipBlankEmails);

// The chooser's user-list entries: "Harborlyn User List - " and the list's
// Description, code 110, the list's RecID kept in the entry; none when the
// database does not open or has no such table.
QList<ImportSources::Entry> userLists(AccessDatabaseOpener opener);

// Puts sources 100 to 106 and 110 and the user lists into the chooser's
// table. Continue asks "Confirm Importing List?" and opens the database
// with opener; when it does not open, says so with its path and reads
// nothing.
void registerHarborlynSources(AccessDatabaseOpener opener);

} // namespace HarborlynLists
