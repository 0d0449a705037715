/*
 * Sends the client's messages over SMTP, one session per recipient. Send builds each message and
 * hands it to RunSmtpSession, which makes a SmtpChannel on MessageBuffer whose failure callback
 * records socket errors. converse walks the dialogue; greet handles EHLO, STARTTLS, HELO and
 * whether a login is possible, and authenticate runs AUTH LOGIN. Every command goes through
 * sendLine, then GetReplyCode, which sets rc and m_lastReply. quit ends a refused session but
 * keeps the refusal's code and text, so that sessionFailure can turn them into words.
 */
#include "hbQDSupport/mail/dvoESMTP.h"

#include "common/core/HbqdError.h"
#include "hbQDSupport/mail/MailSettings.h"
#include "hbQDSupport/mail/MimeText.h"
#include "hbQDSupport/mail/SmtpChannel.h"
#include "hbQDSupport/records/hbBase64.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <algorithm>

namespace {

// Marks the client busy for the length of a send; the event loop that runs
// inside the waits could otherwise start a second send on the same client.
class BusyScope
{
public:
    // The destructor clears the flag on every way out of the scope, including a return from the
    // middle of a session.
    explicit BusyScope(bool &busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_busy;
};

// Only the ASCII digits 0 to 9 count, because a reply code is three such digits and toInt reads
// them as a number.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

dvoESMTP::dvoESMTP(QObject *parent) : QObject(parent) {}

dvoESMTP::~dvoESMTP() = default;

dvoESMTP::MessageSettings dvoESMTP::messageSettings() const
{
    // This is aggregate initialisation in the field order of MessageSettings, so a field added
    // there must be added here in the same place and in setMessageSettings.
    return {m_mailServer, Domain, Port, AccountName, AccountPassword, UseAuthentication, Sender, SenderFriendly,
            CommandTimeout, CommandDataTimeout, MsgSubject, MsgReplyTo, MsgBody, MsgMimeVersion, MsgContentType,
            MsgContentEncoding, XMailer, XMimeOLE, Importance, Sensitivity, DispositionNotificationTo, XPriority};
}

void dvoESMTP::setMessageSettings(const MessageSettings &settings)
{
    m_mailServer = settings.mailServer;
    Domain = settings.domain;
    Port = settings.port;
    AccountName = settings.accountName;
    AccountPassword = settings.accountPassword;
    UseAuthentication = settings.useAuthentication;
    Sender = settings.sender;
    SenderFriendly = settings.senderFriendly;
    CommandTimeout = settings.commandTimeout;
    CommandDataTimeout = settings.commandDataTimeout;
    MsgSubject = settings.subject;
    MsgReplyTo = settings.replyTo;
    MsgBody = settings.body;
    MsgMimeVersion = settings.mimeVersion;
    MsgContentType = settings.contentType;
    MsgContentEncoding = settings.contentEncoding;
    XMailer = settings.xMailer;
    XMimeOLE = settings.xMimeOLE;
    Importance = settings.importance;
    Sensitivity = settings.sensitivity;
    DispositionNotificationTo = settings.dispositionNotificationTo;
    XPriority = settings.xPriority;
}

void dvoESMTP::setMailServer(const QString &host)
{
    m_mailServer = host;
    // A server named by its address is greeted with the address literal
    // (RFC 5321 4.1.3): the text after an address's first "." names nothing.
    QHostAddress address;
    if (address.setAddress(host.trimmed())) {
        address.setScopeId(QString());
        Domain = address.protocol() == QAbstractSocket::IPv6Protocol
                     ? QStringLiteral("[IPv6:") + address.toString() + u']'
                     : u'[' + address.toString() + u']';
        return;
    }
    // Example: "mail.example.org" gives Domain "example.org". A name without a "." leaves Domain
    // as it was.
    const qsizetype dot = host.indexOf(u'.');
    if (dot >= 0)
        Domain = host.mid(dot + 1);
}

void dvoESMTP::AddRecipient(const QString &s)
{
    m_recipientList.append(s);
}

void dvoESMTP::ClearRecipients()
{
    m_recipientList.clear();
    MessageBuffer.clear();
}

void dvoESMTP::AddCustomHeader(const QString &s)
{
    m_customHeaderList.append(s);
}

void dvoESMTP::ClearCustomHeaders()
{
    m_customHeaderList.clear();
}

bool dvoESMTP::Send()
{
    if (m_busy)
        return false;
    BusyScope busy(m_busy);
    m_failureReason.clear();
    // The list is copied because the waits inside a session run an event loop. Code run there
    // could change m_recipientList, but this loop keeps walking the list as it stood.
    const QStringList recipients = m_recipientList;
    bool allAccepted = !recipients.isEmpty();
    // With no recipients no session runs and rc keeps its old value; only the reason is set.
    if (recipients.isEmpty())
        m_failureReason = QStringLiteral("No recipient");
    for (const QString &recipient : recipients) {
        // A message that cannot be built fails only that recipient, and the loop goes on to the
        // next. m_failureReason is not cleared by a later success, so it ends up holding the last
        // failure's reason.
        try {
            BuildMessage(recipient);
        } catch (const HbqdError &error) {
            rc = RcMessageRefused;
            m_failureReason = error.message();
            allAccepted = false;
            continue;
        }
        if (!RunSmtpSession(recipient))
            allAccepted = false;
    }
    return allAccepted;
}

bool dvoESMTP::SendRawMessageText(const QString &s)
{
    if (m_busy)
        return false;
    const qsizetype headerEnd = s.indexOf(QLatin1String("\r\n\r\n"));
    if (headerEnd < 0)
        return false;
    const QStringView header = QStringView(s).left(headerEnd);
    const qsizetype to = header.indexOf(QLatin1String("To: "), 0, Qt::CaseInsensitive);
    if (to < 0)
        return false;
    const qsizetype lineEnd = header.indexOf(QLatin1String("\r\n"), to);
    if (lineEnd < 0)
        return false;
    const QString address = header.mid(to + 4, lineEnd - to - 4).trimmed().toString();
    m_failureReason.clear();
    if (MimeText::holdsLineBreak(address)) {
        rc = RcMessageRefused;
        m_failureReason = QStringLiteral("The address holds a line break");
        return false;
    }
    // The busy flag is set only once the text has passed its checks. The text becomes
    // m_messageText as given, with no builder involved.
    BusyScope busy(m_busy);
    m_messageText = s;
    return RunSmtpSession(address);
}

bool dvoESMTP::RunSmtpSession(const QString &recipient)
{
    // Leftover received text from an earlier session would otherwise be read as the first reply
    // line.
    MessageBuffer.clear();
    m_transcript.begin(m_mailServer, Port);
    m_lastReply.clear();
    m_socketFailure.clear();
    bool accepted = false;
    {
        // The callback keeps the first socket description of the session as the cause in
        // m_socketFailure, while the Winsock fields take each later error.
        SmtpChannel channel(MessageBuffer, [this](const SmtpChannel::Failure &failure) {
            m_winsockErrorNumber = failure.number;
            m_winsockErrorDescription = failure.description;
            m_winsockErrorCode = failure.code;
            m_winsockErrorSource = failure.source;
            if (m_socketFailure.isEmpty())
                m_socketFailure = failure.description;
        });
        // The channel is destroyed at the closing brace, which closes its connection before the
        // buffer it writes into is cleared.
        accepted = converse(channel, recipient);
    }
    MessageBuffer.clear();
    if (!accepted)
        m_failureReason = sessionFailure();
    return accepted;
}

QString dvoESMTP::sessionFailure() const
{
    // Each of the client's own codes maps to a fixed sentence; a server code falls through to the
    // reply text.
    switch (rc) {
    case RcConnectFailed:
        return m_socketFailure.isEmpty() ? QStringLiteral("No connection could be made") : m_socketFailure;
    case RcReplyTimedOut:
        return QStringLiteral("No answer from the server");
    case RcConnectionLost:
        return m_socketFailure.isEmpty() ? QStringLiteral("The connection was lost") : m_socketFailure;
    case RcMessageRefused:
        return QStringLiteral("The sender address or the domain holds a line break");
    case RcTlsFailed:
        return m_socketFailure.isEmpty()
                   ? QStringLiteral("The server offers no encryption, and the password is not sent unencrypted")
                   : m_socketFailure;
    case RcProtocolError:
        return QStringLiteral("The server's reply was too long");
    case RcAuthUnavailable:
        return QStringLiteral("The server offers no login, and the account's messages are not sent without one");
    default:
        break;
    }
    // The server's own words, without its code (the caller shows the code)
    // and without anything that is not plain text.
    QStringList words;
    // mid(4) drops the code and its separator. Example: "550-No such" and "550 user here" become
    // "No such user here".
    for (const QString &line : m_lastReply)
        words << line.mid(4).trimmed();
    QString text = words.join(u' ');
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    text = text.simplified();
    // Example: 400 characters of text become the first 299 plus an ellipsis, 300 in all.
    if (text.size() > MaxReasonLength)
        text = text.left(MaxReasonLength - 1) + QChar(0x2026);
    return text.isEmpty() ? QStringLiteral("The server refused the message") : QStringLiteral("The server answered: ") + text;
}

bool dvoESMTP::converse(SmtpChannel &channel, const QString &recipient)
{
    // This check comes before connecting, so a value holding a line break means nothing is sent.
    if (MimeText::holdsLineBreak(Domain) || MimeText::holdsLineBreak(Sender)) {
        rc = RcMessageRefused;
        return false;
    }
    if (!channel.connectToServer(m_mailServer, Port, ConnectTimeout)) {
        rc = RcConnectFailed;
        return false;
    }
    // On port 465 TLS starts before anything is read, so the greeting already arrives encrypted;
    // on other ports it is read in plain.
    if (Port == ImplicitTlsPort && !channel.startTls(m_mailServer, ExtraCaCertificates, ConnectTimeout)) {
        rc = RcTlsFailed;
        return false;
    }
    // A greeting other than 220 ends the session without QUIT, and rc keeps the server's code.
    if (!GetReplyCode(channel, CommandTimeout) || rc != 220)
        return false;
    if (!greet(channel))
        return false;
    // A refused sender or recipient ends the session there, so the user sees
    // the cause rather than a later code.
    if (!SendCommand(channel, QLatin1String("MAIL FROM: <") + Sender + u'>'))
        return false;
    if (rc >= 400)
        return quit(channel);
    if (!SendCommand(channel, QLatin1String("RCPT TO: <") + recipient + u'>'))
        return false;
    if (rc >= 400)
        return quit(channel);
    if (!SendCommand(channel, QStringLiteral("DATA")) || rc != 354)
        return false;
    if (!SendMessageData(channel) || rc != 250)
        return false;
    // expectClose comes first so that the server closing after its QUIT reply is not taken as a
    // failure. The QUIT reply's code is read but does not matter: the message was already
    // accepted.
    channel.expectClose();
    sendLine(channel, QStringLiteral("QUIT"));
    if (m_acceptedHandler)
        m_acceptedHandler();
    GetReplyCode(channel, CommandTimeout);
    return true;
}

bool dvoESMTP::greet(SmtpChannel &channel)
{
    const QString hello = QLatin1String("EHLO ") + Domain;
    if (!SendCommand(channel, hello))
        return false;
    // A reply line reads "250-STARTTLS" or "250 STARTTLS"; mid(4) leaves the keyword.
    bool extended = rc == 250;
    const bool offersTls = extended && std::any_of(m_lastReply.cbegin(), m_lastReply.cend(), [](const QString &line) {
        return line.mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0;
    });
    // After implicit TLS the channel is already encrypted, and a second STARTTLS is skipped.
    if (offersTls && !channel.isEncrypted()) {
        // The server can protect the session: never go on without that protection.
        if (!SendCommand(channel, QStringLiteral("STARTTLS")) || rc != 220)
            return false;
        if (!channel.startTls(m_mailServer, ExtraCaCertificates, CommandTimeout)) {
            rc = RcTlsFailed;
            return false;
        }
        // EHLO is sent again after TLS, and m_lastReply then holds the reply given inside TLS,
        // which the AUTH check below reads.
        if (!SendCommand(channel, hello))
            return false;
        extended = rc == 250;
    }
    if (!UseAuthentication)
        return extended || SendCommand(channel, QLatin1String("HELO ") + Domain);
    // The account logs in: a server that cannot take the login (no EHLO, no
    // AUTH in its reply) would relay the message without it, so none goes.
    const bool offersAuth = extended && std::any_of(m_lastReply.cbegin(), m_lastReply.cend(), [](const QString &line) {
        // This matches "AUTH", "AUTH LOGIN PLAIN" and "AUTH=LOGIN", but not a longer word such as
        // "AUTHX".
        const QString keyword = line.mid(4).trimmed();
        return keyword.compare(QLatin1String("AUTH"), Qt::CaseInsensitive) == 0
            || keyword.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive)
            || keyword.startsWith(QLatin1String("AUTH="), Qt::CaseInsensitive);
    });
    if (!offersAuth) {
        rc = RcAuthUnavailable;
        return quit(channel);
    }
    return authenticate(channel);
}

bool dvoESMTP::authenticate(SmtpChannel &channel)
{
    // The password may go in plain only to a loopback peer or to a server that the setting allows;
    // otherwise the session ends with RcTlsFailed.
    if (!channel.isEncrypted() && !channel.peerIsLoopback() && !MailSettings::clearTextLoginAllowed(m_mailServer)) {
        rc = RcTlsFailed;
        return quit(channel);
    }
    // Only a 334 asks for the next part; anything else and the name and the
    // password stay unsaid.
    if (!SendCommand(channel, QStringLiteral("AUTH LOGIN")))
        return false;
    if (rc != 334)
        return quit(channel);
    if (!SendCommand(channel, hbBase64::EncodeStr64(AccountName)))
        return false;
    if (rc != 334)
        return quit(channel);
    if (!SendCommand(channel, hbBase64::EncodeStr64(AccountPassword)))
        return false;
    // A reply such as 235 ends the login successfully; 535 ends the session through quit, and rc
    // keeps 535.
    return rc < 400 || quit(channel);
}

bool dvoESMTP::quit(SmtpChannel &channel)
{
    // SendCommand overwrites rc and m_lastReply with the QUIT reply, so both are saved here and
    // put back for sessionFailure. The result is always false, so callers can write "return
    // quit(channel)".
    const qint16 refusal = rc;
    const QStringList refusalReply = m_lastReply;
    channel.expectClose();
    SendCommand(channel, QStringLiteral("QUIT"));
    rc = refusal;
    m_lastReply = refusalReply;
    return false;
}

bool dvoESMTP::SendCommand(SmtpChannel &channel, const QString &command)
{
    sendLine(channel, command);
    return GetReplyCode(channel, CommandTimeout);
}

void dvoESMTP::sendLine(SmtpChannel &channel, const QString &command)
{
    m_transcript.command(command);
    // Each command goes out as UTF-8 followed by CR LF.
    channel.send(command.toUtf8() + "\r\n");
}

bool dvoESMTP::SendMessageData(SmtpChannel &channel)
{
    {
        // Handed to the socket and let go before the wait for the reply.
        const QByteArray data = MimeText::smtpData(m_messageText);
        m_transcript.messageData(data.size());
        channel.send(data);
    }
    return GetReplyCode(channel, CommandDataTimeout);
}

bool dvoESMTP::GetReplyCode(SmtpChannel &channel, int timeoutSeconds)
{
    m_lastReply.clear();
    // The time-out bounds the whole reply: a peer that trickles continuation
    // lines cannot hold the session past it.
    const QDeadlineTimer deadline(qint64(timeoutSeconds) * 1000);
    qsizetype received = 0;
    for (;;) {
        const std::optional<QString> line = channel.readLine(deadline, MaxReplyLineLength);
        if (!line) {
            // A missing line is sorted by its cause: time-out becomes 998, overflow 994, and
            // anything else, such as a closed or failed socket, 997.
            switch (channel.abandoned()) {
            case SmtpChannel::Abandon::TimedOut: rc = RcReplyTimedOut; break;
            case SmtpChannel::Abandon::Overflow: rc = RcProtocolError; break;
            default: rc = RcConnectionLost; break;
            }
            return false;
        }
        // The 2 counts the CR LF that readLine strips. The line limit is checked before the line
        // is stored, so a 501st line ends the session.
        received += line->size() + 2;
        if (m_lastReply.size() >= MaxReplyLines || received > MaxReplyCharacters) {
            rc = RcProtocolError;
            return false;
        }
        m_lastReply.append(*line);
        m_transcript.reply(*line);
        // The final line of a reply: three digits, then a blank or nothing.
        const bool coded = line->size() >= 3 && isDigit(line->at(0)) && isDigit(line->at(1)) && isDigit(line->at(2));
        // "250-..." continues the reply; "250 OK" or a bare "250" ends it and sets rc to 250.
        if (coded && (line->size() == 3 || line->at(3) == u' ')) {
            rc = qint16(line->left(3).toInt());
            return true;
        }
    }
}
