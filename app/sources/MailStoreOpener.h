#pragma once

#include "app/sources/mailstore/MailStore.h"

#include <QStringList>
#include <memory>

class QWidget;

// How the mail windows reach the store: the folder the setting
// "MailStorePath" names; when it is blank or does not open, the user is
// asked once for the folder, offered the usual places that exist on this
// machine, and a folder that opens is kept in the setting. Nothing when the
// user cancels or the chosen folder holds no store: the window's start then
// fails as it would without a mail program.
namespace MailStoreOpener {

std::unique_ptr<MailStore::Store> open(QWidget *owner);

// The folders the mail programs of this platform keep their mail in, those
// that exist: Thunderbird profiles' "Mail/Local Folders" and "ImapMail",
// ~/Maildir, Evolution's local mail.
QStringList usualFolders();

} // namespace MailStoreOpener
