#include "app/sources/mailstore/MailStore.h"
#include "app/sources/mailstore/MaildirFolder.h"
#include "app/sources/mailstore/MimeMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestMailStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MailStore;
using TestMailStore::Layout;
using TestMailStore::Message;

namespace {

const Layout AllLayouts[] = {Layout::MaildirPlusPlus, Layout::NestedMaildir, Layout::Mbox};

// The tree as "kind:name{children}" texts, depth first.
QString treeText(const std::vector<std::unique_ptr<MailFolder>> &folders)
{
    QStringList parts;
    for (const auto &f : folders) {
        QString text = QString::number(int(f->DefaultItemType())) + u':' + f->Name();
        if (!f->Folders().empty())
            text += u'{' + treeText(f->Folders()) + u'}';
        parts << text;
    }
    return parts.join(u',');
}

MailFolder *folderNamed(const Store &store, const QString &path)
{
    const std::vector<std::unique_ptr<MailFolder>> *level = &store.Folders();
    MailFolder *found = nullptr;
    for (const QString &name : path.split(u'/')) {
        found = nullptr;
        for (const auto &f : *level)
            if (f->Name() == name)
                found = f.get();
        if (!found)
            return nullptr;
        level = &found->Folders();
    }
    return found;
}

class MailStoreTest : public ::testing::TestWithParam<Layout>
{
protected:
    QTemporaryDir dir;
    QString root() const { return dir.filePath(QStringLiteral("store")); }
};

} // namespace

TEST_P(MailStoreTest, ListsTheFolderTreeWithItsKindsAndDefaultFolders)
{
    TestMailStore::Writer writer(root(), GetParam());
    TestMailStore::writeStandardFolders(writer);
    const std::unique_ptr<Store> store = Store::open(root());
    ASSERT_TRUE(store);

    // Names sort as the file system gives them; the order is not the point.
    QStringList top;
    for (const auto &f : store->Folders())
        top << f->Name();
    top.sort();
    EXPECT_EQ(top, (QStringList{"Contacts", "Drafts", "Inbox", "Outbox", "Sent", "Trash"}));
    EXPECT_EQ(folderNamed(*store, "Contacts")->DefaultItemType(), FolderKind::Contact);
    for (const char *path : {"Inbox", "Inbox/Clients", "Sent/Old", "Trash/X", "Outbox"}) {
        MailFolder *folder = folderNamed(*store, QLatin1String(path));
        ASSERT_TRUE(folder) << path;
        EXPECT_EQ(folder->DefaultItemType(), FolderKind::Mail) << path;
        EXPECT_EQ(store->GetFolderFromID(folder->EntryID()), folder) << path;
    }
    const struct {
        DefaultFolder kind;
        const char *name;
    } defaults[] = {{DefaultFolder::SentItems, "Sent"},
                    {DefaultFolder::Outbox, "Outbox"},
                    {DefaultFolder::Drafts, "Drafts"},
                    {DefaultFolder::DeletedItems, "Trash"}};
    for (const auto &d : defaults)
        EXPECT_EQ(store->defaultFolderIds(d.kind), QStringList{folderNamed(*store, QLatin1String(d.name))->EntryID()})
            << d.name;
}

