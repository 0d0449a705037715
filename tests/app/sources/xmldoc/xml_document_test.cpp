#include "app/sources/xmldoc/XmlDocument.h"
#include "app/sources/xmldoc/XmlElementTree.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray ThreeContacts = R"(<?xml version="1.0"?>
<ROOT>
  <CONTACT>
    <EMAIL>ann@example.com</EMAIL>
    <FIRST>Ann</FIRST>
    <LAST>Lee</LAST>
  </CONTACT>
  <CONTACT>
    <EMAIL>bob@example.com</EMAIL>
    <FIRST>Bob</FIRST>
    <LAST>Ray</LAST>
    <ADDR><STREET>1 Main St</STREET><CITY>Springfield</CITY></ADDR>
  </CONTACT>
  <CONTACT>
    <EMAIL>carl@example.com</EMAIL>
    <FIRST>Carl</FIRST>
    <LAST>Fox</LAST>
  </CONTACT>
</ROOT>)";

// The tree as "key text" lines, walked through the model as a view would.
QStringList treeLines(const XmlElementTree &tree, const QModelIndex &parent = QModelIndex())
{
    QStringList lines;
    for (int row = 0; row < tree.rowCount(parent); ++row) {
        const QModelIndex index = tree.index(row, 0, parent);
        EXPECT_EQ(tree.parent(index), parent);
        lines << index.data(XmlElementTree::KeyRole).toString() + u' ' + index.data().toString();
        lines << treeLines(tree, index);
    }
    return lines;
}

// A tag of `count` attributes, each a name and a one-character value.
QByteArray tagWithAttributes(const char *name, int count, char quote = '"')
{
    QByteArray tag = QByteArray("<") + name;
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + '=' + quote + '1' + quote;
    return tag + "/>";
}

// One internal entity of `length` characters used `uses` times in one field.
QByteArray repeatedEntity(int length, int uses)
{
    return "<!DOCTYPE ROOT [<!ENTITY e \"" + QByteArray(length, 'x') + "\">]><ROOT><C><EMAIL>"
           + QByteArray("&e;").repeated(uses) + "</EMAIL></C></ROOT>";
}

QList<QStringList> records(const XmlDocument &document, int parent, const QStringList &paths, bool *ok = nullptr)
{
    QList<QStringList> rows;
    const bool read = document.readRecords(parent, paths, [&](const QStringList &values, int, int) { rows << values; });
    if (ok)
        *ok = read;
    return rows;
}

} // namespace

TEST(XmlDocument, TheTreeListsEveryElementInDocumentOrderWithItsKey)
{
    XmlDocument document;
    ASSERT_EQ(document.loadBytes(ThreeContacts), XmlDocument::Load::Loaded);
    XmlElementTree tree;
    tree.setDocument(&document);
    const QStringList expected{
        "k1 <ROOT>",   "k2 <CONTACT>", "k3 <EMAIL>",  "k4 <FIRST>",  "k5 <LAST>",   "k6 <CONTACT>",
        "k7 <EMAIL>",  "k8 <FIRST>",   "k9 <LAST>",   "k10 <ADDR>",  "k11 <STREET>", "k12 <CITY>",
        "k13 <CONTACT>", "k14 <EMAIL>", "k15 <FIRST>", "k16 <LAST>",
    };
    EXPECT_EQ(treeLines(tree), expected);
    EXPECT_EQ(document.elementCount(), 16);
    EXPECT_EQ(XmlElementTree::numberOf(tree.indexOf(12)), 12);
    // Out of order, as a view scrolling back asks.
    EXPECT_EQ(tree.index(2, 0, tree.indexOf(1)).data(XmlElementTree::KeyRole).toString(), QStringLiteral("k13"));
    EXPECT_EQ(tree.index(0, 0, tree.indexOf(1)).data(XmlElementTree::KeyRole).toString(), QStringLiteral("k2"));
    EXPECT_FALSE(tree.index(3, 0, tree.indexOf(1)).isValid());
}

