/*
 * Keeps the table of registered import sources and builds the chooser's list of entries.
 * Registrations fill a hash keyed by source code, and find looks a code up in it. Entries come
 * from fixed text tables, with the Harborlyn System lists and a registered lister's user lists
 * added only when it is installed.
 */
#include "app/import/ImportSources.h"

#include "hbQDSupport/core/Settings.h"

#include <QHash>

namespace ImportSources {
namespace {

// The function-local static is built on the first call, so it exists whenever a registration runs
// at start-up.
QHash<int, Source> &table()
{
    static QHash<int, Source> sources;
    return sources;
}

std::function<QList<Entry>()> &userLists()
{
    static std::function<QList<Entry>()> lister;
    return lister;
}

struct Fixed
{
    const char *text;
    int code;
};

// The array's order is the chooser's order, not the order of the codes.
constexpr Fixed FixedSources[] = {
    {"Email Addresses Only (Comma Delimited)", EmailAddressesOnly},
    {"Comma Delimited File", CommaDelimited},
    {"Tab Delimited File", TabDelimited},
    {"Tessaline Type", TessalineType},
    {"Text or HTML Files Containing Email Addresses", AddressFiles},
    {"Outlook Express Message Files", MessageFiles},
    {"Microsoft Access Database", AccessDatabase},
    {"Mail Program Mail And Contact Folders", MailStore},
    {"Excel Spreadsheet Files", Excel},
    {"Quickbooks Customers, Vendors, Employees, etc.", QuickBooks},
    {"XML Document Files", Xml},
};

constexpr Fixed HarborlynLists[] = {
    {"Harborlyn System - Vendors List", HarborlynVendors},
    {"Harborlyn System - Agents List", HarborlynAgents},
    {"Harborlyn System - All Clients", HarborlynAllClients},
    {"Harborlyn System - Email List", HarborlynEmailList},
    {"Harborlyn System - Mailing List", HarborlynMailingList},
    {"Harborlyn System - HotSheet List", HarborlynHotSheet},
    {"Harborlyn System - Last Minute List", HarborlynLastMinute},
};

} // namespace

void registerSource(int code, Source source)
{
    // A source with no opener and no reader clears the code instead of storing it.
    if (!source.openWindow && !source.makeReader)
        table().remove(code);
    else
        table().insert(code, std::move(source));
}

const Source *find(int code)
{
    const auto it = table().constFind(code);
    // The pointer refers into the hash, so it holds only until the table next changes.
    return it == table().cend() ? nullptr : &*it;
}

void registerHarborlynUserLists(std::function<QList<Entry>()> lister)
{
    userLists() = std::move(lister);
}

bool harborlynInstalled()
{
    return !Settings::HarborlynDataPath.isBlank();
}

QList<Entry> entries(bool harborlynInstalled)
{
    QList<Entry> list;
    for (const Fixed &f : FixedSources)
        list.append({QString::fromLatin1(f.text), f.code, QString()});
    if (harborlynInstalled) {
        for (const Fixed &f : HarborlynLists)
            list.append({QString::fromLatin1(f.text), f.code, QString()});
        // User lists appear only when a lister is registered, and the lister is asked anew on each
        // call.
        if (userLists())
            list.append(userLists()());
    }
    // The extension always comes last, whether or not the Harborlyn System is installed.
    list.append({QStringLiteral("Custom Developed Import Feature"), CustomExtension, QString()});
    return list;
}

} // namespace ImportSources