TEST_P(MailStoreTest, ReadsHeadersDecodedWithDatesInLocalTime)
{
    TestMailStore::Writer writer(root(), GetParam());
    Message m;
    m.from = "=?ISO-8859-1?Q?Ren=E9e_O'Brien?= <OBrien@X.com>";
    m.to = "Bob <bob@x.com>, ann@x.com";
    m.subject = "=?UTF-8?B?R3LDvMOfZQ==?= from Ren\xc3\xa9";
    m.date = "Thu, 14 Mar 2024 10:00:00 +0200";
    m.received = "Thu, 14 Mar 2024 09:30:05 +0000";
    m.messageId = "one@x.com";
    m.extraHeaders = "Cc: carl@x.com\n";
    writer.add("Inbox", m);
    const std::unique_ptr<Store> store = Store::open(root());
    ASSERT_TRUE(store);
    MailFolder *inbox = folderNamed(*store, "Inbox");
    ASSERT_EQ(inbox->count(), 1);
    const std::optional<MailHeaders> h = inbox->headers(0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->SenderName, QString::fromUtf8("Ren\xc3\xa9" "e O'Brien"));
    EXPECT_EQ(h->senderAddress, "OBrien@X.com");
    EXPECT_EQ(h->Subject, QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e from Ren\xc3\xa9"));
    ASSERT_EQ(h->recipients.size(), 3);
    EXPECT_EQ(h->firstRecipientText(), "Bob");
    EXPECT_EQ(h->firstRecipientAddress(), "bob@x.com");
    EXPECT_EQ(h->recipients.at(2).address, "carl@x.com");
    EXPECT_EQ(h->SentOn, QDateTime::fromString("2024-03-14T08:00:00Z", Qt::ISODate).toLocalTime());
    EXPECT_EQ(h->ReceivedTime, QDateTime::fromString("2024-03-14T09:30:05Z", Qt::ISODate).toLocalTime());
    EXPECT_EQ(h->SentOn.timeSpec(), Qt::LocalTime);
}

TEST_P(MailStoreTest, FindsAnItemByItsIdAfterTheStoreIsOpenedAgainAndChanged)
{
    TestMailStore::Writer writer(root(), GetParam());
    Message first;
    first.from = "ann@x.com";
    first.subject = "first";
    first.date = "Thu, 14 Mar 2024 10:00:00 +0000";
    first.messageId = "first@x.com";
    Message noId = first;
    noId.subject = "no id";
    noId.messageId.clear();
    const QString firstFile = writer.add("Inbox/Clients", first);
    writer.add("Inbox/Clients", noId);

    QStringList ids;
    {
        const std::unique_ptr<Store> store = Store::open(root());
        MailFolder *clients = folderNamed(*store, "Inbox/Clients");
        ASSERT_EQ(clients->count(), 2);
        for (int i = 0; i < 2; ++i)
            ids << clients->headers(i)->EntryID;
    }
    // The mail program marks the first read (a Maildir renames its file) or
    // files a new message ahead of both (an mbox moves them down the file).
    if (GetParam() == Layout::Mbox) {
        Message newer = first;
        newer.subject = "newer";
        newer.messageId = "newer@x.com";
        QFile file(firstFile);
        file.open(QIODevice::ReadOnly);
        const QByteArray old = file.readAll();
        file.close();
        TestMailStore::Writer::write(firstFile, "From - x\n" + newer.text() + "\n" + old);
    } else {
        QFile::rename(firstFile, firstFile.chopped(1) + QStringLiteral("RS"));
    }

    const std::unique_ptr<Store> store = Store::open(root());
    for (const QString &id : ids) {
        const std::optional<MailHeaders> h = store->headersOf(id);
        ASSERT_TRUE(h) << id.toStdString();
        EXPECT_EQ(h->EntryID, id);
    }
    EXPECT_EQ(store->headersOf(ids.at(0))->Subject, "first");
    EXPECT_EQ(store->headersOf(ids.at(1))->Subject, "no id");
    EXPECT_FALSE(store->headersOf(ids.at(0) + QStringLiteral("x")));
    EXPECT_FALSE(store->headersOf(QStringLiteral("maildir:nowhere:1")));
    EXPECT_FALSE(store->headersOf(QStringLiteral("no id at all")));
}

TEST_P(MailStoreTest, GivesTheHtmlAndPlainBodiesDecoded)
{
    TestMailStore::Writer writer(root(), GetParam());
    Message m;
    m.from = "ann@x.com";
    m.messageId = "body@x.com";
    m.extraHeaders = "MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=\"b\"\n";
    m.body = "--b\nContent-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
             "Caf=E9\nFrom the start\n"
             "--b\nContent-Type: text/html; charset=utf-8\n\n<p>Caf\xc3\xa9</p>\n"
             "--b\nContent-Type: text/html\nContent-Disposition: attachment; filename=a.html\n\n<p>no</p>\n--b--\n";
    writer.add("Inbox", m);
    const std::unique_ptr<Store> store = Store::open(root());
    MailFolder *inbox = folderNamed(*store, "Inbox");
    const std::optional<QByteArray> raw = inbox->message(0, 1024 * 1024);
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->contains("\nFrom the start")) << "an mbox's quoted From line reads as written";
    EXPECT_FALSE(inbox->message(0, 10)) << "a message over the limit is not read";
    const MailBodies bodies = MimeMessage::readBodies(*raw);
    EXPECT_EQ(bodies.Body, QString::fromUtf8("Caf\xc3\xa9\nFrom the start")) << "the line break before a boundary is the boundary's";
    EXPECT_EQ(bodies.HTMLBody, QString::fromUtf8("<p>Caf\xc3\xa9</p>"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MailStoreTest, ::testing::ValuesIn(AllLayouts),
                         [](const ::testing::TestParamInfo<Layout> &info) {
                             return std::string(info.param == Layout::Mbox              ? "Mbox"
                                                : info.param == Layout::NestedMaildir ? "NestedMaildir"
                                                                                      : "MaildirPlusPlus");
                         });

TEST(MailStore, RefusesFoldersThatHoldNoStore)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Store::open(QString()));
    EXPECT_FALSE(Store::open(dir.filePath("missing")));
    EXPECT_FALSE(Store::open(dir.path())) << "an empty folder";
    TestMailStore::Writer::write(dir.filePath("notes.txt"), "From nobody\n");
    TestMailStore::Writer::write(dir.filePath("letter"), "Dear Ann,\n");
    EXPECT_FALSE(Store::open(dir.path())) << "files that are no mailboxes";
    TestMailStore::Writer::write(dir.filePath("plain.vcf"), "BEGIN:VCARD\nEND:VCARD\n");
    EXPECT_TRUE(Store::open(dir.path()));
}

