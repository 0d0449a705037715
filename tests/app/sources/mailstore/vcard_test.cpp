/*
 * Feeds vCard text to VCardReader::read and checks the ContactItem fields it fills. The cards are
 * of versions 2.1, 3.0 and 4.0 and mix CRLF and bare LF line ends, folded lines, quoted-printable
 * values and escapes. The tests pin which address, e-mail and number wins when a card holds
 * several.
 */
#include "app/sources/mailstore/VCardReader.h"

#include <gtest/gtest.h>

using MailStore::ContactItem;

TEST(VCardReader, ReadsEveryCardOfAFileInAnyVersion)
{
    // Four cards in one buffer; the last is empty yet still counted. The photo value is followed
    // by a folded line whose text is END:VCARD. Being a continuation, that line joins the photo
    // value instead of closing the card early.
    const QByteArray text =
        // 2.1: bare types, quoted-printable with a soft line break, a picture to pass over.
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:O'Brien;Ren=C3=A9e;Q\r\nFN:x\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:O'Brien;Ren=C3=A9e;=\r\nQ;;\r\n"
        "ORG:Widget;Sales\r\nTITLE:Buyer\r\nEMAIL;INTERNET:renee@x.com\r\n"
        "ADR;HOME:;;12 Elm St;Springfield;IL;62701;USA\r\n"
        "TEL;HOME;VOICE:111\r\nTEL;HOME:112\r\nTEL;CELL:113\r\nTEL;HOME;FAX:114\r\nTEL;WORK;FAX:115\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\r\n END:VCARD\r\nEND:VCARD\r\n"
        // 3.0: TYPE lists, a folded line, escapes, the preferred address and e-mail.
        "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nEMAIL;TYPE=INTERNET:old@x.com\nEMAIL;TYPE=INTERNET,PREF:ann@x.c\n om\n"
        "ADR;TYPE=home:;;1 Home Rd;Home;;;\nADR;TYPE=work,pref:PO 9;;5 Main St\\, Suite 2;Dover;DE;19901;USA\n"
        "TEL;TYPE=work,voice:211\nTEL;TYPE=work:212\nTEL;TYPE=pref,home:213\nTEL;TYPE=fax:214\nEND:VCARD\n"
        // 4.0: PREF as a parameter, an address of no kind.
        "BEGIN:VCARD\nVERSION:4.0\nFN:Bo\nEMAIL:bo@x.com\nEMAIL;PREF=1:Bo@X.com\nADR:;;;Town;;;\n"
        "TEL;TYPE=other:311\nTEL;TYPE=fax:312\nEND:VCARD\n"
        "BEGIN:VCARD\nEND:VCARD\n";
    const QList<ContactItem> cards = VCardReader::read(text);
    ASSERT_EQ(cards.size(), 4);

    const ContactItem &renee = cards.at(0);
    // Of the two N lines, the later quoted-printable one is expected to win. Its soft line break
    // joins Q back onto the value as the middle name.
    EXPECT_EQ(renee.LastName, "O'Brien");
    EXPECT_EQ(renee.FirstName, QString::fromUtf8("Ren\xc3\xa9" "e"));
    EXPECT_EQ(renee.MiddleName, "Q");
    EXPECT_EQ(renee.CompanyName, "Widget");
    EXPECT_EQ(renee.Title, "Buyer");
    EXPECT_EQ(renee.Email1Address, "renee@x.com");
    EXPECT_EQ(renee.MailingAddressStreet, "12 Elm St");
    EXPECT_EQ(renee.MailingAddressCity, "Springfield");
    EXPECT_EQ(renee.MailingAddressState, "IL");
    EXPECT_EQ(renee.MailingAddressPostalCode, "62701");
    EXPECT_EQ(renee.MailingAddressCountry, "USA");
    EXPECT_EQ(renee.SelectedMailingAddress, ContactItem::Home);
    // With no preferred number, the first one is also primary. The second home number fills the
    // second home slot, and FAX with HOME or WORK picks the matching fax slot.
    EXPECT_EQ(renee.PrimaryTelephoneNumber, "111");
    EXPECT_EQ(renee.Home2TelephoneNumber, "112");
    EXPECT_EQ(renee.MobileTelephoneNumber, "113");
    EXPECT_EQ(renee.HomeFaxNumber, "114");
    EXPECT_EQ(renee.BusinessFaxNumber, "115");

    const ContactItem &ann = cards.at(1);
    // The PREF-typed e-mail wins. Its folded value rejoins once the newline and the single leading
    // space are dropped.
    EXPECT_EQ(ann.Email1Address, "ann@x.com");
    // The work,pref address wins over the home one. Its first component is the PO box, and the
    // backslash-escaped comma comes back as a plain comma.
    EXPECT_EQ(ann.MailingAddressPostOfficeBox, "PO 9");
    EXPECT_EQ(ann.MailingAddressStreet, "5 Main St, Suite 2");
    EXPECT_EQ(ann.SelectedMailingAddress, ContactItem::Business);
    // The pref,home number is primary ahead of the work numbers. A fax with neither HOME nor WORK
    // goes to the other-fax slot.
    EXPECT_EQ(ann.PrimaryTelephoneNumber, "213");
    EXPECT_EQ(ann.Business2TelephoneNumber, "212");
    EXPECT_EQ(ann.OtherFaxNumber, "214");

    const ContactItem &bo = cards.at(2);
    EXPECT_EQ(bo.Email1Address, "Bo@X.com");
    EXPECT_EQ(bo.MailingAddressCity, "Town");
    // An ADR with no type selects the other address.
    EXPECT_EQ(bo.SelectedMailingAddress, ContactItem::OtherAddress);
    EXPECT_EQ(bo.PrimaryTelephoneNumber, "311");
    EXPECT_EQ(bo.OtherTelephoneNumber, "311");
    EXPECT_EQ(bo.OtherFaxNumber, "312");
}

