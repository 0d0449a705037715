#pragma once

#include "app/sources/mailstore/MailItem.h"

#include <QByteArray>
#include <QList>

// The contacts of a vCard file (versions 2.1, 3.0 and 4.0, one card or many):
// folded lines joined, quoted-printable values and escapes decoded, and the
// properties placed in a contact's fields: N gives the names, ORG the
// company, the preferred (else the first) ADR the mailing address and its
// kind, the preferred (else the first) EMAIL the address, TEL the phones by
// their types.
namespace VCardReader {

QList<MailStore::ContactItem> read(const QByteArray &bytes);

} // namespace VCardReader
