#pragma once

#include "app/sources/mailstore/MailFolder.h"

#include <QHash>
#include <QStringList>

namespace MailStore {

// A Maildir: one file per message in its "new" and "cur" folders. An item is
// known by the file's unique name without the flags after ":", which the
// mail programs change as a message is read, answered or moved from "new" to
// "cur". A file no longer where the listing found it is looked for again
// by that name in a new listing.
class MaildirFolder : public MailFolder
{
public:
    MaildirFolder(const QString &directory, const QString &relativePath, const QString &name);

    int count() override;
    std::optional<MailHeaders> headers(int index) override;
    std::optional<QByteArray> message(int index, qint64 maxBytes) override;
    int indexOfItem(const QString &itemKey) override;
    void refresh() override;

    // True when the folder holds a Maildir's "cur" and "new".
    static bool isMaildir(const QString &directory);
    // A file name's unique part: the text before its flags.
    static QString uniqueName(const QString &fileName);

private:
    void list();
    QString pathOf(int index) const { return m_directory + u'/' + m_files.at(index); }
    QString keyOf(int index) const { return uniqueName(m_files.at(index).mid(4)); }
    // Lists the folder again; the new position of the item known by itemKey
    // (a copy: the listing it came from is dropped), or -1.
    int listAgain(QString itemKey);

    QString m_directory;
    bool m_listed = false;
    QStringList m_files; // "cur/<name>" and "new/<name>", by unique name
    QHash<QString, int> m_index;
    bool m_indexed = false;
};

} // namespace MailStore