TEST(XmlDocument, TheTagListOffersTheFirstRecordsTagsWithTheirValues)
{
    XmlDocument document;
    ASSERT_EQ(document.loadBytes(ThreeContacts), XmlDocument::Load::Loaded);
    const std::optional<QList<XmlDocument::Tag>> tags = document.tagList(1);
    ASSERT_TRUE(tags);
    QStringList lines;
    for (const XmlDocument::Tag &tag : *tags)
        lines << tag.tag + u'|' + tag.sample;
    EXPECT_EQ(lines, (QStringList{"|", "<EMAIL>|ann@example.com", "<FIRST>|Ann", "<LAST>|Lee"}));

    // A record or a field as the parent holds no records.
    EXPECT_FALSE(document.tagList(3)); // <EMAIL>, which holds text
    EXPECT_FALSE(document.tagList(2)); // <CONTACT>, whose first field holds text

    XmlDocument empty;
    ASSERT_EQ(empty.loadBytes("<ROOT><LIST/></ROOT>"), XmlDocument::Load::Loaded);
    const std::optional<QList<XmlDocument::Tag>> none = empty.tagList(2);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->size(), 1);
    EXPECT_TRUE(none->first().tag.isEmpty());
}

TEST(XmlDocument, EachRecordTakesTheFirstNodeEachPathSelects)
{
    XmlDocument document;
    const QByteArray xml = R"(<ROOT>
  <C id="7"><EMAIL>a@x.com</EMAIL><EMAIL>second@x.com</EMAIL><NAME><F>Ann</F><L> Lee</L></NAME><ADDR><CITY>Oslo</CITY></ADDR></C>
  <C id="8"><EMAIL>b@x.com</EMAIL><NAME>Bob</NAME><ADDR/><ADDR><CITY>Rome</CITY></ADDR></C>
</ROOT>)";
    ASSERT_EQ(document.loadBytes(xml), XmlDocument::Load::Loaded);
    EXPECT_EQ(records(document, 1, {"EMAIL", "NAME", "", "ADDR/CITY", "@id", "ADDR[CITY]/CITY"}),
              (QList<QStringList>{{"a@x.com", "Ann Lee", "", "Oslo", "7", "Oslo"},
                                  {"b@x.com", "Bob", "", "Rome", "8", "Rome"}}));

    struct Failing {
        const char *name;
        QStringList paths;
    };
    const Failing failing[] = {
        {"a record without the tag", {"EMAIL", "PHONE"}},
        {"no valid expression", {"EMAIL", "NAME[["}},
        {"an expression that selects no node", {"count(EMAIL)"}},
        {"a prefix never declared", {"x:EMAIL"}},
    };
    for (const Failing &f : failing) {
        bool ok = true;
        records(document, 1, f.paths, &ok);
        EXPECT_FALSE(ok) << f.name;
    }

    XmlDocument mixed;
    ASSERT_EQ(mixed.loadBytes("<ROOT><LIST><C><EMAIL>a@x.com</EMAIL></C>text<C/></LIST></ROOT>"),
              XmlDocument::Load::Loaded);
    bool ok = true;
    const QList<QStringList> before = records(mixed, 2, {"EMAIL"}, &ok);
    EXPECT_FALSE(ok) << "a child of the parent that is no element fails the run";
    EXPECT_EQ(before.size(), 1);
}

TEST(XmlDocument, APrettyPrintedDocumentReadsAsACompactOne)
{
    QByteArray compact = ThreeContacts;
    compact.replace("\n", "").replace("  ", "");
    XmlDocument pretty;
    XmlDocument flat;
    ASSERT_EQ(pretty.loadBytes(ThreeContacts), XmlDocument::Load::Loaded);
    ASSERT_EQ(flat.loadBytes(compact), XmlDocument::Load::Loaded);
    XmlElementTree prettyTree;
    XmlElementTree flatTree;
    prettyTree.setDocument(&pretty);
    flatTree.setDocument(&flat);
    EXPECT_EQ(treeLines(prettyTree), treeLines(flatTree));
    EXPECT_EQ(records(pretty, 1, {"EMAIL", "LAST"}), records(flat, 1, {"EMAIL", "LAST"}));
}

