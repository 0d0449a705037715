// The sending half of qdMessage: the header map onto the mail client, the
// sending account a message names, and the send itself.
#include "hbQDSupport/engine/qdMessage.h"

#include "hbQDSupport/records/GeneralUtilities.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/mail/MimeText.h"
#include "common/core/NumberRounding.h"
#include "hbQDSupport/engine/MailAccounts.h"
#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QHash>
#include <limits>

namespace {

// The number a header value starts with, rounded half to even; a value
// outside the setting's range is an overflow.
template <typename T>
T wholeNumber(const QString &value)
{
    const double n = roundHalfEven(GeneralUtilities::leadingNumber(value));
    if (!(n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max()))
        throw HbqdError(HbqdError::Overflow, QStringLiteral("Overflow"));
    return T(n);
}

using HeaderSetter = void (*)(dvoESMTP &, const QString &);

// Header names (upper case) that set a client property instead of going out
// as a custom header line.
const QHash<QString, HeaderSetter> &headerMap()
{
    static const QHash<QString, HeaderSetter> map = {
        {QStringLiteral("SUBJECT"), [](dvoESMTP &c, const QString &v) { c.MsgSubject = v; }},
        {QStringLiteral("CONTENT-TYPE"), [](dvoESMTP &c, const QString &v) { c.MsgContentType = v; }},
        {QStringLiteral("FRIENDLY"), [](dvoESMTP &c, const QString &v) { c.SenderFriendly = v; }},
        {QStringLiteral("SENDER"), [](dvoESMTP &c, const QString &v) { c.Sender = v; }},
        {QStringLiteral("REPLY-TO"), [](dvoESMTP &c, const QString &v) { c.MsgReplyTo = v; }},
        {QStringLiteral("CONTENT-ENCODING"), [](dvoESMTP &c, const QString &v) { c.MsgContentEncoding = v; }},
        {QStringLiteral("MIME-VERSION"), [](dvoESMTP &c, const QString &v) { c.MsgMimeVersion = v; }},
        {QStringLiteral("DATATIMEOUT"),
         [](dvoESMTP &c, const QString &v) { c.CommandDataTimeout = wholeNumber<qint32>(v); }},
        {QStringLiteral("TIMEOUT"), [](dvoESMTP &c, const QString &v) { c.CommandTimeout = wholeNumber<qint32>(v); }},
        {QStringLiteral("X-MAILER"), [](dvoESMTP &c, const QString &v) { c.XMailer = v; }},
        {QStringLiteral("X-MIMEOLE"), [](dvoESMTP &c, const QString &v) { c.XMimeOLE = v; }},
        {QStringLiteral("IMPORTANCE"), [](dvoESMTP &c, const QString &v) { c.Importance = v; }},
        {QStringLiteral("SENSITIVITY"), [](dvoESMTP &c, const QString &v) { c.Sensitivity = v; }},
        {QStringLiteral("DISPOSITION-NOTIFICATION-TO"),
         [](dvoESMTP &c, const QString &v) { c.DispositionNotificationTo = v; }},
        {QStringLiteral("X-PRIORITY"), [](dvoESMTP &c, const QString &v) { c.XPriority = wholeNumber<qint16>(v); }},
        // Catalog lines describe the message to the programs and are never sent.
        {QStringLiteral("TSL-CATALOG-CATEGORY"), [](dvoESMTP &, const QString &) {}},
        {QStringLiteral("TSL-CATALOG-DESCRIPTION"), [](dvoESMTP &, const QString &) {}},
    };
    return map;
}

void applyHeader(dvoESMTP &client, const QString &name, const QString &value)
{
    const HeaderSetter setter = headerMap().value(name.toUpper());
    if (setter)
        setter(client, value);
    else
        client.AddCustomHeader(name + QStringLiteral(": ") + value);
}

// One client often serves a whole queue: what a message file may request for
// itself alone starts empty for every message, so it never reaches the next.
void resetPerMessageHeaders(dvoESMTP &client)
{
    client.MsgReplyTo.clear();
    client.Importance.clear();
    client.XPriority = 0;
    client.Sensitivity.clear();
    client.DispositionNotificationTo.clear();
}

} // namespace

bool qdMessage::LoadMailAccountByEmail(const QString &email)
{
    const std::shared_ptr<qdsmtpaccounts> account = MailAccounts::byEmail(Connection, email);
    if (!account)
        return false;
    MailAccounts::setUpClient(*esmtp, *account);
    return true;
}

qint32 qdMessage::Send()
{
    if (m_unreadableFile)
        return HbqdError::FileNotFound;
    if (!esmtp)
        throw HbqdError(HbqdError::ObjectRequired, QStringLiteral("Object required"));
    dvoESMTP &client = *esmtp;

    const bool merge = !m_replacementVariables.isEmpty();
    const QDateTime now = QDateTime::currentDateTime(); // one moment for the subject and the body
    const QString body = merge ? mergedBody(now) : MessageBody;
    const QString subject = merge ? ReplaceMergeFields(Subject, now) : Subject;

    if (OverrideSendingAccount) {
        for (const auto &parm : std::as_const(m_messageParameters)) {
            if (parm->Name.compare(u"MAILACCOUNT", Qt::CaseInsensitive) == 0) {
                LoadMailAccountByEmail(parm->Value);
                break;
            }
        }
    }

    client.MsgContentType = ContentType;
    client.MsgSubject = subject;
    client.MsgBody = body;
    resetPerMessageHeaders(client);
    client.ClearCustomHeaders();
    for (const auto &parm : std::as_const(m_messageParameters)) {
        // The subject is the message's own text, merged as the body is; the
        // client still refuses a merged value that holds a line break.
        const bool mergedLine = merge && MessageFileFormat::isSubjectLine(parm->Name);
        applyHeader(client, parm->Name, mergedLine ? mergedSubjectLine(parm->Value, now) : parm->Value);
    }

    client.ClearAttachments();
    for (const auto &parm : std::as_const(m_attachments))
        client.AddAttachment(parm->Value);
    for (const auto &parm : std::as_const(m_inlineAttachments)) {
        const QStringList parts = parm->Value.split(u',');
        if (parts.size() == 2)
            client.AddAttachmentAsInline(qdMessageParm::trimBlanks(parts[0]), qdMessageParm::trimBlanks(parts[1]));
    }

    client.ClearRecipients();
    if (MimeText::isBlank(Recipient))
        Recipient = contact().Email;
    client.AddRecipient(Recipient);

    if (client.Send())
        return 0;
    return client.rc != 0 ? client.rc : -1;
}
