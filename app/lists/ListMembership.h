#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// The membership rule every list tool fills a list by: a contact is added to
// a list at most once, dated today at midnight, and a contact that is
// already a member keeps its row and its effective date. The list's
// accounts are read once when the object is made, so a build of thousands
// of rows asks the database nothing per row but the insert itself (always
// the same statement text, so the connection reuses its prepared form).
// Callers run it inside a db::Transaction.
class ListMembership
{
public:
    ListMembership(std::shared_ptr<db::Connection> connection, std::shared_ptr<idgen> ids, const QString &listKey);

    // Adds the contact unless it is a member already; true when a row was added.
    bool AddAccountToList(const QString &account);
    // Deletes the contact's memberships of the list; a missing one is no error.
    void RemoveAccountFromList(const QString &account);
    // Deletes every membership of the list (REPLACE and COPY).
    void removeAllMembers();
    bool isMember(const QString &account) const;

private:
    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_ids;
    QString m_listKey;
    QString m_today; // midnight today in its stored form, made once and bound as text per insert
    QSet<QString> m_members; // folded as the database compares them
};

// The accounts of one list read once, in account order: every contact for
// the master list, else the campaign's members. Membership tests look the
// account up in a hash set, in place of a search through the rows.
class AccountSet
{
public:
    static AccountSet ofList(const std::shared_ptr<db::Connection> &connection, const QString &listKey);

    const QStringList &accounts() const { return m_accounts; }
    int count() const { return int(m_accounts.size()); }
    // IsAccountInList: whether the set holds the account.
    bool IsAccountInList(const QString &account) const;

private:
    QStringList m_accounts;
    QSet<QString> m_folded;
};
