#pragma once

#include <QString>
#include <QStringList>

// Finds the e-mail addresses in text that another program dropped on one of
// our windows. A dropped mail message (a header block ended by a blank line)
// gives its sender alone; any other text gives every run of address
// characters around an "@", in order, repeats included. No Widgets: the main
// program, the removals tool and the single-send program share it.
namespace DroppedAddresses {

// The sender of a mail message: the address of the header block's "From:"
// line, when that line is not the block's last one and names an address.
// Empty when the text has no such line.
QString senderAddress(const QString &text);
// Every address of free text: the longest run of address characters
// (digits, letters A-Z a-z, "@", "-", ".", "_") around each "@".
QStringList scanAddresses(const QString &text);
// The sender when there is one, else every address the scan finds.
QStringList extractAddresses(const QString &text);

} // namespace DroppedAddresses
