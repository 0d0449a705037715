/*
 * Describes the contact table to RecordBase. A function-local static built on the first call names
 * the table, the key column Account, and one column per member, each binding a member pointer to
 * its name. Email, city, state and zip carry a second spelling through savedAs, and Email also
 * carries one through declaredAs.
 */
#include "hbQDSupport/records/qdclients.h"

// RecordBase's XML members read this layout: each column becomes one element named in capitals, so
// city and City both give CITY.
const RecordLayout &qdclients::layout() const
{
    using R = qdclients;
    // Built once, on the first call, and then shared by every qdclients object; C++ runs a
    // function-local static's initialisation only once, even when threads race.
    static const RecordLayout table(QStringLiteral("qdclients"), QStringLiteral("Account"), {
        column<&R::Account>(QStringLiteral("Account")),
        column<&R::Address>(QStringLiteral("Address")),
        column<&R::AgentID>(QStringLiteral("AgentID")),
        column<&R::CalledDate>(QStringLiteral("CalledDate")),
        column<&R::CellPhone>(QStringLiteral("CellPhone")),
        column<&R::city>(QStringLiteral("city")).savedAs(QStringLiteral("City")),
        column<&R::Company>(QStringLiteral("Company")),
        column<&R::ContactDate>(QStringLiteral("ContactDate")),
        column<&R::Country>(QStringLiteral("Country")),
        column<&R::Email>(QStringLiteral("Email")).savedAs(QStringLiteral("EMail")).declaredAs(QStringLiteral("EMail")),
        column<&R::EMailList>(QStringLiteral("EMailList")),
        column<&R::FaxPhone>(QStringLiteral("FaxPhone")),
        column<&R::First>(QStringLiteral("First")),
        column<&R::HomePhone>(QStringLiteral("HomePhone")),
        column<&R::HotSheetList>(QStringLiteral("HotSheetList")),
        column<&R::Last>(QStringLiteral("Last")),
        column<&R::LastMinuteList>(QStringLiteral("LastMinuteList")),
        column<&R::LoginID>(QStringLiteral("LoginID")),
        column<&R::LoginPassword>(QStringLiteral("LoginPassword")),
        column<&R::MailingList>(QStringLiteral("MailingList")),
        column<&R::Middle>(QStringLiteral("Middle")),
        column<&R::ModifiedRemote>(QStringLiteral("ModifiedRemote")),
        column<&R::Notes>(QStringLiteral("Notes")),
        column<&R::PO>(QStringLiteral("PO")),
        column<&R::RecordAddedBy>(QStringLiteral("RecordAddedBy")),
        column<&R::RecordAddedDate>(QStringLiteral("RecordAddedDate")),
        column<&R::RecordEditedBy>(QStringLiteral("RecordEditedBy")),
        column<&R::RecordEditedDate>(QStringLiteral("RecordEditedDate")),
        column<&R::SiteID>(QStringLiteral("SiteID")),
        column<&R::state>(QStringLiteral("state")).savedAs(QStringLiteral("State")),
        column<&R::Title>(QStringLiteral("Title")),
        column<&R::WorkPhone>(QStringLiteral("WorkPhone")),
        column<&R::zip>(QStringLiteral("zip")).savedAs(QStringLiteral("Zip")),
    });
    // Callers receive the shared object by reference, not a copy.
    return table;
}
