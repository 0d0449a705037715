/*
 * Reads every card of its files once per listing into m_contacts, in file order. count() and
 * contact() list on first use, and refresh() drops the cards so the next call reads the files
 * again. A file RegularFile::read does not fully read adds no cards.
 */
#include "app/sources/mailstore/VCardFolder.h"

#include "app/sources/mailstore/VCardReader.h"
#include "hbQDSupport/core/RegularFile.h"

namespace MailStore {

VCardFolder::VCardFolder(const QStringList &files, const QString &relativePath, const QString &name)
    : MailFolder(FolderKind::Contact, QStringLiteral("vcard"), relativePath, name), m_files(files)
{
}

void VCardFolder::list()
{
    if (m_listed)
        return;
    m_listed = true;
    for (const QString &file : m_files) {
        QByteArray bytes;
        if (RegularFile::read(file, MaxFileBytes, bytes) == RegularFile::Outcome::Read)
            m_contacts += VCardReader::read(bytes);
    }
}

void VCardFolder::refresh()
{
    m_listed = false;
    m_contacts.clear();
}

int VCardFolder::count()
{
    list();
    return int(m_contacts.size());
}

std::optional<ContactItem> VCardFolder::contact(int index)
{
    list();
    if (index < 0 || index >= m_contacts.size())
        return std::nullopt;
    return m_contacts.at(index);
}

} // namespace MailStore
