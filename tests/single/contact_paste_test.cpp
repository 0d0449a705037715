#include "single/ContactPasteXML.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using ContactPasteXML::read;

namespace {

QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<missing>");
}

} // namespace

TEST(ContactPasteXML, FieldsAreTheRootsFirstChildOfEachUpperCaseName)
{
    struct Case {
        const char *name;
        QString xml;
        QString email, company, last;
    };
    const Case cases[] = {
        {"address and company", "<c><EMAIL>a@b.com</EMAIL><COMPANY>X</COMPANY></c>", "a@b.com", "X", "<missing>"},
        {"any root name, any order", "<Contact><LAST>Lee</LAST><EMAIL>l@x.com</EMAIL></Contact>", "l@x.com",
         "<missing>", "Lee"},
        {"lower-case names are not fields", "<c><email>a@b.com</email><Company>X</Company></c>", "<missing>",
         "<missing>", "<missing>"},
        {"deeper elements are not fields", "<c><x><EMAIL>a@b.com</EMAIL></x></c>", "<missing>", "<missing>",
         "<missing>"},
        {"the first of two", "<c><EMAIL>one@x.com</EMAIL><EMAIL>two@x.com</EMAIL></c>", "one@x.com", "<missing>",
         "<missing>"},
        {"an empty element empties", "<c><COMPANY/></c>", "<missing>", "", "<missing>"},
        {"all the text inside, blanks kept", "<c><COMPANY> A <b>&amp;</b> B </COMPANY></c>", "<missing>",
         " A & B ", "<missing>"},
        {"not well-formed", "<c><EMAIL>a@b.com</c>", "<missing>", "<missing>", "<missing>"},
        {"not XML", "just text", "<missing>", "<missing>", "<missing>"},
    };
    for (const Case &c : cases) {
        const ContactPasteXML::Fields f = read(c.xml);
        EXPECT_EQ(shown(f.email), c.email) << c.name;
        EXPECT_EQ(shown(f.contact[0]), c.company) << c.name;
        EXPECT_EQ(shown(f.contact[3]), c.last) << c.name;
    }
}

TEST(ContactPasteXML, TheFifteenElementsGoToTheBoxesInOrder)
{
    QString xml = QStringLiteral("<c>");
    for (int i = ContactPasteXML::ContactFieldCount - 1; i >= 0; --i)
        xml += QStringLiteral("<%1>v%2</%1>").arg(QLatin1String(ContactPasteXML::ContactElements[i])).arg(i);
    xml += QStringLiteral("</c>");
    const ContactPasteXML::Fields f = read(xml);
    for (int i = 0; i < ContactPasteXML::ContactFieldCount; ++i)
        EXPECT_EQ(shown(f.contact[i]), QStringLiteral("v%1").arg(i)) << ContactPasteXML::ContactElements[i];
    EXPECT_EQ(QString::fromLatin1(ContactPasteXML::ContactElements[12]), QStringLiteral("MOBILE"));
}

TEST(ContactPasteXML, NoExternalEntityIsReadAndAnOversizedTextIsNotParsed)
{
    QTemporaryDir folder;
    const QString secret = writeTestFile(QDir(folder.path()), QStringLiteral("secret.txt"), "top secret");
    const QString xml = QStringLiteral("<!DOCTYPE c [<!ENTITY s SYSTEM \"file://%1\">]><c><COMPANY>&s;</COMPANY></c>")
                            .arg(secret);
    ContactPasteXML::Refusal refusal;
    const ContactPasteXML::Fields f = read(xml, &refusal);
    EXPECT_FALSE(shown(f.contact[0]).contains(QStringLiteral("secret")));
    EXPECT_EQ(refusal, ContactPasteXML::Refusal::None);

    const QString big = QStringLiteral("<c><EMAIL>a@b.com</EMAIL><NOTE>") + QString(ContactPasteXML::MaxBytes, u'x')
                        + QStringLiteral("</NOTE></c>");
    const ContactPasteXML::Fields none = read(big, &refusal);
    EXPECT_EQ(refusal, ContactPasteXML::Refusal::TooLarge);
    EXPECT_FALSE(none.email.has_value());
}
