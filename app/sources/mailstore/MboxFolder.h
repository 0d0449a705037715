#pragma once

#include "app/sources/mailstore/MailFolder.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace MimeMessage {
struct Headers;
}

namespace MailStore {

// An mbox file, as Thunderbird keeps each folder: messages one after another,
// each begun by a "From " line after a blank line. An item is known by its
// Message-ID, or by a digest of its headers when it has none, since its place
// in the file moves whenever the mail program compacts the folder.
//
// The file is read, never mapped: a mail program may compact or truncate it
// while a window lists it, and a read then comes back short rather than
// ending the process. Positions are those of the listing, so every read
// first confirms that the place still holds the message listed there (its
// "From " line, its id, and the next "From " line where it was); when it
// does not, the folder is listed again and the message found by its id.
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
        qint64 separator = 0;     // the "From " line
        qint64 start = 0;         // the first header line
        qint64 headerEnd = 0;     // after the blank line that ends the headers
        qint64 end = 0;           // before the blank line ahead of the next "From " line
        qint64 next = 0;          // the next "From " line, or the end of the file
        size_t separatorHash = 0; // of the "From " line, without its line end
    };
    enum class Outcome {
        Read,
        Changed,    // the place no longer holds the message listed there
        Unreadable, // not a message GMime reads, or larger than asked
    };
    void list();
    // The bytes of a listed place from its "From " line on, up to `to`, or
    // nothing when the file no longer holds as many.
    std::optional<QByteArray> readFrom(const Span &span, qint64 to) const;
    // Whether bytes read from a listed place's "From " line on still hold
    // the message listed there (its "From " line, and its id once known);
    // read takes its headers.
    Outcome confirmAt(int index, const QByteArray &bytes, MimeMessage::Headers &read);
    Outcome readHeadersAt(int index, MailHeaders &fields);
    Outcome readMessageAt(int index, qint64 maxBytes, QByteArray &bytes);
    // Lists the folder again after a change; the new position of the item
    // known by itemKey (a copy: the listing it came from is dropped), or -1.
    int listAgain(QString itemKey);

    QString m_file;
    bool m_listed = false;
    std::vector<Span> m_spans;
    QStringList m_keys; // the item keys found so far, by position
    QHash<QString, int> m_index;
    bool m_indexed = false;
};

} // namespace MailStore
