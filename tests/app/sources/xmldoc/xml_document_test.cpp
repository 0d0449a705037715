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
