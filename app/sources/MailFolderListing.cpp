#include "app/sources/MailFolderListing.h"

namespace MailFolderListing {

namespace {

void walkLevel(const std::vector<std::unique_ptr<MailStore::MailFolder>> &folders, MailStore::MailFolder *parent,
               const QList<MailStore::FolderKind> &kinds, const QStringList &excluded,
               const std::function<void(MailStore::MailFolder *, MailStore::MailFolder *)> &listed)
{
    for (const auto &folder : folders) {
        if (!kinds.contains(folder->DefaultItemType()) || isOneOf(folder->EntryID(), excluded))
            continue;
        listed(folder.get(), parent);
        walkLevel(folder->Folders(), folder.get(), kinds, excluded, listed);
    }
}

} // namespace

QStringList defaultFolderIds(const MailStore::Store &store, const QList<MailStore::DefaultFolder> &kinds)
{
    QStringList ids;
    for (MailStore::DefaultFolder kind : kinds)
        ids += store.defaultFolderIds(kind);
    return ids;
}

bool isOneOf(const QString &entryId, const QStringList &ids)
{
    return ids.contains(entryId, Qt::CaseInsensitive);
}

void walk(const MailStore::Store &store, const QList<MailStore::FolderKind> &kinds, const QStringList &excluded,
          const std::function<void(MailStore::MailFolder *, MailStore::MailFolder *)> &listed)
{
    walkLevel(store.Folders(), nullptr, kinds, excluded, listed);
}

} // namespace MailFolderListing
