#pragma once

#include <QStringList>

// "Send Message Using Mail Program" from any list of contacts: a new message
// in the desktop's mail program, addressed to the first non-blank address
// with every later one as a blind copy (blank addresses are skipped; no
// address is left out for length). The program is reached through
// xdg-email, started with an argument list, never through a shell; each
// address follows its option, so none can be taken for one.
namespace MailProgramMessage {

// The arguments xdg-email is given for the addresses.
QStringList arguments(const QStringList &addresses);

// Starts xdg-email and returns; an error box says so when it is missing,
// cannot start, or ends in failure.
void compose(const QStringList &addresses);

// What the box says when the mail program could not be reached.
inline const QString FailureText =
    QStringLiteral("Cannot Perform Operation.  Verify Your Mail Program Is Installed Correctly.");

} // namespace MailProgramMessage
