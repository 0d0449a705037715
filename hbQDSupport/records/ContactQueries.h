#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class qdclients;

// What the programs read and write of contacts beyond one record object:
// the one contact delete (the member commands, the removals tool), the
// removal of members from one list, the columns the member commands set on
// many rows, the contact by address and a contact's membership of a list
// (the contact editor, the single sends). Every key, address and value is bound.
// The changes of many rows run in one transaction and throw HbqdError when
// the database refuses one of them; nothing is then changed.
class ContactQueries
{
public:
    // Told the rows done so far and the rows in all, as a walk goes on.
    using Progress = std::function<void(int done, int total)>;

    // The contact columns a member command may set. Names, never text from
    // outside, go into the statements.
    enum class ContactColumn { RecordAddedDate, ContactDate, City, State, Country, Zip };

    explicit ContactQueries(std::shared_ptr<db::Connection> connection) : m_connection(std::move(connection)) {}

    // The one order in which a contact's rows go: memberships, sent items,
    // custom values, archived messages, then the contact itself.
    void deleteContacts(const QStringList &accounts, const Progress &progress = {}) const;
    void deleteContact(const QString &account) const { deleteContacts({account}); }

    // Takes members off one list only: each membership (by its RecID) and
    // the sent items of its contact (the row's Account) in that membership's
    // campaign; the contacts stay. accounts[i] belongs to membershipRecIDs[i].
    void removeMembers(const QStringList &membershipRecIDs, const QStringList &accounts,
                       const Progress &progress = {}) const;

    // The effective date of memberships, by their RecID.
    void setEffectiveDates(const QStringList &membershipRecIDs, const QDate &date,
                           const Progress &progress = {}) const;
    // A date or text column of contacts, by their Account.
    void setContactDates(ContactColumn column, const QStringList &accounts, const QDate &date,
                         const Progress &progress = {}) const;
    void setContactTexts(ContactColumn column, const QStringList &accounts, const QString &text,
                         const Progress &progress = {}) const;

    // The Account of a contact other than exceptAccount whose address equals
    // the given one, trimmed and without regard to case (every letter); empty
    // when none.
    QString accountWithEmail(const QString &email, const QString &exceptAccount = QString()) const;

    // The contact whose address equals the given one (letter case aside),
    // loaded; nullptr when none has it.
    std::shared_ptr<qdclients> contactWithEmail(const QString &email) const;

    struct Membership {
        QString recID;
        QDateTime effectiveDate; // the zero date when not a date
    };
    // The contact's membership in a campaign; none when it is no member.
    std::optional<Membership> membership(const QString &account, const QString &campaignRecID) const;

    static QString columnName(ContactColumn column);

private:
    void updateEach(const QString &sql, const QVariant &value, const QStringList &keys,
                    const Progress &progress) const;

    std::shared_ptr<db::Connection> m_connection;
};
