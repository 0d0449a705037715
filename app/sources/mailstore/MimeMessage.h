#pragma once

#include "app/sources/mailstore/MailItem.h"

#include <QByteArray>
#include <QString>

// Every message of the store is read through GMime here, and only here: the
// headers of a listing (RFC 2047 words decoded, dates with their zones turned
// into local time) and, when a window shows an item, its bodies.
namespace MimeMessage {

// What the header block of one message gives. identity is what an mbox item
// is known by: its Message-ID, or a digest of the headers that no mail
// program rewrites when it has none.
struct Headers {
    MailStore::MailHeaders fields;
    QString identity;
};

// Reads a header block (the lines up to the first blank one). False when
// GMime cannot make a message of it.
bool readHeaders(const QByteArray &headerBlock, Headers &out);

// The first HTML part and the first plain-text part that are not
// attachments, decoded from their charsets.
MailStore::MailBodies readBodies(const QByteArray &message);

// The date of a header value such as "Mon, 1 Apr 2024 10:00:00 +0200" in
// local time; an invalid value when it holds none.
QDateTime decodeDate(const QByteArray &text);

} // namespace MimeMessage
