#include "app/sending/SingleSend.h"

#include "app/contacts/ContactQueries.h"
#include "common/GeneralModule.h"
#include "common/core/CaseFold.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QSet>

namespace SingleSend {

namespace {

QDateTime today()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

void saveOrThrow(RecordBase &record)
{
    record.Error = false;
    if (!record.SaveData())
        throw HbqdError(HbqdError::CommandFailed, record.ErrorMessage);
}

} // namespace

AccountList mailAccounts(const std::shared_ptr<db::Connection> &connection, const QString &lastUsed)
{
    AccountList list;
    int lastUsedRow = -1;
    int defaultRow = -1;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM qdsmtpaccounts ORDER BY Email;"), connection);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString email = NullToEmptyString(rs.Fields(QStringLiteral("Email")));
        if (NullToZero(rs.Fields(QStringLiteral("Default"))).toInt() == 1)
            defaultRow = int(list.emails.size());
        if (!lastUsed.trimmed().isEmpty() && CaseFold::equal(lastUsed, email))
            lastUsedRow = int(list.emails.size());
        list.emails << email;
    }
    list.selected = lastUsedRow >= 0 ? lastUsedRow : defaultRow;
    return list;
}

std::shared_ptr<qdsmtpaccounts> accountByEmail(const std::shared_ptr<db::Connection> &connection,
                                               const QString &email)
{
    const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("Email"), email);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM qdsmtpaccounts WHERE ") + match.sql, connection, match.params,
            db::adOpenForwardOnly);
    if (rs.Eof())
        return nullptr;
    auto account = std::make_shared<qdsmtpaccounts>();
    account->setConnection(connection);
    account->LoadDataFromDS(rs);
    return account;
}

std::shared_ptr<qdclients> findContact(const std::shared_ptr<db::Connection> &connection, const QString &email)
{
    const QString account = ContactQueries(connection).accountWithEmail(email);
    if (account.isEmpty())
        return nullptr;
    auto contact = std::make_shared<qdclients>();
    contact->setConnection(connection);
    contact->Account = account;
    contact->LoadData();
    if (contact->Error)
        throw HbqdError(HbqdError::CommandFailed, contact->ErrorMessage);
    return contact;
}

QStringList enrolmentCampaigns(const std::shared_ptr<db::Connection> &connection, const QString &messageFile)
{
    QStringList campaigns;
    QSet<QString> seen;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT CampaignRecID, MessageFileName FROM qdsinglemessageconfig;"), connection);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString campaign = NullToEmptyString(rs.Fields(0));
        const QString file = NullToEmptyString(rs.Fields(1));
        if (file != QLatin1String("*.*") && file.compare(messageFile, Qt::CaseInsensitive) != 0)
            continue;
        // A rule saved without a campaign would make a membership of no list.
        if (campaign.trimmed().isEmpty())
            continue;
        // Keys are hexadecimal: ASCII folding is the database's NOCASE.
        if (seen.contains(campaign.toLower()))
            continue;
        seen.insert(campaign.toLower());
        campaigns << campaign;
    }
    return campaigns;
}

std::shared_ptr<qdclients> saveRecipient(const std::shared_ptr<db::Connection> &connection,
                                         const std::shared_ptr<idgen> &generator, const Recipient &recipient)
{
    db::Transaction transaction(*connection);
    std::shared_ptr<qdclients> contact = findContact(connection, recipient.email);
    const QDateTime contactDate(recipient.contactDate, QTime(0, 0));
    if (!contact) {
        contact = std::make_shared<qdclients>();
        contact->setConnection(connection);
        contact->IDGenerator = generator;
        contact->Email = recipient.email;
        contact->RecordAddedDate = today();
        contact->ContactDate = contactDate;
        contact->Notes = recipient.note;
        saveOrThrow(*contact);
    } else {
        contact->IDGenerator = generator;
        bool changed = false;
        // A contact without a date (Null) counts as the earliest.
        if (!contact->ContactDate.isValid() || contactDate > contact->ContactDate) {
            contact->ContactDate = contactDate;
            changed = true;
        }
        if (!recipient.note.trimmed().isEmpty()) {
            contact->Notes = recipient.note;
            changed = true;
        }
        if (changed)
            saveOrThrow(*contact);
    }

    const ContactQueries queries(connection);
    for (const QString &campaign : enrolmentCampaigns(connection, recipient.messageFile)) {
        if (queries.membership(contact->Account, campaign))
            continue;
        qdclientsmrktcmp membership;
        membership.setConnection(connection);
        membership.IDGenerator = generator;
        membership.Account = contact->Account;
        membership.CampaignRecID = campaign;
        membership.EffectiveDate = today();
        saveOrThrow(membership);
    }
    transaction.commit();
    return contact;
}

qint32 send(qdMessage &message, const qdsmtpaccounts &account, const std::shared_ptr<qdclients> &contact,
            const QString &email, std::shared_ptr<dvoESMTP> &client)
{
    client = std::make_shared<dvoESMTP>();
    client->AccountName = account.AccountName;
    client->AccountPassword = account.AccountPassword;
    client->setMailServer(account.MailServer);
    client->Port = account.Port == 0 ? 25 : account.Port;
    client->UseAuthentication = account.UseAuthentication != 0;
    client->Sender = account.Email;
    client->SenderFriendly = account.EmailFriendly;

    message.esmtp = client;
    if (contact)
        message.Client = contact;
    message.Recipient = email;
    try {
        return message.Send();
    } catch (const HbqdError &error) {
        return error.number() != 0 ? error.number() : -1;
    }
}

} // namespace SingleSend
