/*
 * Loads and saves a single-send recipient through the qdclients and qdclientsmrktcmp records.
 * FieldColumns maps each index of Fields to a qdclients member, so fieldsOf and setFields copy in
 * the window's order. The check list comes from contactCampaigns first and is then extended by
 * addConfiguredCampaigns and addAllCampaigns. Both skip any recID already listed, so earlier rows
 * keep their checked state. saveContact writes the contact and then brings its memberships in line
 * with the list inside one transaction, throwing HbqdError when a record save fails.
 */
#include "single/ContactCapture.h"

#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/engine/SingleSend.h"
#include "hbQDSupport/records/CampaignList.h"
#include "hbQDSupport/records/ContactQueries.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"

#include <QHash>

namespace ContactCapture {

namespace {

// The order here is the order of every Fields array: moving a pointer moves which box shows that
// column.
constexpr std::array<QString qdclients::*, FieldCount> FieldColumns = {
    &qdclients::Company, &qdclients::Title,     &qdclients::First,     &qdclients::Last,
    &qdclients::Middle,  &qdclients::Address,   &qdclients::PO,        &qdclients::city,
    &qdclients::state,   &qdclients::Country,   &qdclients::zip,       &qdclients::HomePhone,
    &qdclients::CellPhone, &qdclients::WorkPhone, &qdclients::FaxPhone};

QDateTime today()
{
    // The time is fixed at 00:00, so stored dates carry no time of day.
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// Campaign keys are hexadecimal: folding ASCII is the database's NOCASE.
bool listed(const CampaignList &list, const QString &recID)
{
    for (const Campaign &campaign : list)
        if (AsciiCase::fold(campaign.recID) == AsciiCase::fold(recID))
            return true;
    return false;
}

void saveOrThrow(RecordBase &record)
{
    // Error is cleared first, and the result of SaveData alone decides the throw.
    record.Error = false;
    if (!record.SaveData())
        throw HbqdError(HbqdError::CommandFailed, record.ErrorMessage);
}

} // namespace

Fields fieldsOf(const qdclients &contact)
{
    Fields fields;
    for (int i = 0; i < FieldCount; ++i)
        fields[i] = contact.*FieldColumns[i];
    return fields;
}

void setFields(qdclients &contact, const Fields &fields)
{
    for (int i = 0; i < FieldCount; ++i)
        contact.*FieldColumns[i] = fields[i];
}

std::shared_ptr<qdclients> loadContact(const std::shared_ptr<db::Connection> &connection,
                                       const std::shared_ptr<idgen> &generator, const QString &email)
{
    std::shared_ptr<qdclients> contact = ContactQueries(connection).contactWithEmail(email);
    if (!contact) {
        contact = std::make_shared<qdclients>();
        contact->setConnection(connection);
    }
    // Set on a found contact as well as a new one.
    contact->IDGenerator = generator;
    return contact;
}

CampaignList contactCampaigns(const std::shared_ptr<db::Connection> &connection, const QString &account)
{
    CampaignList list;
    // A blank or whitespace-only account returns an empty list without querying.
    if (account.trimmed().isEmpty())
        return list;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT qdmrktcmp.RecID, qdmrktcmp.CampaignName "
                           "FROM qdclientsmrktcmp INNER JOIN qdmrktcmp ON qdclientsmrktcmp.CampaignRecID = qdmrktcmp.RecID "
                           "WHERE qdclientsmrktcmp.Account = ? ORDER BY qdmrktcmp.CampaignName;"),
            connection, {account});
    for (; !rs.Eof(); rs.MoveNext())
        list.append({NullToEmptyString(rs.Fields(0)), NullToEmptyString(rs.Fields(1)), true});
    return list;
}

void addConfiguredCampaigns(const std::shared_ptr<db::Connection> &connection, const QString &messageFile,
                            CampaignList &list)
{
    if (messageFile.trimmed().isEmpty())
        return;
    const QStringList configured = SingleSend::enrolmentCampaigns(connection, messageFile);
    if (configured.isEmpty())
        return;
    QHash<QString, QString> names;
    // Keys are folded so that a rule naming a recID in different case still finds its name.
    for (const auto &campaign : ::CampaignList::read(connection))
        names.insert(AsciiCase::fold(campaign->RecID), campaign->CampaignName);
    for (const QString &recID : configured) {
        const auto name = names.constFind(AsciiCase::fold(recID));
        // A rule whose campaign is not in CampaignList::read is dropped, and so is one already in
        // the list.
        if (name == names.cend() || listed(list, recID))
            continue;
        list.append({recID, *name, true});
    }
}

void addAllCampaigns(const std::shared_ptr<db::Connection> &connection, CampaignList &list)
{
    for (const auto &campaign : ::CampaignList::read(connection))
        if (!listed(list, campaign->RecID))
            list.append({campaign->RecID, campaign->CampaignName, false});
}

std::shared_ptr<qdclients> saveContact(const std::shared_ptr<db::Connection> &connection,
                                       const std::shared_ptr<idgen> &generator, const Entry &entry,
                                       const CampaignList &list)
{
    db::Transaction transaction(*connection);
    std::shared_ptr<qdclients> contact = loadContact(connection, generator, entry.email);
    // A blank Account means loadContact made a new contact; only then are Email and
    // RecordAddedDate set, so an existing contact keeps its stored address and added date.
    if (contact->Account.trimmed().isEmpty()) {
        contact->Email = entry.email;
        contact->RecordAddedDate = today();
    }
    contact->ContactDate = QDateTime(entry.contactDate, QTime(0, 0));
    contact->Notes = entry.note;
    setFields(*contact, entry.fields);
    saveOrThrow(*contact);

    const ContactQueries queries(connection);
    for (const Campaign &campaign : list) {
        // Account is read after saveOrThrow, and membership is checked once for each campaign in
        // the list.
        const bool member = queries.membership(contact->Account, campaign.recID).has_value();
        // Checked but not a member gets a new row effective today, unchecked but a member has its
        // row deleted, and any other row is left unchanged.
        if (campaign.checked && !member) {
            qdclientsmrktcmp membership;
            membership.setConnection(connection);
            membership.IDGenerator = generator;
            membership.Account = contact->Account;
            membership.CampaignRecID = campaign.recID;
            membership.EffectiveDate = today();
            saveOrThrow(membership);
        } else if (!campaign.checked && member) {
            connection->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ?;"),
                                {contact->Account, campaign.recID});
        }
    }
    // Commit happens only after every campaign has been handled.
    transaction.commit();
    return contact;
}

} // namespace ContactCapture
