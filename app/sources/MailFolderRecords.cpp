#include "app/sources/MailFolderRecords.h"

#include "app/sources/mailstore/MailFolder.h"

#include <algorithm>

namespace MailFolderRecords {

QStringList senderAddresses(MailStore::MailFolder &folder, const std::function<void(int, int)> &progress)
{
    QStringList addresses;
    const int count = folder.count();
    addresses.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count);
        const std::optional<MailStore::MailHeaders> item = folder.headers(i);
        if (item && !item->senderAddress.isEmpty())
            addresses.append(item->senderAddress);
    }
    // Stable: of addresses equal but for case, the first collected stays first.
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const auto end = std::unique(addresses.begin(), addresses.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    });
    addresses.erase(end, addresses.end());
    return addresses;
}

QStringList contactValues(const MailStore::ContactItem &c)
{
    using MailStore::ContactItem;
    const bool home = c.SelectedMailingAddress == ContactItem::Home;
    const bool other = c.SelectedMailingAddress == ContactItem::OtherAddress;
    return {c.Email1Address,
            c.LastName,
            c.FirstName,
            c.MiddleName,
            c.CompanyName,
            c.MailingAddressStreet,
            c.MailingAddressPostOfficeBox,
            c.MailingAddressCity,
            c.MailingAddressState,
            c.MailingAddressCountry,
            c.MailingAddressPostalCode,
            c.PrimaryTelephoneNumber,
            home ? c.Home2TelephoneNumber : other ? c.OtherTelephoneNumber : c.Business2TelephoneNumber,
            c.MobileTelephoneNumber,
            home ? c.HomeFaxNumber : other ? c.OtherFaxNumber : c.BusinessFaxNumber,
            c.Title};
}

} // namespace MailFolderRecords
