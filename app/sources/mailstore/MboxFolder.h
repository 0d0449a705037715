#pragma once

#include "app/sources/mailstore/MailFolder.h"

#include <QHash>
#include <QStringList>

namespace MailStore {

// An mbox file, as Thunderbird keeps each folder: messages one after another,
// each begun by a "From " line after a blank line. An item is known by its
// Message-ID, or by a digest of its headers when it has none, since its place
// in the file moves whenever the mail program compacts the folder.
//
// The file is read, never mapped: a mail program may compact or truncate it
// while a window lists it, and a read then comes back short rather than
// ending the process.
class MboxFolder : public MailFolder
{
public:
    MboxFolder(const QString &file, const QString &relativePath, const QString &name);

    int count() override;
    std::optional<MailHeaders> headers(int index) override;
    std::optional<QByteArray> message(int index, qint64 maxBytes) override;
    int indexOfItem(const QString &itemKey) override;
    void refresh() override;

    // True for a file that is empty or begins as an mbox does.
    static bool isMbox(const QString &file);

private:
    struct Span {
        qint64 start = 0;     // the first header line
        qint64 headerEnd = 0; // after the blank line that ends the headers
        qint64 end = 0;       // before the next message's "From " line
    };
    void list();
    std::optional<QByteArray> readSpan(qint64 from, qint64 to);
    // The headers of one message with the id they give it.
    std::optional<MailHeaders> readItem(int index);

    QString m_file;
    bool m_listed = false;
    std::vector<Span> m_spans;
    QStringList m_keys; // the item keys found so far, by position
    QHash<QString, int> m_index;
    bool m_indexed = false;
};

} // namespace MailStore
