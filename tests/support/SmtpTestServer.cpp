#include "tests/support/SmtpTestServer.h"

#include "tests/support/TestWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

QStringList SmtpTestServer::Session::commands() const
{
    QStringList lines;
    bool inData = false;
    for (const QByteArray &line : transcript.split('\n')) {
        const QString text = QString::fromUtf8(line).remove(u'\r');
        if (inData) {
            inData = text != QLatin1String(".");
            continue;
        }
        if (!text.isEmpty())
            lines << text;
        inData = text.compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0;
    }
    return lines;
}

SmtpTestServer::SmtpTestServer() : SmtpTestServer(Options()) {}

SmtpTestServer::SmtpTestServer(Options options) : m_options(std::move(options))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { readOutput(); });
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool SmtpTestServer::start(QString *error)
{
    QStringList arguments{QStringLiteral(HBQD_SOURCE_DIR "/tests/support/smtp_test_server.py")};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!m_options.authUser.isEmpty()) {
        environment.insert(QStringLiteral("SMTP_TEST_PASSWORD"), m_options.authPassword);
        arguments << QStringLiteral("--auth-user") << m_options.authUser << QStringLiteral("--auth-password-env")
                  << QStringLiteral("SMTP_TEST_PASSWORD");
    }
    if (!m_options.certFile.isEmpty())
        arguments << QStringLiteral("--cert") << m_options.certFile << QStringLiteral("--key") << m_options.keyFile;
    if (m_options.countOnly)
        arguments << QStringLiteral("--count-only");
    if (m_options.noAuth)
        arguments << QStringLiteral("--no-auth");
    m_process.setProcessEnvironment(environment);
    // Debian's interpreter: the first python3 on PATH may lack Debian's modules.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    const bool listening = TestWait::until([this] { return m_port != 0 || m_process.state() == QProcess::NotRunning; }, 20000)
                           && m_port != 0;
    if (!listening && error)
        *error = QStringLiteral("aiosmtpd did not start: ") + m_process.errorString();
    return listening;
}

bool SmtpTestServer::waitForSessions(int count, int timeoutMs)
{
    return TestWait::until([this, count] { return m_sessionCount >= count; }, timeoutMs);
}

void SmtpTestServer::readOutput()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line.startsWith("PORT ")) {
            m_port = quint16(line.mid(5).toUInt());
        } else if (line.startsWith("SESSION ")) {
            m_messageCount += line.mid(8).toInt();
            ++m_sessionCount;
        } else if (line.startsWith('{')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            Session session;
            session.transcript = QByteArray::fromBase64(object.value(QLatin1String("transcript")).toString().toLatin1());
            for (const QJsonValue &value : object.value(QLatin1String("messages")).toArray()) {
                const QJsonObject m = value.toObject();
                Message message;
                message.mailFrom = m.value(QLatin1String("mail_from")).toString();
                for (const QJsonValue &to : m.value(QLatin1String("rcpt_tos")).toArray())
                    message.rcptTos << to.toString();
                message.content = QByteArray::fromBase64(m.value(QLatin1String("content")).toString().toLatin1());
                session.messages << message;
            }
            m_messageCount += int(session.messages.size());
            m_sessions << session;
            ++m_sessionCount;
        }
    }
}
