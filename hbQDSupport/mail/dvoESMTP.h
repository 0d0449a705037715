#pragma once

#include "hbQDSupport/mail/SmtpTranscript.h"
#include "hbQDSupport/mail/dvoESMTPAttachment.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class SmtpChannel;

// The system's mail transport: sends the message its properties describe to
// each recipient, one SMTP session per recipient (connect, greeting, EHLO or
// HELO, STARTTLS when offered, optional AUTH LOGIN, MAIL FROM, RCPT TO, DATA,
// the message, QUIT). Port 465 speaks TLS from the first byte. The password
// never travels unencrypted except to a loopback address or a server the
// ClearTextLoginServers setting names. An account that authenticates never
// sends without AUTH: when the server refuses EHLO or offers no AUTH, the
// session ends there (RcAuthUnavailable); HELO serves only accounts that do
// not log in. A refusal of the password, of MAIL
// FROM or of RCPT TO ends the session with QUIT and leaves that code in rc.
// Replies are bounded in time (the whole reply), line length, lines and
// characters. The client owns its socket. While it waits for the
// server it runs a local event loop, so the hosting window stays responsive;
// it is not re-entrant: a Send or SendRawMessageText started while one runs is
// refused, and the client must not be destroyed from inside such a wait.
//
// Message settings: every property keeps its value until it is set again. A
// caller that lends one client to many messages keeps its own values
// (messageSettings) once it has set the client up and puts them back before
// each message (setMessageSettings), so every message starts from the
// caller's sender, account, time-outs and headers and no message file's
// values reach the next message.
class dvoESMTP : public QObject
{
    Q_OBJECT

public:
    // rc values of our own, beside the server's reply codes.
    static constexpr qint16 RcConnectFailed = 999;  // no connection was made (refused, unreachable, bad port, connect time-out)
    static constexpr qint16 RcReplyTimedOut = 998;  // no complete reply line within the time limit
    static constexpr qint16 RcConnectionLost = 997; // socket error or connection closed during the session
    static constexpr qint16 RcMessageRefused = 996; // an address or header value holds CR or LF: nothing was sent
    static constexpr qint16 RcTlsFailed = 995;      // the TLS handshake or the certificate check failed, or
                                                    // the password would have gone unencrypted
    static constexpr qint16 RcProtocolError = 994;  // a reply broke the bounds below
    static constexpr qint16 RcAuthUnavailable = 993; // UseAuthentication is set but the server offers no AUTH
                                                     // (EHLO refused, or no AUTH in its reply): nothing was sent

    // A reply longer than any of these ends the session (RcProtocolError).
    static constexpr qsizetype MaxReplyLineLength = 4096; // characters of one line, CR LF aside
    static constexpr qsizetype MaxReplyLines = 500;
    static constexpr qsizetype MaxReplyCharacters = 256 * 1024;
    // The longest failure reason FailureReason gives (a server may say much more).
    static constexpr qsizetype MaxReasonLength = 300;
    // RFC 2046's longest boundary.
    static constexpr qsizetype MaxBoundaryLength = 70;
    // The port of implicit TLS (RFC 8314).
    static constexpr qint32 ImplicitTlsPort = 465;

    explicit dvoESMTP(QObject *parent = nullptr);
    ~dvoESMTP() override;

    // Everything a message file can set on the client, through its header
    // lines or the account it names.
    struct MessageSettings
    {
        QString mailServer, domain;
        qint32 port = 25;
        QString accountName, accountPassword;
        bool useAuthentication = false;
        QString sender, senderFriendly;
        qint32 commandTimeout = 60, commandDataTimeout = 900;
        QString subject, replyTo, body, mimeVersion, contentType, contentEncoding;
        QString xMailer, xMimeOLE, importance, sensitivity, dispositionNotificationTo;
        qint16 xPriority = 0;
    };
    MessageSettings messageSettings() const;
    void setMessageSettings(const MessageSettings &settings);

    // Received text not yet taken as reply lines.
    QString MessageBuffer;