TEST(MailStore, ThunderbirdsHousekeepingAndOtherKindsStayApart)
{
    QTemporaryDir dir;
    TestMailStore::Writer writer(dir.path(), Layout::Mbox);
    writer.folder("Inbox");
    writer.folder("Unsent Messages");
    writer.folder("Deleted Items");
    TestMailStore::Writer::write(dir.filePath("Inbox.msf"), "");
    TestMailStore::Writer::write(dir.filePath("msgFilterRules.dat"), "version=\"9\"\n");
    TestMailStore::Writer::write(dir.filePath("Calendar.ics"), "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    QDir(dir.path()).mkpath("Work/Projects");
    TestMailStore::Writer work(dir.filePath("Work/Projects"), Layout::NestedMaildir);
    work.folder("Current");

    const std::unique_ptr<Store> store = Store::open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(treeText(store->Folders()), "1:Calendar,0:Deleted Items,0:Inbox,0:Unsent Messages,0:Work{0:Projects{0:Current}}");
    EXPECT_EQ(store->defaultFolderIds(DefaultFolder::Outbox), QStringList{folderNamed(*store, "Unsent Messages")->EntryID()});
    EXPECT_EQ(store->defaultFolderIds(DefaultFolder::DeletedItems).size(), 1);
    EXPECT_TRUE(store->defaultFolderIds(DefaultFolder::SentItems).isEmpty());
}

TEST(MailStore, AnAccountFolderHasDefaultFoldersOfItsOwn)
{
    QTemporaryDir dir;
    for (const char *account : {"imap.a.com", "imap.b.com"}) {
        TestMailStore::Writer writer(dir.filePath(QLatin1String(account)), Layout::Mbox);
        writer.folder("INBOX");
        writer.folder("Sent");
    }
    const std::unique_ptr<Store> store = Store::open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->defaultFolderIds(DefaultFolder::SentItems),
              (QStringList{folderNamed(*store, "imap.a.com/Sent")->EntryID(),
                           folderNamed(*store, "imap.b.com/Sent")->EntryID()}));
}

// readpst -r -cv: a directory per folder, its items in a file named "mbox".
TEST(MailStore, ReadsTheFoldersReadpstMakesOfAPstFile)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("Personal Folders");
    for (const char *path : {"Inbox/Clients", "Sent Items", "Contacts", "Calendar"})
        QDir().mkpath(root + u'/' + QLatin1String(path));
    TestMailStore::Writer::write(root + "/Inbox/mbox", "From a\nSubject: one\n\nx\n");
    TestMailStore::Writer::write(root + "/Inbox/Clients/mbox", "");
    TestMailStore::Writer::write(root + "/Sent Items/mbox", "");
    TestMailStore::Writer::write(root + "/Contacts/mbox", "BEGIN:VCARD\nVERSION:3.0\nEMAIL:a@x.com\nEND:VCARD\n");
    TestMailStore::Writer::write(root + "/Calendar/mbox", "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    const std::unique_ptr<Store> store = Store::open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(treeText(store->Folders()), "0:Personal Folders{2:Contacts,0:Inbox{0:Clients},0:Sent Items}");
    EXPECT_EQ(folderNamed(*store, "Personal Folders/Inbox")->count(), 1);
    EXPECT_EQ(folderNamed(*store, "Personal Folders/Contacts")->contact(0)->Email1Address, "a@x.com");
    EXPECT_EQ(store->defaultFolderIds(DefaultFolder::SentItems),
              QStringList{folderNamed(*store, "Personal Folders/Sent Items")->EntryID()});
}

