#pragma once

#include <QString>

// The settings that bound what the mail transport and the message reader
// accept from outside: where a password may travel unencrypted and how large
// a message file or an attached file may be. Each name and default is
// declared here once; the values are read from the programs' settings file
// at the moment they are needed, so an administrator's change holds for the
// next send.
namespace MailSettings {

// Host names, separated by commas or semicolons, to which the client may
// send AUTH over a connection that is not encrypted (an old server on a
// private network). Default: none; loopback addresses need no entry.
inline const QString ClearTextLoginServersName = QStringLiteral("ClearTextLoginServers");
inline const QString ClearTextLoginServersDefault = QString();

// Megabytes a file attached to a message (or sent inline) may hold.
inline const QString AttachmentLimitName = QStringLiteral("AttachmentSizeLimitMB");
inline constexpr qint64 AttachmentLimitDefaultMB = 25;

// Megabytes a message file may hold.
inline const QString MessageFileLimitName = QStringLiteral("MessageFileSizeLimitMB");
inline constexpr qint64 MessageFileLimitDefaultMB = 10;

// True when host (as the account names it, letter case ignored) is listed.
bool clearTextLoginAllowed(const QString &host);
qint64 attachmentLimitBytes();
qint64 messageFileLimitBytes();

} // namespace MailSettings
