#pragma once

#include "app/sources/mailstore/MailFolder.h"

#include <QList>
#include <QStringList>

namespace MailStore {

// A contact folder: one .vcf file of one card or many, or a folder of such
// files (read in name order). The cards are read once per listing.
class VCardFolder : public MailFolder
{
public:
    // files: the .vcf files, full paths, in the order their cards are listed.
    VCardFolder(const QStringList &files, const QString &relativePath, const QString &name);

    int count() override;
    std::optional<ContactItem> contact(int index) override;
    void refresh() override;

    // A card file larger than this is not read.
    static constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

private:
    void list();

    QStringList m_files;
    bool m_listed = false;
    QList<ContactItem> m_contacts;
};

// A folder that only holds other folders (a mail program's account, a
// Thunderbird folder whose mbox file is missing), or one whose items are of
// another kind (a calendar): nothing to list.
class PlainFolder : public MailFolder
{
public:
    using MailFolder::MailFolder;
};

} // namespace MailStore