TEST(VCardReader, QuotedPrintableNamedAloneOrAcrossAFoldIsDecoded)
{
    struct Case {
        const char *why;
        QByteArray card;
        const char *email;
    };
    // The fold inside the parameter name shows that lines are unfolded before parameters are read.
    // Without the encoding, a trailing = is literal and the NOTE line stays its own property. An =
    // before non-hex characters is kept verbatim.
    const Case cases[] = {
        {"the encoding named alone, as version 2.1 names types",
         "EMAIL;INTERNET;QUOTED-PRINTABLE:ab=\r\ncd@x.com\r\n", "abcd@x.com"},
        {"named alone in lower case", "EMAIL;quoted-printable:a=3Db@x.com\r\n", "a=b@x.com"},
        {"named by ENCODING=", "EMAIL;ENCODING=QUOTED-PRINTABLE:ab=\r\ncd=\r\n@x.com\r\n", "abcd@x.com"},
        {"the name split by a folded line", "EMAIL;ENCODING=QUOTED-PRI\r\n NTABLE:ab=\r\ncd@x.com\r\n", "abcd@x.com"},
        {"no encoding: a final \"=\" is the value's own", "EMAIL:ab=\r\nNOTE:x\r\n", "ab="},
        {"a malformed escape stays as written", "EMAIL;QUOTED-PRINTABLE:a=+1=G0b@x.com\r\n", "a=+1=G0b@x.com"},
    };
    for (const Case &c : cases) {
        const QList<ContactItem> cards = VCardReader::read("BEGIN:VCARD\r\nVERSION:2.1\r\n" + c.card + "END:VCARD\r\n");
        ASSERT_EQ(cards.size(), 1) << c.why;
        EXPECT_EQ(cards.first().Email1Address, QString::fromLatin1(c.email)) << c.why;
    }

    // A value of many soft line breaks is one value, whole.
    QByteArray longValue = "BEGIN:VCARD\r\nN;CHARSET=UTF-8;QUOTED-PRINTABLE:";
    // Five thousand soft breaks must join into one N value of 5000 characters before the semicolon
    // splits off the first name.
    for (int i = 0; i < 5000; ++i)
        longValue += "=C3=A9=\r\n";
    longValue += ";Ann\r\nEND:VCARD\r\n";
    const QList<ContactItem> cards = VCardReader::read(longValue);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first().LastName, QString(QChar(0xE9)).repeated(5000));
    EXPECT_EQ(cards.first().FirstName, "Ann");
}

TEST(VCardReader, WithoutAPreferenceTheBusinessAddressAndItsPhonesAreTaken)
{
    const QList<ContactItem> cards = VCardReader::read(
        // Home before business, neither preferred: the business address.
        "BEGIN:VCARD\nVERSION:3.0\nADR;TYPE=home:;;1 Home Rd;Hometown;;;\nADR;TYPE=work:;;5 Main St;Dover;DE;;\n"
        "TEL;TYPE=home:11\nTEL;TYPE=home:12\nTEL;TYPE=work:21\nTEL;TYPE=work:22\n"
        "TEL;TYPE=home,fax:13\nTEL;TYPE=work,fax:23\nEND:VCARD\n"
        // The preference still wins over the business address.
        "BEGIN:VCARD\nVERSION:2.1\nADR;WORK:;;5 Main St;Dover;;;\nADR;HOME;PREF:;;1 Home Rd;Hometown;;;\nEND:VCARD\n"
        // No business address: the first, as before.
        "BEGIN:VCARD\nVERSION:3.0\nADR:;;9 Any Way;Anywhere;;;\nADR;TYPE=home:;;1 Home Rd;Hometown;;;\nEND:VCARD\n");
    ASSERT_EQ(cards.size(), 3);
    const ContactItem &both = cards.at(0);
    // Home comes first but is not preferred, so business is taken, along with the second work
    // number and the work fax.
    EXPECT_EQ(both.SelectedMailingAddress, ContactItem::Business);
    EXPECT_EQ(both.MailingAddressStreet, "5 Main St");
    EXPECT_EQ(both.MailingAddressCity, "Dover");
    EXPECT_EQ(both.Business2TelephoneNumber, "22");
    EXPECT_EQ(both.BusinessFaxNumber, "23");
    EXPECT_EQ(cards.at(1).SelectedMailingAddress, ContactItem::Home);
    EXPECT_EQ(cards.at(1).MailingAddressStreet, "1 Home Rd");
    // With no business address, the first, untyped ADR is taken rather than the later home one.
    EXPECT_EQ(cards.at(2).SelectedMailingAddress, ContactItem::OtherAddress);
    EXPECT_EQ(cards.at(2).MailingAddressStreet, "9 Any Way");
}
