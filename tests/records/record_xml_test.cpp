#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdcustomfielddef.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QDomDocument>
#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList childTags(const QDomElement &root)
{
    QStringList tags;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

TEST(RecordXml, NewCampaignIsTheRootWithOneElementPerColumnInOrder)
{
    qdmrktcmp m;
    EXPECT_EQ(m.XML().trimmed(),
              "<QDMRKTCMP><CAMPAIGNDESCRIPTION/><CAMPAIGNEFFECTIVEDATE>1899-12-30 00:00:00</CAMPAIGNEFFECTIVEDATE>"
              "<CAMPAIGNNAME/><CAMPAIGNTYPE>0</CAMPAIGNTYPE><DISABLED>0</DISABLED><INTERVAL>0</INTERVAL>"
              "<RECID/><REMINDER>0</REMINDER></QDMRKTCMP>");
    EXPECT_FALSE(m.Error);
}

TEST(RecordXml, ADateTimeHoldingNoDateIsWrittenAsTheZeroDate)
{
    qdmrktcmp m;
    m.CampaignEffectiveDate = QDateTime();
    EXPECT_EQ(m.GetDOMElement().firstChildElement("CAMPAIGNEFFECTIVEDATE").text(), "1899-12-30 00:00:00");
}

TEST(RecordXml, NewContactHasItsThirtyThreeColumnsInOrder)
{
    qdclients c;
    const QDomElement root = c.GetDOMElement();
    EXPECT_EQ(root.tagName(), "QDCLIENTS");
    EXPECT_EQ(childTags(root),
              QStringList({"ACCOUNT", "ADDRESS", "AGENTID", "CALLEDDATE", "CELLPHONE", "CITY", "COMPANY",
                           "CONTACTDATE", "COUNTRY", "EMAIL", "EMAILLIST", "FAXPHONE", "FIRST", "HOMEPHONE",
                           "HOTSHEETLIST", "LAST", "LASTMINUTELIST", "LOGINID", "LOGINPASSWORD", "MAILINGLIST",
                           "MIDDLE", "MODIFIEDREMOTE", "NOTES", "PO", "RECORDADDEDBY", "RECORDADDEDDATE",
                           "RECORDEDITEDBY", "RECORDEDITEDDATE", "SITEID", "STATE", "TITLE", "WORKPHONE", "ZIP"}));
    EXPECT_EQ(root.firstChildElement("RECORDADDEDDATE").text(), "1899-12-30 00:00:00");
    EXPECT_EQ(root.firstChildElement("MAILINGLIST").text(), "0");
    c.MailingList = -1;
    EXPECT_EQ(c.GetDOMElement().firstChildElement("MAILINGLIST").text(), "-1");
}

TEST(RecordXml, NumbersReadAsTheirLeadingValueRoundedHalfToEven)
{
    const struct {
        const char *text;
        qint32 expected;
    } cases[] = {{"12.5", 12}, {"13.5", 14}, {"-2.5", -2}, {"", 0}, {"abc", 0}, {" 7 days", 7}, {"1e3", 1000}};
    for (const auto &c : cases) {
        qdmrktcmp m;
        m.Interval = 99;
        m.setXML(QStringLiteral("<QDMRKTCMP><INTERVAL>%1</INTERVAL></QDMRKTCMP>").arg(c.text));
        EXPECT_FALSE(m.Error) << c.text;
        EXPECT_EQ(m.Interval, c.expected) << c.text;
    }
}

TEST(RecordXml, ReadingMatchesTagsInAnyCaseSkipsUnknownAndKeepsAbsent)
{
    qdcustomfielddef d;
    d.FieldListType = 2;
    d.RecID = "KEY";
    d.setXML("<qdCustomFieldDef><caption>Birthday</caption><Unknown>x</Unknown><fieldtype>3</fieldtype>"
             "<SeQ>4</SeQ></qdCustomFieldDef>");
    EXPECT_FALSE(d.Error);
    EXPECT_EQ(d.Caption, "Birthday");
    EXPECT_EQ(d.FieldType, 3);
    EXPECT_EQ(d.Seq, 4);
    EXPECT_EQ(d.FieldListType, 2);
    EXPECT_EQ(d.RecID, "KEY");
}

TEST(RecordXml, ADocumentThatFailsSetsErrorAndChangesNothing)
{
    struct Case
    {
        const char *name;
        QString xml;
    };
    const QList<Case> cases = {
        {"not XML at all", "not xml at all"},
        {"truncated", "<QDCLIENTS><ADDRESS>Main St</ADDRESS><FIRST>Ann</FIRST><LAST>Le"},
        {"another table's root", "<QDMRKTCMP><ADDRESS>Main St</ADDRESS><FIRST>Ann</FIRST></QDMRKTCMP>"},
        {"a flag beyond 16 bits after good children",
         "<QDCLIENTS><ADDRESS>Main St</ADDRESS><EMAILLIST>40000</EMAILLIST><FIRST>Ann</FIRST></QDCLIENTS>"},
        {"a child that is not an element", "<QDCLIENTS><LAST>Lee</LAST><!-- note --><FIRST>Bo</FIRST></QDCLIENTS>"},
    };
    for (const Case &c : cases) {
        qdclients record;
        record.Address = "Old Road";
        record.Last = "Old";
        record.First = "Kept";
        record.setXML(c.xml);
        EXPECT_TRUE(record.Error) << c.name;
        EXPECT_EQ(record.ErrorMessage, "Error Setting Class From Document Element") << c.name;
        EXPECT_EQ(record.Address, "Old Road") << c.name;
        EXPECT_EQ(record.Last, "Old") << c.name;
        EXPECT_EQ(record.First, "Kept") << c.name;
    }

    qdclients c;
    c.setXML("not xml");
    c.setXML("<qdclients><FIRST>Cy</FIRST></qdclients>");
    EXPECT_FALSE(c.Error) << "the root matches in any letter case";
    EXPECT_EQ(c.First, "Cy");
    EXPECT_EQ(c.ErrorMessage, "Error Setting Class From Document Element") << "kept until the next failure";
}

TEST(RecordXml, LoadingFromAnElementKeepsWhatWasAppliedBeforeAFailure)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<ANY><LAST>Lee</LAST><!-- note --><FIRST>Bo</FIRST></ANY>")));
    qdclients c;
    c.LoadFromDOMElement(doc.documentElement());
    EXPECT_TRUE(c.Error);
    EXPECT_EQ(c.Last, "Lee");
    EXPECT_EQ(c.First, "");
}

TEST(RecordXml, RealsUseAFullStopWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    qdclientscustom v;
    v.NumericValue = 1234.5678f;
    const QString xml = v.XML();
    qdclientscustom back;
    back.setXML(xml);
    QLocale::setDefault(before);
    // The digits that read back as the same single (seven would give 1234.568).
    EXPECT_TRUE(xml.contains("<NUMERICVALUE>1234.5677</NUMERICVALUE>")) << xml.toStdString();
    EXPECT_EQ(back.NumericValue, v.NumericValue);
}

} // namespace
