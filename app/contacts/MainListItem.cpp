/*
 * Rebuilds one row of the main window's member list from a saved contact. RefreshMainListItem
 * picks, from the tree's selected key, which key and effective date the row carries and whether a
 * row is written at all; FillMainListItem turns the contact into the row's UTF-8 texts and either
 * appends the row or replaces it in place. The existing row is found by its key, so a contact not
 * yet listed gets a new row at the end.
 */
#include "app/contacts/MainListItem.h"

#include "hbQDSupport/records/ContactQueries.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/frmQDMain.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/qdclients.h"

void FillMainListItem(frmQDMain &window, int index, const QString &key, const qdclients &contact,
                      const QDateTime &effectiveDate)
{
    // The texts live here while the row copies them into the list.
    const QByteArray texts[] = {
        key.toUtf8(),          contact.Email.toUtf8(),
        DateValues::toStoredText(contact.ContactDate).toUtf8(),
        contact.Company.toUtf8(), contact.First.toUtf8(), contact.Last.toUtf8(), contact.Middle.toUtf8(),
        contact.Address.toUtf8(), contact.city.toUtf8(), contact.state.toUtf8(), contact.Country.toUtf8(),
        contact.zip.toUtf8(),  DateValues::toStoredText(effectiveDate).toUtf8(),
        contact.HomePhone.toUtf8(), contact.WorkPhone.toUtf8(), contact.CellPhone.toUtf8(),
        contact.FaxPhone.toUtf8(), contact.Account.toUtf8(),
    };
    // The texts must stay in the order of Source's fields: key, email, contact date, company,
    // names, address parts, effective date, phones, account.
    MemberListRow::Source s{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7],
                            texts[8], texts[9], texts[10], texts[11], texts[12], texts[13], texts[14], texts[15],
                            texts[16], texts[17]};
    s.clientShowsEmail = false;
    MemberListModel *rows = window.memberList();
    // A negative index, as for a key not yet in the list, appends the row.
    if (index < 0)
        rows->appendRow(s);
    else
        rows->replaceRow(index, s);
}

void RefreshMainListItem(frmQDMain &window, const qdclients &contact,
                         const std::shared_ptr<db::Connection> &connection)
{
    const QString listKey = window.selectedKey();
    // An empty key or the root shows no list, so there is no row to write.
    if (listKey.isEmpty() || listKey.compare(RootNodeKey, Qt::CaseInsensitive) == 0)
        return;
    try {
        // On the master list the row's key is the contact's Account and its effective date the
        // date the record was added.
        if (listKey.compare(MasterListKey, Qt::CaseInsensitive) == 0) {
            FillMainListItem(window, window.memberList()->findKey(contact.Account), contact.Account, contact,
                             contact.RecordAddedDate);
            return;
        }
        // On a campaign list the row is keyed by the membership's RecID and shows the membership's
        // effective date.
        const auto membership = ContactQueries(connection).membership(contact.Account, listKey);
        if (!membership)
            return; // no member of the list on show: its rows stay as they are
        FillMainListItem(window, window.memberList()->findKey(membership->recID), membership->recID, contact,
                         membership->effectiveDate);
    } catch (const HbqdError &) {
        // The list keeps what it had; the save itself has succeeded.
    }
}
