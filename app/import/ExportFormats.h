#pragma once

#include "common/ui/DialogOpener.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The export dialog's formats (ExportFormatType): their codes, their texts
// in the list's order, and what Continue does for the formats that have a
// window of their own. The dialog writes the comma, tab and XML files and
// runs the extension itself; a format with its own window (the Harborlyn
// System's import file) is registered here at the program's start by the
// folder that builds it, and says it is not available yet until then.
namespace ExportFormats {

enum Code : int {
    CommaDelimited = 1,
    TabDelimited = 2,
    Xml = 3,
    HarborlynImport = 4,
    CustomExtension = 99,
};

struct Entry
{
    QString text;
    int code = 0;
};

// What Continue hands a format with a window of its own.
struct Request
{
    DialogData data;       // the export dialog's connection and record-ID generator
    QStringList members;   // the accounts to export, in order, duplicates kept
    QWidget *owner = nullptr;
};
using Handler = std::function<void(const Request &)>;

// The last registration of a code wins; an empty handler removes it.
void registerFormat(int code, Handler handler);
// The registered handler; nullptr when none is.
const Handler *find(int code);

// The list: comma, tab, XML, the Harborlyn System's file when that product
// is installed, then the extension.
QList<Entry> entries(bool harborlynInstalled);

} // namespace ExportFormats
