#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// Told the rows done so far and the rows in all, as a walk goes on.
using Progress = std::function<void(int done, int total)>;

// A row the list gains from a drop: its key (the Account on the master
// list, the new membership's RecID on a campaign list) and what the row
// shows; the dates in the stored form, as the row takes them.
struct DroppedMember {
    QString key, account, email, company, first, last, middle, contactDate, effectiveDate;
};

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
                 const QString &campaignKey, const QStringList &accounts, const Progress &progress = {});
// Addresses dropped from another program onto the list with this key (the
// master list or a campaign), in one transaction: contacts are made for
// unknown addresses, and on a campaign list memberships for the contacts
// not yet in it. Returns the rows the list gains, in order: the new
// contacts on the master list, the new memberships on a campaign list.
std::vector<DroppedMember> dropAddresses(const std::shared_ptr<db::Connection> &connection,
                                         const std::shared_ptr<idgen> &generator, const QString &listKey,
                                         const QStringList &addresses, const Progress &progress = {});

} // namespace MemberClipboard
