#include "app/sources/MailArchiveRun.h"
#include "app/sources/frmArchiveOutlookMessages.h"
#include "app/sources/mailstore/MailStore.h"
#include "hbQDSupport/core/DateValues.h"
#include "tests/app/sources/MailFixture.h"
#include "tests/support/DialogScript.h"

#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

using TestMailStore::Layout;
using TestMailStore::Message;

namespace {

QString stored(const QString &isoUtc)
{
    // As the recordset gives a stored date-time.
    return QVariant(QDateTime::fromString(isoUtc, Qt::ISODate).toLocalTime()).toString();
}

Message mail(const QString &from, const QString &to, const QString &date, const QString &id)
{
    Message m;
    m.from = from;
    m.to = to;
    m.subject = id;
    m.date = date;
    m.messageId = id.isEmpty() ? QString() : id + QStringLiteral("@x.com");
    return m;
}

class ArchiveRun : public MailFixture
{
protected:
    // One run over the named folders, the Sent folder as the sent one.
    MailArchiveRun::Outcome run(const QStringList &paths, const QDate &low = QDate(2024, 1, 1))
    {
        const std::unique_ptr<MailStore::Store> store = MailStore::Store::open(storeRoot());
        EXPECT_TRUE(store);
        const QStringList sent = store->defaultFolderIds(MailStore::DefaultFolder::SentItems);
        QList<MailArchiveRun::Folder> folders;
        for (const QString &path : paths) {
            MailStore::MailFolder *folder = find(store->Folders(), path.split(u'/'));
            EXPECT_TRUE(folder) << path.toStdString();
            folders.append({folder, sent.contains(folder->EntryID())});
        }
        return MailArchiveRun::run(connection(), ids, folders, low);
    }
    static MailStore::MailFolder *find(const std::vector<std::unique_ptr<MailStore::MailFolder>> &level,
                                       QStringList names)
    {
        const QString name = names.takeFirst();
        for (const auto &f : level)
            if (f->Name() == name)
                return names.isEmpty() ? f.get() : find(f->Folders(), names);
        return nullptr;
    }
    QString idOf(const QString &path, int index)
    {
        const std::unique_ptr<MailStore::Store> store = MailStore::Store::open(storeRoot());
        return find(store->Folders(), path.split(u'/'))->headers(index)->EntryID;
    }
};

} // namespace

TEST_F(ArchiveRun, TiesReceivedAndSentMailToContactsOnce)
{
    TestMailStore::Writer writer(storeRoot(), Layout::Mbox);
    TestMailStore::writeStandardFolders(writer);
    const QString ann = addContact(QStringLiteral("ann@x.com"));
    const QString bob = addContact(QStringLiteral("bob@x.com"));
    const QString obrien = addContact(QStringLiteral("obrien@x.com"));
    addContact(QString()); // a contact without an address

    Message received = mail("Ann <ann@x.com>", "me@x.com", "Thu, 14 Mar 2024 10:00:00 +0000", "r1");
    received.received = "Thu, 14 Mar 2024 11:15:30 +0000";
    writer.add("Inbox", received);
    writer.add("Inbox/Clients", mail("Renee <OBrien@X.com>", "me@x.com", "Fri, 15 Mar 2024 10:00:00 +0000", "r2"));
    writer.add("Inbox/Clients", mail("Undisclosed", "me@x.com", "Fri, 15 Mar 2024 10:00:00 +0000", "r3"));
    writer.add("Inbox", mail("ann@x.com", "me@x.com", "Mon, 1 Jan 2018 10:00:00 +0000", "old"));
    writer.add("Sent", mail("me@x.com", "Bob <bob@x.com>, ann@x.com", "Sat, 16 Mar 2024 09:00:00 +0100", "s1"));
    writer.add("Sent", mail("me@x.com", "", "Sat, 16 Mar 2024 09:00:00 +0100", "s2"));
    writer.add("Sent/Old", mail("ann@x.com", "bob@x.com", "Sun, 17 Mar 2024 09:00:00 +0000", "s3"));

    const MailArchiveRun::Outcome first = run({"Inbox", "Inbox/Clients", "Sent", "Sent/Old"});
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.rows, 4);
    EXPECT_EQ(archived(), (QStringList{
                              ann + '|' + idOf("Inbox", 0) + "|0|" + stored("2024-03-14T11:15:30Z"),
                              obrien + '|' + idOf("Inbox/Clients", 0) + "|0|" + stored("2024-03-15T10:00:00Z"),
                              bob + '|' + idOf("Sent", 0) + "|1|" + stored("2024-03-16T08:00:00Z"),
                              // Below Sent, mail counts as received, from its sender.
                              ann + '|' + idOf("Sent/Old", 0) + "|0|" + stored("2024-03-17T09:00:00Z"),
                          }));

    EXPECT_EQ(run({"Inbox", "Inbox/Clients", "Sent", "Sent/Old"}).rows, 0) << "a second run adds nothing";
    EXPECT_EQ(run({"Inbox"}, QDate(2017, 1, 1)).rows, 1) << "a lower limit takes the older item";
    EXPECT_EQ(run({}).rows, 0);
}

