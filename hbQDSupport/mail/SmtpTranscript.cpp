/*
 * Writes an SMTP session to the debug log and hides what an AUTH exchange carries. begin resets
 * the masking for a new session. command routes every line through shown, which logs AUTH with at
 * most its mechanism and opens the exchange. reply closes the exchange on a final reply line whose
 * code is not 334, so the masking follows the dialogue.
 */
#include "hbQDSupport/mail/SmtpTranscript.h"

#include "hbQDSupport/SupportLogging.h"

#include <QStringList>

void SmtpTranscript::begin(const QString &host, int port)
{
    m_inAuth = false;
    qCDebug(lcSmtp).noquote() << "session with" << host + u':' + QString::number(port);
}

void SmtpTranscript::command(const QString &line)
{
    const QString text = shown(line);
    qCDebug(lcSmtp).noquote() << "C:" << text;
}

void SmtpTranscript::messageData(qsizetype bytes)
{
    qCDebug(lcSmtp).noquote() << "C: <message," << bytes << "bytes>";
}

void SmtpTranscript::reply(const QString &line)
{
    // The last line of a reply: three digits, then a blank or nothing.
    const auto digit = [&line](int i) { return line.at(i) >= u'0' && line.at(i) <= u'9'; };
    // A continuation line such as "334-..." leaves the exchange open, and so does a final "334
    // ..."; a final "235 ..." or "535 ..." ends it, and later commands are logged as written.
    const bool last = line.size() >= 3 && digit(0) && digit(1) && digit(2) && (line.size() == 3 || line.at(3) == u' ');
    if (last && !line.startsWith(QLatin1String("334")))
        m_inAuth = false;
    qCDebug(lcSmtp).noquote() << "S:" << line;
}

QString SmtpTranscript::shown(const QString &command)
{
    if (m_inAuth)
        return Mask;
    // Most commands are not AUTH: their first word says so without splitting them.
    const QStringView trimmed = QStringView(command).trimmed();
    qsizetype firstWordEnd = 0;
    while (firstWordEnd < trimmed.size() && !trimmed.at(firstWordEnd).isSpace())
        ++firstWordEnd;
    if (trimmed.first(firstWordEnd).compare(QLatin1String("AUTH"), Qt::CaseInsensitive) != 0)
        return command;
    // simplified collapses runs of blanks, so "AUTH  PLAIN  xyz" becomes the words AUTH, PLAIN,
    // xyz. The log then shows "AUTH PLAIN ****". A bare "AUTH LOGIN" is shown whole but still
    // opens the exchange, so the name and password lines that follow show as the mask.
    const QStringList words = command.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first().compare(QLatin1String("AUTH"), Qt::CaseInsensitive) != 0)
        return command;
    m_inAuth = true;
    QString text = words.first();
    if (words.size() > 1)
        text += u' ' + words.at(1);
    if (words.size() > 2)
        text += u' ' + Mask;
    return text;
}
