// Archiving a mail store: the archive run (every message's headers read
// through the store and GMime, each sender looked up among the contacts,
// the new cross-references written in one transaction) against a plain
// GMime parse of the same messages' header blocks, file by file. A second
// comparison runs the archive again with nothing new to write. Each round
// alternates the two sides; prints the median ratio (archive / parse) with
// its range.
//   archive_bench [messages] [contacts] [rounds]   (default 20000 10000 7)
#include <gmime/gmime.h>

#include "app/sources/MailArchiveRun.h"
#include "app/sources/mailstore/MailStore.h"
#include "bench/Alternation.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString contactAddress(int i)
{
    return QStringLiteral("client%1@example.com").arg(i);
}

// Writes a Maildir-style Inbox with cur, new and tmp folders and one message per file in cur;
// message i comes from contact i % contacts, so with 20000 messages and 10000 contacts each
// contact sends two.
void writeStore(const QString &root, int messages, int contacts)
{
    for (const char *sub : {"cur", "new", "tmp"})
        QDir().mkpath(root + QStringLiteral("/Inbox/") + QLatin1String(sub));
    for (int i = 0; i < messages; ++i) {
        // The two numbers make each file name unique; the ":2,S" suffix is Maildir's mark for a
        // message already seen.
        QFile file(root + QStringLiteral("/Inbox/cur/%1.M%2P7.bench:2,S").arg(1700000000 + i).arg(i));
        file.open(QIODevice::WriteOnly);
        const QByteArray from = contactAddress(i % contacts).toUtf8();
        // The From name and the Subject are RFC 2047 encoded words, which GMime must decode; the
        // twenty-line body follows the blank line that ends the header block.
        file.write("Received: from mx.example.com by mail.example.com; Tue, 12 Mar 2024 10:00:00 +0000\n"
                   "Return-Path: <" + from + ">\n"
                   "From: =?UTF-8?Q?Client_N=C2=B0" + QByteArray::number(i % contacts) + "?= <" + from + ">\n"
                   "To: Sales <sales@example.com>\n"
                   "Subject: =?UTF-8?B?UXVlc3Rpb24gYWJvdXQgb3JkZXI=?= " + QByteArray::number(i) + "\n"
                   "Date: Tue, 12 Mar 2024 09:59:00 +0100\n"
                   "Message-ID: <" + QByteArray::number(i) + "@example.com>\n"
                   "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n\n"
                   + QByteArray("Hello, I have a question about my order.\n").repeated(20));
    }
}

void seedContacts(db::Connection &connection, int contacts)
{
    RecordSchema::ensure(connection);
    db::Transaction transaction(connection);
    // Accounts are "A" and i in 31 zero-padded decimal digits, 32 characters in all, and each
    // contact's EMail is the address its messages come from, so every sender is found among the
    // contacts.
    for (int i = 0; i < contacts; ++i)
        connection.Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)"),
                           {QStringLiteral("A%1").arg(i, 31, 10, QLatin1Char('0')), contactAddress(i)});
    transaction.commit();
}

// The plain side: every message file's header block parsed by GMime, and the
// sender's address taken.
int plainParse(const QString &root)
{
    int found = 0;
    const QDir dir(root + QStringLiteral("/Inbox/cur"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        // Only the first 16 KiB is read, and it is cut after the first blank line, so GMime parses
        // just the header block; with no blank line in that span, all 16 KiB are parsed.
        QByteArray bytes = file.read(16 * 1024);
        const qsizetype end = bytes.indexOf("\n\n");
        if (end >= 0)
            bytes.truncate(end + 2);
        GMimeStream *stream = g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size()));
        GMimeParser *parser = g_mime_parser_new_with_stream(stream);
        GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
        // found counts the messages whose From list is not empty; a file GMime cannot make a
        // message of is not counted.
        if (message) {
            InternetAddressList *from = g_mime_message_get_from(message);
            if (from && internet_address_list_length(from) > 0)
                ++found;
            g_object_unref(message);
        }
        g_object_unref(parser);
        g_object_unref(stream);
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_mime_init();
    const int messages = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int contacts = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("store"));
    writeStore(root, messages, contacts);
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(dir.filePath(QStringLiteral("bench.db")), db::OpenMode::CreateIfMissing);
    seedContacts(*connection, contacts);
    auto ids = std::make_shared<idgen>();

    int written = 0;
    // Each pass reopens the store, so opening the store and listing its folders are timed as well.
    // It archives the first folder listed, which here is the only one written, with its flag false
    // and a start date of 2000-01-01, before every message's date.
    const auto archive = [&] {
        const std::unique_ptr<MailStore::Store> store = MailStore::Store::open(root);
        MailStore::MailFolder *inbox = store->Folders().front().get();
        written = MailArchiveRun::run(connection, ids, {{inbox, false}}, QDate(2000, 1, 1)).rows;
    };
    int parsed = 0;
    const auto parse = [&] { return bench::timedMs([&] { parsed = plainParse(root); }); };

    // The parse side goes first in each round. The archive side empties qdolxref before its timer
    // starts, so every first-run round writes all the cross-references anew and the delete stays
    // out of the time.
    const bench::Comparison first = bench::alternate(rounds, parse, [&] {
        connection->Execute(QStringLiteral("DELETE FROM qdolxref"));
        return bench::timedMs(archive);
    });
    std::printf("first run: %d messages, %d contacts, %d rows written, %d senders parsed\n", messages, contacts,
                written, parsed);
    first.print("archive, first run", "GMime parse", "archive");

    // One untimed run leaves the cross-references in place, so the rounds below find nothing new
    // to write; written then shows what the last of them wrote.
    archive();
    const bench::Comparison again = bench::alternate(rounds, parse, [&] { return bench::timedMs(archive); });
    std::printf("second run: %d rows written\n", written);
    again.print("archive, nothing new", "GMime parse", "archive");
    return 0;
}
