#include "app/sources/MailFolderRecords.h"
#include "app/sources/mailstore/MailStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestMailStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using MailStore::ContactItem;

TEST(MailFolderRecords, SendersAreSortedOnceEachKeepingTheFirstCollectedCase)
{
    QTemporaryDir dir;
    TestMailStore::Writer writer(dir.path(), TestMailStore::Layout::Mbox);
    for (const char *from : {"b@x.com", "Ann <A@x.com>", "a@x.com", "Undisclosed recipients:;", "", "B@X.COM"}) {
        TestMailStore::Message m;
        m.from = QLatin1String(from);
        writer.add("Inbox", m);
    }
    writer.folder("Empty");
    const std::unique_ptr<MailStore::Store> store = MailStore::Store::open(dir.path());
    ASSERT_TRUE(store);
    MailStore::MailFolder *inbox = nullptr, *empty = nullptr;
    for (const auto &f : store->Folders())
        (f->Name() == "Inbox" ? inbox : empty) = f.get();
    int calls = 0;
    const auto progress = [&](int, int total) {
        EXPECT_EQ(total, 6);
        ++calls;
    };
    EXPECT_EQ(MailFolderRecords::senderAddresses(*inbox, progress), (QStringList{"A@x.com", "b@x.com"}));
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(MailFolderRecords::senderAddresses(*empty).isEmpty());
}

TEST(MailFolderRecords, ContactValuesFollowTheMailingAddress)
{
    ContactItem c;
    c.Email1Address = "e";
    c.LastName = "l";
    c.FirstName = "f";
    c.MiddleName = "m";
    c.CompanyName = "co";
    c.MailingAddressStreet = "st";
    c.MailingAddressPostOfficeBox = "po";
    c.MailingAddressCity = "ci";
    c.MailingAddressState = "sa";
    c.MailingAddressCountry = "cn";
    c.MailingAddressPostalCode = "zp";
    c.PrimaryTelephoneNumber = "p";
    c.MobileTelephoneNumber = "mob";
    c.Title = "t";
    c.Business2TelephoneNumber = "b2";
    c.Home2TelephoneNumber = "h2";
    c.OtherTelephoneNumber = "o2";
    c.BusinessFaxNumber = "bf";
    c.HomeFaxNumber = "hf";
    c.OtherFaxNumber = "of";
    const struct {
        int selected;
        const char *alternate, *fax;
    } cases[] = {{ContactItem::Home, "h2", "hf"},
                 {ContactItem::OtherAddress, "o2", "of"},
                 {ContactItem::Business, "b2", "bf"},
                 {ContactItem::NoAddress, "b2", "bf"}};
    for (const auto &k : cases) {
        c.SelectedMailingAddress = k.selected;
        EXPECT_EQ(MailFolderRecords::contactValues(c),
                  (QStringList{"e", "l", "f", "m", "co", "st", "po", "ci", "sa", "cn", "zp", "p", k.alternate, "mob",
                               k.fax, "t"}))
            << k.selected;
    }
}
