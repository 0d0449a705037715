#pragma once

#include <QString>

// How the mail transport and the message reader apply the settings that
// bound what they accept from outside: where a password may travel
// unencrypted and how large a message file or an attached file may be. The
// names and defaults are in the settings catalogue; the values are read at
// the moment they are needed, so an administrator's change holds for the
// next send.
namespace MailSettings {

// True when host (as the account names it, letter case ignored) is listed
// in "ClearTextLoginServers".
bool clearTextLoginAllowed(const QString &host);
// "AttachmentSizeLimitMB" and "MessageFileSizeLimitMB" in bytes.
qint64 attachmentLimitBytes();
qint64 messageFileLimitBytes();

} // namespace MailSettings