TEST(XmlDocument, NonElementChildrenEndTheirParentsWalkAndFailBelowTheRoot)
{
    XmlDocument document;
    EXPECT_EQ(document.loadBytes("<ROOT><C/><!-- note --><C/></ROOT>"), XmlDocument::Load::RootChildNotElement);
    EXPECT_EQ(document.elementCount(), 0);
    EXPECT_EQ(document.loadBytes("<ROOT>text</ROOT>"), XmlDocument::Load::RootChildNotElement);

    ASSERT_EQ(document.loadBytes("<ROOT><C><A/><!-- note --><B/></C><D/></ROOT>"), XmlDocument::Load::Loaded);
    XmlElementTree tree;
    tree.setDocument(&document);
    EXPECT_EQ(treeLines(tree), (QStringList{"k1 <ROOT>", "k2 <C>", "k3 <A>", "k4 <D>"}));
}

TEST(XmlDocument, EntitiesAndDtdsAreNeverFetched)
{
    QTemporaryDir dir;
    const QString secret = writeTestFile(QDir(dir.path()), QStringLiteral("secret.txt"), "SECRET");
    const QString dtd = writeTestFile(QDir(dir.path()), QStringLiteral("evil.dtd"),
                                      "<!ENTITY leak SYSTEM \"file://" + secret.toUtf8() + "\">");
    const QByteArray external = "<!DOCTYPE ROOT [<!ENTITY x SYSTEM \"file://" + secret.toUtf8()
                                + "\">]><ROOT><C><EMAIL>a&x;b</EMAIL></C></ROOT>";
    const QByteArray externalDtd = "<!DOCTYPE ROOT SYSTEM \"file://" + dtd.toUtf8()
                                   + "\"><ROOT><C><EMAIL>a&leak;b</EMAIL></C></ROOT>";
    const QByteArray network = "<!DOCTYPE ROOT [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>"
                               "<ROOT><C><EMAIL>a&x;b</EMAIL></C></ROOT>";
    for (const QByteArray &xml : {external, externalDtd, network}) {
        XmlDocument document;
        if (document.loadBytes(xml) != XmlDocument::Load::Loaded)
            continue; // refusing the document is as safe
        const QList<QStringList> rows = records(document, 1, {"EMAIL"});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().first(), QStringLiteral("ab")) << xml.constData();
    }

    // Entities that expand to a billion copies neither hang nor exhaust memory.
    QByteArray laughs = "<!DOCTYPE ROOT [<!ENTITY a \"lol\">";
    for (char c = 'b'; c <= 'k'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";")
                  + "\">";
    laughs += "]><ROOT><C><EMAIL>&k;</EMAIL></C></ROOT>";
    QElapsedTimer timer;
    timer.start();
    XmlDocument document;
    if (document.loadBytes(laughs) == XmlDocument::Load::Loaded) {
        bool ok = true;
        records(document, 1, {"EMAIL"}, &ok);
    }
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST(XmlDocument, FilesThatCannotBeReadOrAreTooLargeAreRefused)
{
    QTemporaryDir dir;
    const QString good = writeTestFile(QDir(dir.path()), QStringLiteral("good.xml"), ThreeContacts);
    const QString broken = writeTestFile(QDir(dir.path()), QStringLiteral("broken.xml"), "<ROOT><C></ROOT>");
    const QString empty = writeTestFile(QDir(dir.path()), QStringLiteral("empty.xml"), "");
    struct Case {
        const char *name;
        QString path;
        qint64 limit;
        XmlDocument::Load load;
    };
    const Case cases[] = {
        {"a good file", good, 1 << 20, XmlDocument::Load::Loaded},
        {"beyond the limit", good, 100, XmlDocument::Load::TooLarge},
        {"missing", dir.filePath(QStringLiteral("none.xml")), 1 << 20, XmlDocument::Load::NotReadable},
        {"a folder", dir.path(), 1 << 20, XmlDocument::Load::NotReadable},
        {"a device", QStringLiteral("/dev/zero"), 1 << 20, XmlDocument::Load::NotReadable},
        {"not well-formed", broken, 1 << 20, XmlDocument::Load::NotWellFormed},
        {"empty", empty, 1 << 20, XmlDocument::Load::NotWellFormed},
    };
    for (const Case &c : cases) {
        XmlDocument document;
        EXPECT_EQ(document.load(c.path, c.limit), c.load) << c.name;
    }
}

