#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// Mail stores written by the tests from text, in the three layouts the
// program reads: Maildir++, plain nested Maildirs and a Thunderbird mbox
// tree. A folder is named by its path of names ("Inbox/Clients"); a
// contact folder is a .vcf text.
namespace TestMailStore {

enum class Layout { MaildirPlusPlus, NestedMaildir, Mbox };

inline const char *layoutName(Layout layout)
{
    switch (layout) {
    case Layout::MaildirPlusPlus: return "Maildir++";
    case Layout::NestedMaildir: return "nested Maildir";
    case Layout::Mbox: return "mbox";
    }
    return "";
}

// One message as a text, with the headers a test names; blank ones left out.
struct Message {
    QString from;      // "Ann <ann@x.com>"
    QString to;        // "bob@x.com, Ann <ann@x.com>"
    QString subject;
    QString date;      // "Thu, 14 Mar 2024 10:00:00 +0000"
    QString received;  // the date of a Received header
    QString messageId; // without brackets; blank: none
    QByteArray body = "Hello.\n";
    QByteArray extraHeaders; // whole lines, each ending in "\n"

    QByteArray text() const
    {
        QByteArray out;
        if (!received.isEmpty())
            out += "Received: from relay.x.com by mx.x.com; " + received.toUtf8() + "\n";
        auto header = [&](const char *name, const QString &value) {
            if (!value.isEmpty())
                out += QByteArray(name) + ": " + value.toUtf8() + "\n";
        };
        header("From", from);
        header("To", to);
        header("Subject", subject);
        header("Date", date);
        if (!messageId.isEmpty())
            out += "Message-ID: <" + messageId.toUtf8() + ">\n";
        out += extraHeaders;
        if (!extraHeaders.contains("Content-Type"))
            out += "Content-Type: text/plain; charset=utf-8\n";
        out += "\n" + body;
        return out;
    }
};

// A store under root, written folder by folder.
class Writer
{
public:
    Writer(const QString &root, Layout layout) : m_root(root), m_layout(layout) { QDir().mkpath(root); }

    // Makes the folder (and its parents) and gives its path on disk.
    QString folder(const QString &path)
    {
        const QStringList names = path.split(u'/');
        switch (m_layout) {
        case Layout::MaildirPlusPlus: {
            if (path.compare(u"Inbox", Qt::CaseInsensitive) == 0)
                return makeMaildir(m_root);
            QStringList parts = names;
            if (parts.first().compare(u"Inbox", Qt::CaseInsensitive) == 0)
                parts.first() = QStringLiteral("INBOX");
            makeMaildir(m_root);
            return makeMaildir(m_root + QStringLiteral("/.") + parts.join(u'.'));
        }
        case Layout::NestedMaildir:
            return makeMaildir(m_root + u'/' + path);
        case Layout::Mbox: {
            QString dir = m_root;
            for (qsizetype i = 0; i + 1 < names.size(); ++i) {
                touch(dir + u'/' + names.at(i));
                dir += u'/' + names.at(i) + QStringLiteral(".sbd");
                QDir().mkpath(dir);
            }
            const QString file = dir + u'/' + names.last();
            touch(file);
            return file;
        }
        }
        return {};
    }

    // Adds a message to a folder; gives the file it is in.
    QString add(const QString &path, const Message &message)
    {
        const QString place = folder(path);
        if (m_layout == Layout::Mbox) {
            QFile file(place);
            file.open(QIODevice::Append);
            QByteArray text = message.text();
            text.replace("\nFrom ", "\n>From ");
            file.write("From - Thu Mar 14 10:00:00 2024\n" + text + "\n");
            return place;
        }
        ++m_count;
        const QString name = QStringLiteral("%1.M%2P1.test:2,S").arg(1710000000 + m_count).arg(m_count);
        const QString file = place + QStringLiteral("/cur/") + name;
        write(file, message.text());
        return file;
    }

    // A contact folder of one .vcf text (a folder of one file in the Maildir
    // layouts, a .vcf file beside the mbox files in Thunderbird's).
    QString contacts(const QString &name, const QByteArray &vcards)
    {
        if (m_layout == Layout::Mbox) {
            const QString file = m_root + u'/' + name + QStringLiteral(".vcf");
            write(file, vcards);
            return file;
        }
        const QString dir = m_root + u'/' + name;
        QDir().mkpath(dir);
        write(dir + QStringLiteral("/cards.vcf"), vcards);
        return dir;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

private:
    static QString makeMaildir(const QString &dir)
    {
        for (const char *sub : {"cur", "new", "tmp"})
            QDir().mkpath(dir + u'/' + QLatin1String(sub));
        return dir;
    }
    static void touch(const QString &file)
    {
        if (!QFile::exists(file))
            write(file, {});
    }

    QString m_root;
    Layout m_layout;
    int m_count = 0;
};

// The folders of the store most tests use: Inbox{Clients}, Sent{Old},
// Drafts, Trash{X}, Outbox and the contact folder Contacts.
inline void writeStandardFolders(Writer &writer, const QByteArray &vcards = "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nEMAIL:ann@x.com\nEND:VCARD\n")
{
    for (const char *path : {"Inbox", "Inbox/Clients", "Sent", "Sent/Old", "Drafts", "Trash", "Trash/X", "Outbox"})
        writer.folder(QLatin1String(path));
    writer.contacts(QStringLiteral("Contacts"), vcards);
}

} // namespace TestMailStore
