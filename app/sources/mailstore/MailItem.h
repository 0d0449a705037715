#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// What the mail store gives of its folders and items: the values the import,
// the archive, the message history and the archive maintenance read, named as
// the windows name them.
namespace MailStore {

// A folder's DefaultItemType: what kind of items it holds.
enum class FolderKind {
    Mail = 0,
    Other = 1, // calendars and anything else that is neither mail nor contacts
    Contact = 2,
};

// The default folders a window leaves out or treats apart, by the numbers the
// windows know them by.
enum class DefaultFolder {
    DeletedItems = 3,
    Outbox = 4,
    SentItems = 5,
    Drafts = 16,
};

// One address of a header: its display name (decoded) and its address.
struct MailAddress {
    QString name;
    QString address;
    // The address as a list shows a recipient: the name, else the address.
    QString text() const { return name.trimmed().isEmpty() ? address : name; }
};

// The headers of one mail item: all a listing reads. The body stays on disk
// until a window shows it.
struct MailHeaders {
    QString EntryID;
    // The sender's display name, or its address when the From header has none.
    QString SenderName;
    // The From header's address, trimmed; empty when the header holds none.
    QString senderAddress;
    // To, then Cc, then Bcc, in header order.
    QList<MailAddress> recipients;
    QString Subject;
    // Both in local time; an invalid value when the message gives none.
    QDateTime SentOn;
    QDateTime ReceivedTime;

    // The first recipient as the lists show it; empty when there is none.
    QString firstRecipientText() const { return recipients.isEmpty() ? QString() : recipients.first().text(); }
    QString firstRecipientAddress() const
    {
        return recipients.isEmpty() ? QString() : recipients.first().address.trimmed();
    }
};

// The bodies of one mail item, read when a window shows it.
struct MailBodies {
    QString HTMLBody;
    QString Body;
};

// One contact of a contact folder, with the fields the folder import reads.
struct ContactItem {
    // Which address is the mailing address: 1 home, 2 business, 3 other, 0 none.
    enum MailingAddress { NoAddress = 0, Home = 1, Business = 2, OtherAddress = 3 };

    QString Email1Address;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString CompanyName;
    QString Title;
    QString MailingAddressStreet;
    QString MailingAddressPostOfficeBox;
    QString MailingAddressCity;
    QString MailingAddressState;
    QString MailingAddressCountry;
    QString MailingAddressPostalCode;
    int SelectedMailingAddress = NoAddress;
    QString PrimaryTelephoneNumber;
    QString MobileTelephoneNumber;
    QString Business2TelephoneNumber;
    QString Home2TelephoneNumber;
    QString OtherTelephoneNumber;
    QString BusinessFaxNumber;
    QString HomeFaxNumber;
    QString OtherFaxNumber;
};

} // namespace MailStore
