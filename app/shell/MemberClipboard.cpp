#include "app/shell/MemberClipboard.h"

#include "app/shell/TreeNodeKeys.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"

#include <QDate>
#include <QDomDocument>

namespace MemberClipboard {
namespace {

QDateTime today()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

template <typename Record>
void save(Record &record)
{
    if (!record.SaveData())
        throw HbqdError(HbqdError::CommandFailed, record.ErrorMessage);
}

} // namespace

QString memberListXml(const QStringList &addresses)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("ROOT"));
    root.setAttribute(QStringLiteral("SRC"), QStringLiteral("ZRK"));
    document.appendChild(root);
    for (const QString &address : addresses) {
        QDomElement email = document.createElement(QStringLiteral("EMAIL"));
        email.appendChild(document.createTextNode(address));
        root.appendChild(email);
    }
    return document.toString(-1);
}

std::optional<QStringList> readMemberListXml(const QString &text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return std::nullopt;
    const QDomNodeList children = document.documentElement().childNodes();
    QStringList addresses;
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement child = children.at(i).toElement();
        if (child.isNull())
            return std::nullopt;
        addresses.append(child.text());
    }
    return addresses;
}

void removeMemberships(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey,
                       const QStringList &membershipIds)
{
    db::Transaction transaction(*connection);
    for (const QString &id : membershipIds)
        connection->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE RecID = ? AND CampaignRecID = ?;"),
                            QVariantList{id, campaignKey});
    transaction.commit();
}

QString contactForAddress(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                          const QString &address, bool *created)
{
    const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("EMail"), address);
    db::Recordset found;
    found.Open(QStringLiteral("SELECT Account FROM qdclients WHERE ") + match.sql, connection, match.params);
    if (created)
        *created = found.Eof();
    if (!found.Eof())
        return found.Fields(QStringLiteral("Account")).toString();
    qdclients contact;
    contact.setConnection(connection);
    contact.IDGenerator = generator;
    contact.Email = address;
    contact.RecordAddedDate = today();
    save(contact);
    return contact.Account;
}

QString addMembership(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                      const QString &account, const QString &campaignKey)
{
    db::Recordset found;
    found.Open(QStringLiteral("SELECT RecID FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ?;"),
               connection, QVariantList{account, campaignKey});
    if (!found.Eof())
        return QString();
    qdclientsmrktcmp membership;
    membership.setConnection(connection);
    membership.IDGenerator = generator;
    membership.Account = account;
    membership.CampaignRecID = campaignKey;
    membership.EffectiveDate = today();
    save(membership);
    return membership.RecID;
}

void pasteAddresses(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                    const QString &campaignKey, const QStringList &addresses)
{
    db::Transaction transaction(*connection);
    for (const QString &address : addresses)
        addMembership(connection, generator, contactForAddress(connection, generator, address), campaignKey);
    transaction.commit();
}

void addAccounts(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                 const QString &campaignKey, const QStringList &accounts, const Progress &progress)
{
    db::Transaction transaction(*connection);
    const int total = int(accounts.size());
    for (int i = 0; i < total; ++i) {
        addMembership(connection, generator, accounts[i], campaignKey);
        if (progress)
            progress(i + 1, total);
    }
    transaction.commit();
}

std::vector<DroppedMember> dropAddresses(const std::shared_ptr<db::Connection> &connection,
                                         const std::shared_ptr<idgen> &generator, const QString &listKey,
                                         const QStringList &addresses, const Progress &progress)
{
    const bool masterList = listKey.compare(MasterListKey, Qt::CaseInsensitive) == 0;
    std::vector<DroppedMember> added;
    db::Transaction transaction(*connection);
    const int total = int(addresses.size());
    for (int i = 0; i < total; ++i) {
        if (progress)
            progress(i + 1, total);
        DroppedMember member;
        const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("EMail"), addresses[i]);
        db::Recordset found;
        found.Open(QStringLiteral("SELECT Account, EMail, Company, First, Last, Middle, ContactDate "
                                  "FROM qdclients WHERE ")
                       + match.sql,
                   connection, match.params);
        if (found.Eof()) {
            member.account = contactForAddress(connection, generator, addresses[i]);
            member.email = addresses[i];
            member.contactDate = DateValues::toStoredText(DateValues::zeroDate());
        } else {
            const auto text = [&found](const char *name) { return found.Fields(QLatin1String(name)).toString(); };
            member.account = text("Account");
            member.email = text("EMail");
            member.company = text("Company");
            member.first = text("First");
            member.last = text("Last");
            member.middle = text("Middle");
            // The stored form, which the row's date rule reads.
            member.contactDate = DateValues::toStoredText(found.Fields(QStringLiteral("ContactDate")).toDateTime());
            if (masterList)
                continue; // listed already
        }
        member.effectiveDate = DateValues::toStoredText(today());
        if (masterList) {
            member.key = member.account;
        } else {
            member.key = addMembership(connection, generator, member.account, listKey);
            if (member.key.isEmpty())
                continue; // a member already: no second row
        }
        added.push_back(member);
    }
    transaction.commit();
    return added;
}

} // namespace MemberClipboard
