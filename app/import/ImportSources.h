#pragma once

#include "app/import/ImportReader.h"
#include "common/ui/DialogOpener.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The import chooser's sources: their codes (ImportSourceType), their texts
// in the chooser's order, and the table of what Continue does for each.
// The chooser runs its own readers (the e-mail list and the program's own
// file) and the extension; every other source is registered here at the
// program's start by the folder that builds it, so a new source touches
// neither the chooser nor the preview. A source not registered yet is
// listed all the same and says it is not available yet.
namespace ImportSources {

enum Code : int {
    EmailAddressesOnly = 1,
    AccessDatabase = 2,
    MailStore = 3,
    TessalineType = 4,
    QuickBooks = 5,
    CommaDelimited = 6,
    TabDelimited = 7,
    AddressFiles = 8,
    MessageFiles = 9,
    Excel = 10,
    Xml = 11,
    HarborlynAllClients = 100,
    HarborlynEmailList = 101,
    HarborlynMailingList = 102,
    HarborlynHotSheet = 103,
    HarborlynLastMinute = 104,
    HarborlynVendors = 105,
    HarborlynAgents = 106,
    HarborlynUserList = 110,
    CustomExtension = 999,
};

// One entry of the chooser's source list.
struct Entry
{
    QString text;
    int code = 0;
    QString listKey; // a Harborlyn System user list's RecID (code 110)
};

// What Continue hands a source.
struct Request
{
    DialogData data;          // the chooser's connection and record-ID generator
    QString currentNode;      // the key of the main window's tree node when the chooser opened
    QString campaignRecID;    // the chosen target list
    bool skipBlankEmails = false;
    Entry entry;              // the chosen entry
    QWidget *owner = nullptr; // the chooser, owner of the source's windows
};

// A source with a window of its own (the delimited-file wizards, the file
// scanner, the data sources): opens it modally; the window runs the import
// up to the preview and the chooser reads nothing back.
using WindowOpener = std::function<void(const Request &)>;
// A source the chooser reads into a preview it prepares: the unopened
// reader, or nothing when it has told the user why not (a question
// declined, a database that did not open).
using ReaderMaker = std::function<std::unique_ptr<ImportReader>(const Request &)>;

struct Source
{
    WindowOpener openWindow;
    ReaderMaker makeReader;
};

// Called at the program's start; the last registration of a code wins, and
// a source with neither opener nor reader removes the code's.
void registerSource(int code, Source source);
// The registered source; nullptr when none is.
const Source *find(int code);
// Entries a source lists after the Harborlyn System's fixed ones (its user
// lists), asked each time the chooser fills its list.
void registerHarborlynUserLists(std::function<QList<Entry>()> lister);

// Whether the Harborlyn System is installed: its database path is set.
bool harborlynInstalled();
// The chooser's list: the eleven fixed sources, the Harborlyn System's
// lists when it is installed, then the extension.
QList<Entry> entries(bool harborlynInstalled);

} // namespace ImportSources
