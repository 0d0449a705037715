#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace db {
class Connection;
}
class idgen;
class qdclients;

// What the single-send program keeps of a recipient, without its window:
// the contact of an address with its fifteen shown fields, the check list
// of campaigns it is to belong to, and the save of both. An address is
// trimmed once by the caller and matched without regard to case; every
// value is bound. Reads and writes throw HbqdError when the database
// refuses them.
namespace ContactCapture {

// The fifteen contact fields the window shows, in the order of its boxes:
// Company, Title, First, Last, Middle, Address, PO, city, state, Country,
// zip, HomePhone, CellPhone, WorkPhone, FaxPhone.
constexpr int FieldCount = 15;
using Fields = std::array<QString, FieldCount>;
Fields fieldsOf(const qdclients &contact);
void setFields(qdclients &contact, const Fields &fields);

// The contact with this address, loaded; a new empty one (no Account)
// bound to the connection and generator when no contact has it.
std::shared_ptr<qdclients> loadContact(const std::shared_ptr<db::Connection> &connection,
                                       const std::shared_ptr<idgen> &generator, const QString &email);

// One row of the campaign check list.
struct Campaign {
    QString recID;
    QString name;
    bool checked = false;
};
using CampaignList = QList<Campaign>;

// The campaigns the contact belongs to, by name, checked; none for a blank account.
CampaignList contactCampaigns(const std::shared_ptr<db::Connection> &connection, const QString &account);
// Adds, checked, each campaign the single-send rules tie to the message
// file (a "*.*" rule to every file) that the list does not hold yet; rules
// naming a campaign that no longer exists add nothing. Nothing for a blank file.
void addConfiguredCampaigns(const std::shared_ptr<db::Connection> &connection, const QString &messageFile,
                            CampaignList &list);
// Adds, unchecked and by name, every campaign the list does not hold yet.
void addAllCampaigns(const std::shared_ptr<db::Connection> &connection, CampaignList &list);

struct Entry {
    QString email;     // trimmed
    QDate contactDate; // the next contact
    QString note;      // trimmed; replaces the stored notes, also when blank
    Fields fields;     // as typed; blank fields blank the stored ones
};
// Saves the recipient in one transaction: the contact of the address
// (a new one is added today), and its memberships made to match the list: a
// checked campaign it is not in joins effective today, a checked one it is
// in keeps its row and date, an unchecked one it is in is left. Returns the
// saved contact; throws HbqdError, with nothing written, when a write fails.
std::shared_ptr<qdclients> saveContact(const std::shared_ptr<db::Connection> &connection,
                                       const std::shared_ptr<idgen> &generator, const Entry &entry,
                                       const CampaignList &list);

} // namespace ContactCapture