TEST_F(ArchiveRun, AFailedWriteLeavesNothingAndSaysWhy)
{
    TestMailStore::Writer writer(storeRoot(), Layout::NestedMaildir);
    writer.add("Inbox", mail("ann@x.com", "me@x.com", "Thu, 14 Mar 2024 10:00:00 +0000", "a"));
    writer.add("Inbox", mail("ann@x.com", "me@x.com", "Thu, 14 Mar 2024 10:00:00 +0000", "b"));
    addContact(QStringLiteral("ann@x.com"));
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdolxref WHEN "
                                         "(SELECT COUNT(*) FROM qdolxref) = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const MailArchiveRun::Outcome outcome = run({"Inbox"});
    EXPECT_EQ(outcome.rows, 0);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(archived().isEmpty());
}

namespace {

class ArchiveWindow : public MailFixture
{
protected:
    std::unique_ptr<frmArchiveOutlookMessages> loaded()
    {
        auto window = std::make_unique<frmArchiveOutlookMessages>();
        window->setConnection(connection());
        window->setIDGenerator(ids);
        EXPECT_TRUE(window->LoadData());
        return window;
    }
    static QStringList listed(const QListWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
};

class ArchiveWindowLayouts : public ArchiveWindow, public ::testing::WithParamInterface<Layout>
{
};

} // namespace

TEST_P(ArchiveWindowLayouts, ListsMailFoldersButOutboxDraftsAndDeletedItems)
{
    TestMailStore::Writer writer(storeRoot(), GetParam());
    TestMailStore::writeStandardFolders(writer);
    const auto window = loaded();
    QStringList names = listed(window->ListView1);
    EXPECT_EQ(names.indexOf("Clients"), names.indexOf("Inbox") + 1) << "a subfolder follows its folder";
    EXPECT_EQ(names.indexOf("Old"), names.indexOf("Sent") + 1);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Clients", "Inbox", "Old", "Sent"})) << TestMailStore::layoutName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ArchiveWindowLayouts,
                         ::testing::Values(Layout::MaildirPlusPlus, Layout::NestedMaildir, Layout::Mbox));

TEST_F(ArchiveWindow, ContinueArchivesTheSelectedFoldersAndSaysHowMany)
{
    TestMailStore::Writer writer(storeRoot(), Layout::MaildirPlusPlus);
    TestMailStore::writeStandardFolders(writer);
    Message recent = mail("Ann <ann@x.com>", "me@x.com", QDateTime::currentDateTime().toString(Qt::RFC2822Date), "n");
    recent.received = recent.date;
    writer.add("Inbox", recent);
    writer.add("Inbox", mail("ann@x.com", "me@x.com", "Mon, 1 Jan 2018 10:00:00 +0000", "old"));
    addContact(QStringLiteral("ann@x.com"));
    const auto window = loaded();
    EXPECT_EQ(window->DTLowLimit->date(), QDate::currentDate().addYears(-1));
    window->ListView1->item(listed(window->ListView1).indexOf("Inbox"))->setSelected(true);

    DialogScript script;
    script.yes().ok().yes().ok().no();
    window->CommandSave->click();
    window->CommandSave->click();
    window->CommandSave->click();
    EXPECT_EQ(script.prompts(), (QStringList{"Confirm Archiving Selected Folders?",
                                             "Archive Process Complete.  1 Messages Cross Referenced.",
                                             "Confirm Archiving Selected Folders?",
                                             "Archive Process Complete.  0 Messages Cross Referenced.",
                                             "Confirm Archiving Selected Folders?"}));
    EXPECT_EQ(archived().size(), 1);
}

TEST_F(ArchiveWindow, NoStoreAsksOnceForTheFolderAndKeepsOneThatOpens)
{
    Settings::MailStorePath.setValue(folder.filePath("nowhere"));
    {
        DialogScript script;
        script.cancel();
        frmArchiveOutlookMessages window;
        EXPECT_FALSE(window.LoadData());
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked()[0].kind, DialogSeam::Kind::Folder);
    }
    TestMailStore::Writer writer(folder.filePath("chosen"), Layout::NestedMaildir);
    writer.folder("Inbox");
    DialogScript script;
    script.folder(folder.filePath("chosen"));
    frmArchiveOutlookMessages window;
    EXPECT_TRUE(window.LoadData());
    EXPECT_EQ(Settings::MailStorePath.value(), folder.filePath("chosen"));
    EXPECT_EQ(listed(window.ListView1), QStringList{"Inbox"});
}
