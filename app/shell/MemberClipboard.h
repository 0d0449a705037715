#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class idgen;
namespace db {
class Connection;
}

// The member list's clipboard and drops without the window: the clipboard
// document (MemberListXml, `<ROOT SRC="ZRK">` with one EMAIL per member) and
// the database work of Cut, Paste and the drops. Every address and key is
// bound, and every change runs in one transaction: a failure leaves the
// lists as they were and throws HbqdError.
namespace MemberClipboard {

// The document for these addresses, as the clipboard carries it: no
// declaration, no whitespace between elements.
QString memberListXml(const QStringList &addresses);
// The texts of the document element's children, whatever their names;
// nothing when the text is no XML document or a child is not an element.
std::optional<QStringList> readMemberListXml(const QString &text);

// Removes these memberships (by RecID) of the campaign; the contacts stay.
void removeMemberships(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey,
                       const QStringList &membershipIds);
// The contact with the address (without regard to case), made with only its
// address and today's date when none has it; returns its Account. The
// address is taken as it comes.
QString contactForAddress(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                          const QString &address, bool *created = nullptr);
// Makes the contact a member of the campaign with today's effective date,
// unless it is one already. Returns the new membership's RecID, empty when
// it was a member.
QString addMembership(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                      const QString &account, const QString &campaignKey);
// Paste: every address into the campaign (contacts made first where none
// has the address), in one transaction.
void pasteAddresses(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                    const QString &campaignKey, const QStringList &addresses);
// The tree drop: these contacts (by Account) into the campaign, in one transaction.
void addAccounts(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                 const QString &campaignKey, const QStringList &accounts);

} // namespace MemberClipboard
