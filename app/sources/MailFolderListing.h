#pragma once

#include "app/sources/mailstore/MailStore.h"

#include <QList>
#include <QStringList>
#include <functional>

// Which folders the mail windows offer, walked depth first: a folder is
// listed when it is of a kind the window takes and is not one of the default
// folders it leaves out; a folder that is not listed is not walked, so none
// of its subfolders is offered either, whatever their kind.
namespace MailFolderListing {

// The ids of the store's default folders of these kinds.
QStringList defaultFolderIds(const MailStore::Store &store, const QList<MailStore::DefaultFolder> &kinds);

// True when the id is one of ids, compared without regard to case.
bool isOneOf(const QString &entryId, const QStringList &ids);

// Calls listed(folder, parent) for every listed folder, parents first;
// parent is nullptr for a top-level folder.
void walk(const MailStore::Store &store, const QList<MailStore::FolderKind> &kinds, const QStringList &excluded,
          const std::function<void(MailStore::MailFolder *folder, MailStore::MailFolder *parent)> &listed);

} // namespace MailFolderListing
