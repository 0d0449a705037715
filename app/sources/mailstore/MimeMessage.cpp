// GMime's headers come first: glib names members as Qt's keywords are spelled.
#include <gmime/gmime.h>

#include "app/sources/mailstore/MimeMessage.h"

#include <QCryptographicHash>
#include <mutex>

namespace MimeMessage {

namespace {

void initialiseOnce()
{
    // call_once runs g_mime_init() exactly once in the process, even when several threads parse at
    // the same time.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Drops a GObject reference on every way out.
template <typename T>
class Ref
{
public:
    // Takes over one reference; copying is deleted so no reference is ever dropped twice.
    explicit Ref(T *object = nullptr) : m_object(object) {}
    ~Ref()
    {
        if (m_object)
            g_object_unref(m_object);
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    T *get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object;
};

QString text(const char *utf8)
{
    // A null C string gives a null QString, not an empty one.
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The stream and parser references are dropped on return. The message, or null when GMime cannot
// build one, belongs to the caller, and each caller holds it in a Ref.
GMimeMessage *parse(const QByteArray &bytes)
{
    initialiseOnce();
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    return g_mime_parser_construct_message(parser.get(), nullptr);
}

// Groups are flattened into their member mailboxes, recursively; a null list adds nothing, and
// names and addresses are trimmed.
void appendMailboxes(InternetAddressList *list, QList<MailStore::MailAddress> &out)
{
    if (!list)
        return;
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress *address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            appendMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), out);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            out.append({text(internet_address_get_name(address)).trimmed(),
                        text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))).trimmed()});
        }
    }
}

QDateTime localTime(GDateTime *date)
{
    if (!date)
        return {};
    // Unix seconds become a local QDateTime; a null date gives an invalid one.
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date));
}

// The time the last server took the message in: the date after the last ";"
// of the topmost Received header.
QDateTime receivedTime(GMimeObject *message)
{
    // GMime returns the first Received header, which is the topmost. For "from a by b; <date>",
    // the text after the last ';' is decoded.
    const char *received = g_mime_object_get_header(message, "Received");
    if (!received)
        return {};
    const QByteArray value(received);
    const qsizetype semicolon = value.lastIndexOf(';');
    return semicolon < 0 ? QDateTime() : decodeDate(value.mid(semicolon + 1));
}

QString rawHeader(GMimeHeaderList *headers, const char *name)
{
    GMimeHeader *header = g_mime_header_list_get_header(headers, name);
    // The raw, undecoded value is used, so the digest does not depend on charset decoding; a
    // missing header counts as empty.
    return header ? text(g_mime_header_get_raw_value(header)).trimmed() : QString();
}

// Mail programs rewrite their status headers in place; these do not change.
QString headerDigest(GMimeObject *message)
{
    GMimeHeaderList *headers = g_mime_object_get_header_list(message);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char *name : {"From", "To", "Cc", "Date", "Subject"}) {
        hash.addData(rawHeader(headers, name).toUtf8());
        // The separator keeps field boundaries in the hash, so "ab" in From with an empty To
        // hashes apart from "a" and "b".
        hash.addData("\n");
    }
    return QStringLiteral("sha1:") + QString::fromLatin1(hash.result().toHex());
}

// The flags keep the first HTML and the first plain part found, whatever later parts hold.
struct BodyParts {
    MailStore::MailBodies bodies;
    bool haveHtml = false;
    bool havePlain = false;
};

// g_mime_message_foreach() calls this for each part. Non-text parts, attachments and text subtypes
// other than html and plain are skipped.
void collectBody(GMimeObject *, GMimeObject *part, gpointer data)
{
    auto *found = static_cast<BodyParts *>(data);
    if (!GMIME_IS_TEXT_PART(part) || g_mime_part_is_attachment(GMIME_PART(part)))
        return;
    GMimeContentType *type = g_mime_object_get_content_type(part);
    const bool html = g_mime_content_type_is_type(type, "text", "html");
    const bool plain = g_mime_content_type_is_type(type, "text", "plain");
    if ((html && found->haveHtml) || (plain && found->havePlain) || (!html && !plain))
        return;
    char *decoded = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
    const QString content = text(decoded);
    // The decoded text is a copy GMime allocates; it is freed once converted to a QString.
    g_free(decoded);
    if (html) {
        found->bodies.HTMLBody = content;
        found->haveHtml = true;
    } else {
        found->bodies.Body = content;
        found->havePlain = true;
    }
}

} // namespace

QDateTime decodeDate(const QByteArray &text)
{
    initialiseOnce();
    GDateTime *date = g_mime_utils_header_decode_date(text.trimmed().constData());
    const QDateTime local = localTime(date);
    // The GDateTime is unreffed here only after localTime() has converted it.
    if (date)
        g_date_time_unref(date);
    return local;
}

bool readHeaders(const QByteArray &headerBlock, Headers &out)
{
    // A header block alone ends at its blank line; GMime wants one to see an
    // empty body after it.
    QByteArray bytes = headerBlock;
    if (!bytes.endsWith("\n\n") && !bytes.endsWith("\r\n\r\n"))
        bytes.append("\n\n");
    Ref<GMimeMessage> message(parse(bytes));
    if (!message)
        return false;
    GMimeObject *object = GMIME_OBJECT(message.get());

    MailStore::MailHeaders &fields = out.fields;
    QList<MailStore::MailAddress> from;
    appendMailboxes(g_mime_message_get_from(message.get()), from);
    // Only the first mailbox of From is taken as the sender.
    if (!from.isEmpty()) {
        fields.senderAddress = from.first().address;
        fields.SenderName = from.first().text();
    }
    // Cleared because out may hold a previous message's recipients; To, Cc and Bcc follow in that
    // order.
    fields.recipients.clear();
    for (GMimeAddressType type : {GMIME_ADDRESS_TYPE_TO, GMIME_ADDRESS_TYPE_CC, GMIME_ADDRESS_TYPE_BCC})
        appendMailboxes(g_mime_message_get_addresses(message.get(), type), fields.recipients);
    fields.Subject = text(g_mime_message_get_subject(message.get()));
    fields.SentOn = localTime(g_mime_message_get_date(message.get()));
    fields.ReceivedTime = receivedTime(object);

    const QString messageId = text(g_mime_message_get_message_id(message.get())).trimmed();
    out.identity = messageId.isEmpty() ? headerDigest(object) : messageId;
    return true;
}

MailStore::MailBodies readBodies(const QByteArray &message)
{
    // Bytes GMime cannot parse give empty bodies.
    Ref<GMimeMessage> parsed(parse(message));
    BodyParts found;
    if (parsed)
        g_mime_message_foreach(parsed.get(), collectBody, &found);
    return found.bodies;
}

} // namespace MimeMessage