    // The n-th raw message (1-based); empty text when there is none.
    QString RawMessage(int n = 1) const;
    // The n-th attachment part (1-based); throws HbqdError when out of range.
    std::shared_ptr<dvoESMTPAttachment> Attachment(int n = 1) const;
    const QList<std::shared_ptr<dvoESMTPAttachment>> &Attachments() const { return m_attachments; }
    const QStringList &RawMessages() const { return m_rawMessages; }

    QString OutputFileName;
    qint16 XPriority = 0;
    QString XMailer = QStringLiteral("dvoESMTP v2.0");
    QString XMimeOLE = QStringLiteral("dvoESMTP v2.0");

    // The last socket error; never cleared.
    qint16 WinsockErrorNumber() const { return m_winsockErrorNumber; }
    QString WinsockErrorDescription() const { return m_winsockErrorDescription; }
    qint32 WinsockErrorCode() const { return m_winsockErrorCode; }
    QString WinsockErrorSource() const { return m_winsockErrorSource; }

    // Writing a host name with a "." also sets Domain to the text after its
    // first "."; writing an address sets it to the address literal
    // ("[127.0.0.1]", "[IPv6:::1]").
    void setMailServer(const QString &host);
    QString MailServer() const { return m_mailServer; }

    qint32 Port = 25; // outside 1..65535 the connection fails (rc 999)
    QString AccountName;
    QString AccountPassword;
    QString Sender;
    QString SenderFriendly;
    QString Boundary;
    QString Domain = QStringLiteral("localhost"); // sent with EHLO and HELO
    bool UseAuthentication = false;
    qint32 ConnectTimeout = 60;      // seconds to wait for the connection
    qint32 CommandTimeout = 60;      // seconds to wait for each whole reply
    qint32 CommandDataTimeout = 900; // seconds to wait for the whole reply to the message
    qint32 ExecutionTime = 300;      // kept only
    QString MsgRecipients;           // kept only
    QString MsgSubject;
    QString MsgReplyTo;
    QString MsgBody;
    QString MsgMimeVersion = QStringLiteral("1.0");
    QString MsgContentType = QStringLiteral("text/plain");
    QString MsgContentEncoding = QStringLiteral("7bit");
    QString MsgBoundary;             // kept only
    qint16 ErrorCode = 0;            // kept only
    qint16 rc = 0;                   // reply code of the last command, or one of the Rc values above
    QString Importance;
    QString Sensitivity;
    QString DispositionNotificationTo;

    // Certificates trusted beside the system's store when the server's
    // certificate is checked after STARTTLS. Empty in the programs; a test
    // (or a site with a private CA) is the only one that sets it.
    QList<QSslCertificate> ExtraCaCertificates;

    void AddRecipient(const QString &s);
    void ClearRecipients(); // also discards received text not yet read
    void AddCustomHeader(const QString &s); // a whole header line: name, ": ", value
    void ClearCustomHeaders();

    // One session per recipient, in order; a failed session does not stop the
    // next. True only when there was at least one recipient and the server
    // accepted every message (250 after the data). rc keeps the last reply
    // code. False, without any session, while another send of this client runs.
    bool Send();

    // Builds the message of the nIDX-th recipient and writes it to
    // OutputFileName, replacing the file. Throws HbqdError for an index out
    // of range, a file that cannot be written or a refused header value.
    void WriteRawMessageFile(int nIDX = 1);
    // Appends the message of every recipient to RawMessages. Throws HbqdError
    // for a refused header value.
    void CreateRawMessages();

    // Why the last failed message of the last Send or SendRawMessageText
    // failed, in words: the socket's reason ("Connection refused"), "No
    // answer from the server", the server's reply text, or why the message
    // was refused before any session. Empty when every message was accepted.
    QString FailureReason() const { return m_failureReason; }

