#pragma once

#include "app/sources/mailstore/MailItem.h"

#include <QStringList>
#include <functional>

namespace MailStore {
class MailFolder;
}

// What the mail folder import takes from a folder, without a window:
//   - from a mail folder, every sender address once: sorted without regard to
//     case, and of addresses that differ only in case the one collected
//     first; items without a sender address give none;
//   - from a contact item, the sixteen values of an import record, in the
//     import order (e-mail, last, first, middle, company, address, PO box,
//     city, state, country, postal code, main phone, alternate phone, cell
//     phone, fax, title); the alternate phone and the fax follow the
//     contact's mailing address (home, other, else business).
namespace MailFolderRecords {

// progress(done, total) after each item read.
QStringList senderAddresses(MailStore::MailFolder &folder, const std::function<void(int, int)> &progress = {});

QStringList contactValues(const MailStore::ContactItem &contact);

} // namespace MailFolderRecords
