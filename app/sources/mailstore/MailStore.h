#pragma once

#include "app/sources/mailstore/MailFolder.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

namespace MailStore {

// A mail store on disk in place of a mail program's object model: the folder
// tree under one folder, as the mail programs of this platform leave it.
//   - A Maildir tree: a Maildir (Maildir++: the root is the Inbox, ".Name"
//     and ".Name.Sub" folders beside it; ".INBOX.Sub" lies under the Inbox)
//     or folders of plain nested Maildirs.
//   - A Thunderbird tree: one mbox file per folder, its subfolders in the
//     folder "Name.sbd" beside it.
//   - Contact folders: a .vcf file of one card or many, or a folder of them.
//   - What readpst makes of an Outlook PST file with -r: a directory per
//     folder, its messages (or, converted with -cv, its contacts) in a file
//     named "mbox" beside its subfolders.
//   - A folder that holds only folders (an account of ImapMail) is a mail
//     folder with no items of its own; .ics calendars are folders of another
//     kind.
// Links are not followed and the walk stops at a depth no mail program makes.
class Store
{
public:
    ~Store();

    // The store in the folder; nothing when it is no folder that can be read
    // or holds no folder of mail or contacts.
    static std::unique_ptr<Store> open(const QString &path);

    QString path() const { return m_path; }
    // The top-level folders, in name order.
    const std::vector<std::unique_ptr<MailFolder>> &Folders() const;

    // The ids of the store's default folder of a kind: the top-level folders
    // (and those of each account's folder) named as the mail programs name
    // it, in any letter case. One per account; empty when there is none.
    QStringList defaultFolderIds(DefaultFolder which) const;

    MailFolder *GetFolderFromID(const QString &entryId) const;

    // An item found by its id: its folder and position.
    struct ItemRef {
        MailFolder *folder = nullptr;
        int index = -1;
    };
    std::optional<ItemRef> GetItemFromID(const QString &entryId) const;
    // The headers of the item with this id; nothing when it cannot be found.
    std::optional<MailHeaders> headersOf(const QString &entryId) const;

    // The names a mail program gives a default folder, most usual first.
    static QStringList defaultFolderNames(DefaultFolder which);

private:
    Store(const QString &path);
    void index(MailFolder *folder);

    QString m_path;
    std::unique_ptr<MailFolder> m_root;
    QHash<QString, MailFolder *> m_byId;
};

} // namespace MailStore