TEST(XmlDocument, ATagOfTooManyAttributesIsRefusedBeforeItIsParsed)
{
    const int most = XmlDocument::MaxAttributes;
    QByteArray defaults = "<!DOCTYPE ROOT [<!ATTLIST C";
    for (int i = 0; i <= XmlDocument::MaxDefaultAttributes; ++i)
        defaults += " d" + QByteArray::number(i) + " CDATA \"v\"";
    const QByteArray justEnoughDefaults = QByteArray(defaults).replace(" d0 CDATA \"v\"", "");
    const QByteArray tooMany = tagWithAttributes("C", most + 1);
    struct Case {
        const char *name;
        QByteArray xml;
        XmlDocument::Load load;
    };
    const Case cases[] = {
        {"the most", "<ROOT>" + tagWithAttributes("C", most) + "</ROOT>", XmlDocument::Load::Loaded},
        {"one more", "<ROOT>" + tooMany + "</ROOT>", XmlDocument::Load::TooManyAttributes},
        // 200,000 attributes took minutes before the tag was refused.
        {"two hundred thousand", "<ROOT>" + tagWithAttributes("C", 200000) + "</ROOT>",
         XmlDocument::Load::TooManyAttributes},
        // The entity's text is parsed where it is used, its "<" given as a
        // character reference.
        {"in an entity's text",
         "<!DOCTYPE ROOT [<!ENTITY e \"&#60;" + tagWithAttributes("C", most + 1, '\'').mid(1) + "\">]><ROOT>&e;</ROOT>",
         XmlDocument::Load::TooManyAttributes},
        {"in a document in UTF-16",
         QByteArray("\xff\xfe", 2) +
             [&] {
                 const QString text = QString::fromLatin1("<ROOT>" + tooMany + "</ROOT>");
                 return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
             }(),
         XmlDocument::Load::TooManyAttributes},
        // An instruction without a name is a fatal error, after which libxml2
        // would go on to parse the tag, without a tree, for minutes; the
        // error ends the parse.
        {"after a fatal error", "<ROOT><? " + tagWithAttributes("C", 200000) + " ?></ROOT>",
         XmlDocument::Load::NotWellFormed},
        {"defaults declared for an element, the most", justEnoughDefaults + ">]><ROOT><C/><C/></ROOT>",
         XmlDocument::Load::Loaded},
        {"defaults declared for an element, one more", defaults + ">]><ROOT><C/><C/></ROOT>",
         XmlDocument::Load::TooManyDefaultAttributes},
    };
    for (const Case &c : cases) {
        XmlDocument document;
        EXPECT_EQ(document.loadBytes(c.xml), c.load) << c.name;
    }
}

