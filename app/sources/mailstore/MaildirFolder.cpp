#include "app/sources/mailstore/MaildirFolder.h"

#include "app/sources/mailstore/MimeMessage.h"
#include "hbQDSupport/core/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace MailStore {

namespace {

// The lines of a message file up to its first blank line, at most maxBytes:
// most header blocks fit the first read.
QByteArray readHeaderBlock(const QString &path, qint64 maxBytes)
{
    constexpr qint64 FirstRead = 16 * 1024;
    QByteArray bytes;
    for (const qint64 limit : {std::min(FirstRead, maxBytes), maxBytes}) {
        if (RegularFile::readStart(path, limit, bytes) != RegularFile::Outcome::Read)
            return {};
        const qsizetype lf = bytes.indexOf("\n\n");
        const qsizetype crlf = bytes.indexOf("\n\r\n");
        if (lf >= 0 || crlf >= 0) {
            bytes.truncate(lf >= 0 && (crlf < 0 || lf < crlf) ? lf + 2 : crlf + 3);
            return bytes;
        }
        if (bytes.size() < limit)
            return bytes; // the whole file is headers
    }
    return bytes;
}

// The delivery time a Maildir file name starts with (seconds since 1970).
QDateTime deliveryTime(const QString &unique)
{
    bool ok = false;
    const qint64 seconds = unique.section(u'.', 0, 0).toLongLong(&ok);
    return ok && seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime();
}

} // namespace

MaildirFolder::MaildirFolder(const QString &directory, const QString &relativePath, const QString &name)
    : MailFolder(FolderKind::Mail, QStringLiteral("maildir"), relativePath, name), m_directory(directory)
{
}

bool MaildirFolder::isMaildir(const QString &directory)
{
    // Links are not followed: a "cur" or "new" that links elsewhere makes no
    // Maildir.
    const QDir dir(directory);
    for (const char *sub : {"cur", "new"}) {
        const QFileInfo info(dir.filePath(QLatin1String(sub)));
        if (!info.isDir() || info.isSymLink())
            return false;
    }
    return true;
}

QString MaildirFolder::uniqueName(const QString &fileName)
{
    const qsizetype colon = fileName.indexOf(u':');
    return colon < 0 ? fileName : fileName.left(colon);
}

void MaildirFolder::list()
{
    if (m_listed)
        return;
    m_listed = true;
    struct Entry {
        QString unique;
        QString file;
    };
    std::vector<Entry> entries;
    for (const char *sub : {"new", "cur"}) {
        const QDir dir(m_directory + u'/' + QLatin1String(sub));
        // Names starting with "." are files a delivery is still writing. A
        // link is no message of the store, whatever it points at.
        for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted))
            entries.push_back({uniqueName(name), QLatin1String(sub) + u'/' + name});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.unique < b.unique; });
    m_files.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        m_files.append(entry.file);
}

void MaildirFolder::refresh()
{
    m_listed = false;
    m_indexed = false;
    m_files.clear();
    m_index.clear();
}

int MaildirFolder::count()
{
    list();
    return int(m_files.size());
}

int MaildirFolder::listAgain(QString itemKey)
{
    refresh();
    return indexOfItem(itemKey);
}

std::optional<MailHeaders> MaildirFolder::headers(int index)
{
    list();
    if (index < 0 || index >= m_files.size())
        return std::nullopt;
    QByteArray block = readHeaderBlock(pathOf(index), MaxHeaderBytes);
    if (block.isEmpty() && !QFileInfo::exists(pathOf(index))) {
        // Renamed as its flags changed, or moved from "new" to "cur"; an
        // empty or unreadable file lists nothing again.
        index = listAgain(keyOf(index));
        if (index < 0)
            return std::nullopt;
        block = readHeaderBlock(pathOf(index), MaxHeaderBytes);
    }
    MimeMessage::Headers read;
    if (block.isEmpty() || !MimeMessage::readHeaders(block, read))
        return std::nullopt;
    const QString unique = keyOf(index);
    read.fields.EntryID = itemId(unique);
    if (!read.fields.ReceivedTime.isValid())
        read.fields.ReceivedTime = deliveryTime(unique);
    if (!read.fields.ReceivedTime.isValid())
        read.fields.ReceivedTime = read.fields.SentOn;
    return read.fields;
}

std::optional<QByteArray> MaildirFolder::message(int index, qint64 maxBytes)
{
    list();
    if (index < 0 || index >= m_files.size())
        return std::nullopt;
    QByteArray bytes;
    RegularFile::Outcome outcome = RegularFile::read(pathOf(index), maxBytes, bytes);
    if (outcome == RegularFile::Outcome::NotReadable && !QFileInfo::exists(pathOf(index))) {
        index = listAgain(keyOf(index));
        if (index >= 0)
            outcome = RegularFile::read(pathOf(index), maxBytes, bytes);
    }
    if (outcome != RegularFile::Outcome::Read)
        return std::nullopt;
    return bytes;
}

int MaildirFolder::indexOfItem(const QString &itemKey)
{
    list();
    if (!m_indexed) {
        m_indexed = true;
        m_index.reserve(m_files.size());
        for (int i = 0; i < m_files.size(); ++i)
            m_index.insert(keyOf(i), i);
    }
    return m_index.value(itemKey, -1);
}

} // namespace MailStore
