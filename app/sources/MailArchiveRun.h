#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
namespace MailStore {
class MailFolder;
}
class idgen;

// One run of the mail archive, without a window: the mail items of the
// chosen folders tied to the contacts whose address they carry, one
// cross-reference row (qdolxref) per item and contact.
//   - An item of the sent folder is tied to its first recipient, dated when
//     it was sent; any other item to its sender, dated when it was received.
//   - The date is tested first: an item dated before the low limit is left.
//   - Addresses compare without regard to case; an item without an address
//     (a sent item without recipients, a sender that cannot be read) is left,
//     and never tied to the contacts with a blank address.
//   - The contacts' addresses and the pairs already archived are read once;
//     a pair already archived is neither written again nor counted.
//   - Every new row is written in one transaction: all of them, or, when
//     anything fails, none.
namespace MailArchiveRun {

struct Folder {
    MailStore::MailFolder *folder = nullptr;
    bool sent = false; // the store's Sent folder itself
};

struct Outcome {
    int rows = 0;  // the rows written
    QString error; // why nothing was written; empty on success
};

// progress(done, total) after each item of a folder.
Outcome run(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids,
            const QList<Folder> &folders, const QDate &lowLimit,
            const std::function<void(int done, int total)> &progress = {});

} // namespace MailArchiveRun