TEST(MailStore, AnMboxSplitsOnlyAtFromLinesAfterABlankLine)
{
    QTemporaryDir dir;
    TestMailStore::Writer::write(dir.filePath("Inbox"),
                                 "From a\nSubject: one\n\nbody\nFrom here on unquoted\n\nFrom b\r\nSubject: two\r\n\r\nx\r\n"
                                 "\nFrom c\nSubject: three\n");
    const std::unique_ptr<Store> store = Store::open(dir.path());
    MailFolder *inbox = folderNamed(*store, "Inbox");
    ASSERT_EQ(inbox->count(), 3);
    EXPECT_EQ(inbox->headers(0)->Subject, "one");
    EXPECT_EQ(inbox->headers(1)->Subject, "two");
    EXPECT_EQ(inbox->headers(2)->Subject, "three") << "a message without a body at the end of the file";
    EXPECT_TRUE(inbox->message(0, 1000)->contains("From here on unquoted"));
}

TEST(MailStore, MaildirUniqueNamesDropTheirFlags)
{
    EXPECT_EQ(MaildirFolder::uniqueName("1710000001.M1P1.host:2,RS"), "1710000001.M1P1.host");
    EXPECT_EQ(MaildirFolder::uniqueName("1710000001.M1P1.host"), "1710000001.M1P1.host");
}

