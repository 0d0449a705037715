#pragma once

#include "app/sources/mailstore/MailItem.h"

#include <QByteArray>
#include <QList>

// The contacts of a vCard file (versions 2.1, 3.0 and 4.0, one card or many):
// folded lines joined, quoted-printable values and escapes decoded, and the
// properties placed in a contact's fields: N gives the names, ORG the
// company, the preferred ADR (else the business one, else the first) the
// mailing address and its kind, the preferred (else the first) EMAIL the
// address, TEL the phones by their types. Quoted-printable values are named
// by ENCODING=QUOTED-PRINTABLE or, in version 2.1, by QUOTED-PRINTABLE alone.
namespace VCardReader {

QList<MailStore::ContactItem> read(const QByteArray &bytes);

} // namespace VCardReader
