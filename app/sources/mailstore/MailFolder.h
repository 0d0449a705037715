#pragma once

#include "app/sources/mailstore/MailItem.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace MailStore {

// One folder of a mail store: its place in the folder tree and its items by
// position, counted from 0. Each back end (a Maildir, an mbox file, a folder
// of vCards) is one class of this interface. A folder lists its items the
// first time they are asked for and keeps that listing until refresh(), so
// a window's run reads the disk once per folder.
//
// Ids are text that stays the same across runs and across re-opening the
// store: a folder's is its back end and its path inside the store; an item's
// is its folder's id, ":" and what the back end knows the item by.
class MailFolder
{
public:
    MailFolder(FolderKind kind, const QString &scheme, const QString &relativePath, const QString &name);
    virtual ~MailFolder();
    MailFolder(const MailFolder &) = delete;
    MailFolder &operator=(const MailFolder &) = delete;

    QString EntryID() const { return m_entryId; }
    QString Name() const { return m_name; }
    FolderKind DefaultItemType() const { return m_kind; }
    // The subfolders, in the order the store lists them.
    const std::vector<std::unique_ptr<MailFolder>> &Folders() const { return m_children; }
    MailFolder *addFolder(std::unique_ptr<MailFolder> child);
    MailFolder *parentFolder() const { return m_parent; }

    // The number of items.
    virtual int count() { return 0; }
    // The headers of a mail item; nothing when it cannot be read any more.
    virtual std::optional<MailHeaders> headers(int index);
    // A contact item; nothing when the folder holds no contacts.
    virtual std::optional<ContactItem> contact(int index);
    // The whole message as stored, at most maxBytes; nothing when it cannot
    // be read or is larger.
    virtual std::optional<QByteArray> message(int index, qint64 maxBytes);
    // The position of the item whose id ends in itemKey (the part after the
    // folder's id and ":"); -1 when the folder has none. The index behind it
    // is built once per listing.
    virtual int indexOfItem(const QString &itemKey);
    // Forgets the listing: the next question reads the disk again.
    virtual void refresh() {}

    // The item id of an item key of this folder.
    QString itemId(const QString &itemKey) const { return m_entryId + u':' + itemKey; }
    // Splits an item id into its folder's id and its item key; false for a
    // text that is no item id.
    static bool splitItemId(const QString &entryId, QString &folderId, QString &itemKey);

private:
    FolderKind m_kind;
    QString m_entryId;
    QString m_name;
    MailFolder *m_parent = nullptr;
    std::vector<std::unique_ptr<MailFolder>> m_children;
};

// How much of a message's file a listing reads for its headers.
inline constexpr qint64 MaxHeaderBytes = 1024 * 1024;

} // namespace MailStore