// A mail program compacts an mbox folder (one message removed) or files new
// mail after a listing: a read by id finds each message where it now is,
// exactly, and nothing for the one removed, never a piece of another.
TEST(MailStore, AnMboxChangedAfterItsListingGivesEachMessageOrNothing)
{
    struct Case {
        const char *name;
        int removed;    // -1: none; a message is appended instead
        bool messageIds; // without them, items are known by a digest of their headers
    };
    const Case cases[] = {
        {"the first removed", 0, true},
        {"one in the middle removed", 2, true},
        {"the last removed", 3, true},
        {"removed, items without Message-ID", 1, false},
        {"new mail appended", -1, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QList<Message> messages;
        for (int i = 0; i < 5; ++i) {
            Message m;
            m.from = QStringLiteral("ann@x.com");
            m.subject = QStringLiteral("Message %1").arg(i);
            m.date = QStringLiteral("Thu, 1%1 Mar 2024 10:00:00 +0000").arg(i);
            if (c.messageIds)
                m.messageId = QStringLiteral("m%1@x.com").arg(i);
            m.body = QByteArray(30 + 70 * i, char('a' + i)) + "\nFrom the desk of Ann\n";
            messages << m;
        }
        const auto mbox = [&](const QList<int> &which) {
            QByteArray text;
            for (int i : which)
                text += "From - Thu Mar 14 10:00:00 2024\n" + messages[i].text().replace("\nFrom ", "\n>From ") + "\n";
            TestMailStore::Writer::write(dir.filePath("Inbox"), text);
        };
        mbox({0, 1, 2, 3});
        const std::unique_ptr<Store> listed = Store::open(dir.path());
        const std::unique_ptr<Store> read = Store::open(dir.path());
        QStringList ids;
        for (int i = 0; i < 4; ++i)
            ids << folderNamed(*listed, "Inbox")->headers(i)->EntryID;
        ASSERT_EQ(read->GetItemFromID(ids[3])->index, 3) << c.name; // both listed before the change

        QList<int> left{0, 1, 2, 3};
        if (c.removed >= 0)
            left.removeOne(c.removed);
        else
            left << 4;
        mbox(left);
        // From the last to the first, so that every read meets positions of
        // the old listing until one of them lists the folder again.
        for (int i = 3; i >= 0; --i) {
            const std::optional<Store::ItemRef> ref = read->GetItemFromID(ids[i]);
            const std::optional<QByteArray> bytes = ref ? ref->folder->message(ref->index, 1 << 20) : std::nullopt;
            const std::optional<MailHeaders> headers = listed->headersOf(ids[i]);
            if (i == c.removed) {
                EXPECT_FALSE(bytes) << c.name << ": " << i;
                EXPECT_FALSE(headers) << c.name << ": " << i;
                continue;
            }
            ASSERT_TRUE(bytes) << c.name << ": " << i;
            EXPECT_EQ(*bytes, messages[i].text()) << c.name << ": " << i;
            ASSERT_TRUE(headers) << c.name << ": " << i;
            EXPECT_EQ(headers->Subject, messages[i].subject) << c.name << ": " << i;
        }
    }
}

// Links are not followed: a message file, an mbox file or a vCard file that
// links to a file outside the store is no part of it, nor is a Maildir whose
// "cur" and "new" link elsewhere.
TEST(MailStore, LinkedFilesAreNotRead)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    Message secret;
    secret.from = QStringLiteral("secret@x.com");
    secret.subject = QStringLiteral("Outside");
    for (const char *sub : {"cur", "new", "tmp"})
        QDir().mkpath(outside + u'/' + QLatin1String(sub));
    TestMailStore::Writer::write(outside + "/message", secret.text());
    TestMailStore::Writer::write(outside + "/cur/1710000099.M9P9.x:2,S", secret.text());
    TestMailStore::Writer::write(outside + "/mbox", "From - x\n" + secret.text());
    TestMailStore::Writer::write(outside + "/cards.vcf", "BEGIN:VCARD\nVERSION:3.0\nEMAIL:secret@x.com\nEND:VCARD\n");

    const QString root = dir.filePath("store");
    Message own;
    own.from = QStringLiteral("ann@x.com");
    TestMailStore::Writer maildir(root + "/Mail", Layout::NestedMaildir);
    const QString inbox = maildir.folder("Inbox");
    maildir.add("Inbox", own);
    ASSERT_TRUE(QFile::link(outside + "/message", inbox + "/cur/1710000098.M8P8.x:2,S"));
    ASSERT_TRUE(QFile::link(outside + "/message", inbox + "/new/1710000097.M7P7.x"));
    QDir().mkpath(root + "/Mail/Linked/tmp");
    ASSERT_TRUE(QFile::link(outside + "/cur", root + "/Mail/Linked/cur"));
    ASSERT_TRUE(QFile::link(outside + "/new", root + "/Mail/Linked/new"));
    TestMailStore::Writer thunderbird(root + "/Local Folders", Layout::Mbox);
    thunderbird.add("Inbox", own);
    ASSERT_TRUE(QFile::link(outside + "/mbox", root + "/Local Folders/Stolen"));
    ASSERT_TRUE(QFile::link(outside + "/cards.vcf", root + "/Local Folders/Stolen.vcf"));
    TestMailStore::Writer contacts(root, Layout::NestedMaildir);
    const QString cards = contacts.contacts("Contacts", "BEGIN:VCARD\nVERSION:3.0\nEMAIL:ann@x.com\nEND:VCARD\n");
    ASSERT_TRUE(QFile::link(outside + "/cards.vcf", cards + "/stolen.vcf"));

    const std::unique_ptr<Store> store = Store::open(root);
    ASSERT_TRUE(store);
    EXPECT_EQ(treeText(store->Folders()), "2:Contacts,0:Local Folders{0:Inbox},0:Mail{0:Inbox}");
    for (const char *path : {"Mail/Inbox", "Local Folders/Inbox"}) {
        MailFolder *folder = folderNamed(*store, QLatin1String(path));
        ASSERT_EQ(folder->count(), 1) << path;
        EXPECT_EQ(folder->headers(0)->senderAddress, "ann@x.com") << path;
    }
    MailFolder *contactFolder = folderNamed(*store, "Contacts");
    ASSERT_EQ(contactFolder->count(), 1);
    EXPECT_EQ(contactFolder->contact(0)->Email1Address, "ann@x.com");
}

// The mail program marks a listed Maildir message read (its file renamed)
// and files a new one in "cur": the message is still found by its id.
TEST(MailStore, AMaildirMessageRenamedAfterItsListingIsFoundAgain)
{
    QTemporaryDir dir;
    TestMailStore::Writer writer(dir.path(), Layout::NestedMaildir);
    Message m;
    m.from = QStringLiteral("ann@x.com");
    m.subject = QStringLiteral("Renamed");
    const QString file = writer.add("Inbox", m);
    const std::unique_ptr<Store> store = Store::open(dir.path());
    const QString id = folderNamed(*store, "Inbox")->headers(0)->EntryID;
    ASSERT_TRUE(store->GetItemFromID(id));

    ASSERT_TRUE(QFile::rename(file, file.chopped(1) + QStringLiteral("RS")));
    Message newer = m;
    newer.subject = QStringLiteral("Newer");
    writer.add("Inbox", newer);
    const std::optional<Store::ItemRef> ref = store->GetItemFromID(id);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->folder->message(ref->index, 1 << 20), std::optional<QByteArray>(m.text()));
    EXPECT_EQ(store->headersOf(id)->Subject, "Renamed");
}