TEST(XmlDocument, EntitiesThatWouldGrowTheTextFarBeyondTheFileAreRefused)
{
    // 2,000 characters used 2,000 times: a 12 KB file whose field read four
    // million characters.
    const QByteArray amplified = repeatedEntity(2000, 2000);
    const QByteArray inAttribute = "<!DOCTYPE ROOT [<!ENTITY e \"" + QByteArray(2000, 'x') + "\">]><ROOT><C a=\""
                                   + QByteArray("&e;").repeated(2000) + "\"><EMAIL>a</EMAIL></C></ROOT>";
    const QByteArray nested = "<!DOCTYPE ROOT [<!ENTITY a \"" + QByteArray(2000, 'x')
                              + "\"><!ENTITY b \"&a;&a;\">]><ROOT><C><EMAIL>" + QByteArray("&b;").repeated(100)
                              + "</EMAIL></C></ROOT>";
    struct Case {
        const char *name;
        QByteArray xml;
        qint64 limit;
        XmlDocument::Load load;
    };
    const Case cases[] = {
        {"in a field", amplified, 100 << 20, XmlDocument::Load::EntitiesBeyondFile},
        {"in an attribute", inAttribute, 100 << 20, XmlDocument::Load::EntitiesBeyondFile},
        {"entities of entities", nested, 100 << 20, XmlDocument::Load::EntitiesBeyondFile},
        {"beyond the size limit first", amplified, amplified.size() * 2, XmlDocument::Load::EntitiesBeyondLimit},
        {"a few uses", repeatedEntity(2000, 4), 100 << 20, XmlDocument::Load::Loaded},
    };
    for (const Case &c : cases) {
        XmlDocument document;
        EXPECT_EQ(document.loadBytes(c.xml, c.limit), c.load) << c.name;
        EXPECT_EQ(document.elementCount() > 0, c.load == XmlDocument::Load::Loaded) << c.name;
    }

    // An entity used as a document's own shorthand reads as before.
    XmlDocument document;
    ASSERT_EQ(document.loadBytes("<!DOCTYPE ROOT [<!ENTITY co \"Example &amp; Sons\">]><ROOT>"
                                 "<C><EMAIL>a@x.com</EMAIL><CO>&co;, Ltd</CO></C>"
                                 "<C><EMAIL>b@x.com</EMAIL><CO>&co;</CO></C></ROOT>"),
              XmlDocument::Load::Loaded);
    EXPECT_EQ(records(document, 1, {"EMAIL", "CO"}),
              (QList<QStringList>{{"a@x.com", "Example & Sons, Ltd"}, {"b@x.com", "Example & Sons"}}));
}

TEST(XmlDocument, DocumentsInOtherEncodingsReadAsBefore)
{
    const QString field = QStringLiteral("Grüße, Zoë — 漢字");
    const auto utf16 = [](const QString &text) {
        return QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    const QString document = QStringLiteral("<ROOT><C><EMAIL>%1</EMAIL></C></ROOT>");
    struct Case {
        const char *name;
        QByteArray xml;
        QString value;
    };
    const Case cases[] = {
        {"UTF-8", document.arg(field).toUtf8(), field},
        {"UTF-16 with its mark",
         utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + document.arg(field)), field},
        {"windows-1252 declared",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ROOT><C><EMAIL>Gr\xfc\xdf"
         "e \x80</EMAIL></C></ROOT>",
         QStringLiteral("Grüße €")},
        {"Shift_JIS declared",
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ROOT><C><EMAIL>\x8a\xbf\x8e\x9a</EMAIL></C></ROOT>",
         QStringLiteral("漢字")},
    };
    for (const Case &c : cases) {
        XmlDocument xml;
        ASSERT_EQ(xml.loadBytes(c.xml), XmlDocument::Load::Loaded) << c.name;
        EXPECT_EQ(records(xml, 1, {"EMAIL"}), QList<QStringList>{{c.value}}) << c.name;
    }
    XmlDocument unknown;
    EXPECT_EQ(unknown.loadBytes("<?xml version=\"1.0\" encoding=\"NO-SUCH-42\"?><ROOT/>"),
              XmlDocument::Load::NotWellFormed);
}

TEST(XmlDocument, AStopAskedForEndsTheLoad)
{
    std::stop_source stop;
    stop.request_stop();
    XmlDocument document;
    EXPECT_EQ(document.loadBytes(ThreeContacts, 1 << 20, stop.get_token()), XmlDocument::Load::Stopped);
    EXPECT_EQ(document.elementCount(), 0);
    EXPECT_EQ(document.loadBytes(ThreeContacts, 1 << 20), XmlDocument::Load::Loaded);
}