    // Called once for every message the server accepts, before the session's
    // QUIT is answered: the QUIT is already on its way, so what the handler
    // does (recording the message as sent) overlaps the server's closing of
    // the session instead of following it. Empty: nothing is called.
    void setAcceptedHandler(std::function<void()> handler) { m_acceptedHandler = std::move(handler); }

    // Sends a finished message text to the address of its To line. True only
    // when the server accepted it; false without a session when the text has
    // no header block or no To line ending in CR LF, or while another send runs.
    bool SendRawMessageText(const QString &s);

    // Build a part of the file and append it. Throw HbqdError when the file
    // cannot be read, or when it would bring the files of the message beyond
    // the "AttachmentSizeLimitMB" setting together; then no part is added.
    // An empty optional text is "not given". A file this client encoded
    // before with the same settings, unchanged since (size and time of
    // change), is not read again: a queue's copies share one part.
    void AddAttachment(const QString &sFileName, const QString &sContentType = {},
                       const QString &sContentTypeName = {});
    void AddAttachmentAsInline(const QString &sFileName, const QString &sContentID = {},
                               const QString &sContentType = {}, const QString &sContentTypeName = {});
    void ClearAttachments();
    void ClearRawMessages();

private:
    struct BodyForm
    {
        QString contentType;
        QString transferEncoding;
        QString text;
    };

    // Builders: MessageText for one recipient. They throw HbqdError when a
    // header value or the address holds a line break.
    void BuildMessage(const QString &recipient);
    void BuildPlainMessage(const QString &recipient);
    void BuildMimeMessage(const QString &recipient);
    QString relatedBoundary() const;
    static QString multipartType(const QString &subtype, const QString &boundary, const QString &rootType = {});
    // Each part after its delimiter line, then the closing delimiter.
    static void appendParts(QString &text, const QList<const dvoESMTPAttachment *> &parts, const QString &boundary);
    QString leadingHeaders(const QString &recipient);
    QString informationHeaders() const;
    QString customHeaderLines() const;
    BodyForm bodyForm();
    void appendPart(std::shared_ptr<dvoESMTPAttachment> part);
    void trimPartCache(qint64 limit);

    // The SMTP dialogue. Each exchange sets rc and tells whether a reply came.
    bool RunSmtpSession(const QString &recipient);
    bool converse(SmtpChannel &channel, const QString &recipient);
    bool greet(SmtpChannel &channel);
    bool authenticate(SmtpChannel &channel);
    // Ends a session the server refused politely; rc keeps the refusal's code.
    bool quit(SmtpChannel &channel);
    bool SendCommand(SmtpChannel &channel, const QString &command);
    void sendLine(SmtpChannel &channel, const QString &command);
    bool SendMessageData(SmtpChannel &channel);
    bool GetReplyCode(SmtpChannel &channel, int timeoutSeconds);
    // The failed session's reason in words, from rc and what the session saw.
    QString sessionFailure() const;

    QString m_mailServer = QStringLiteral("localhost");
    qint16 m_winsockErrorNumber = 0;
    QString m_winsockErrorDescription;
    qint32 m_winsockErrorCode = 0;
    QString m_winsockErrorSource;

    QStringList m_recipientList;
    QStringList m_customHeaderList;
    QList<std::shared_ptr<dvoESMTPAttachment>> m_attachments;
    qint64 m_attachedBytes = 0; // file bytes of m_attachments, bounded by the attachment limit
    // Parts made by this client, by file and part settings, with the file's
    // time of change when it was read.
    struct CachedPart
    {
        std::shared_ptr<dvoESMTPAttachment> part;
        QDateTime modified;
        quint64 lastUse = 0;
    };
    QHash<QString, CachedPart> m_partCache;
    quint64 m_partUses = 0;
    QStringList m_rawMessages;
    QString m_messageText;   // what the next session sends after DATA
    QStringList m_lastReply; // the lines of the last reply
    QString m_socketFailure; // the socket's reason, when it failed during this session
    QString m_failureReason;
    SmtpTranscript m_transcript;
    bool m_busy = false;
    std::function<void()> m_acceptedHandler;
};
