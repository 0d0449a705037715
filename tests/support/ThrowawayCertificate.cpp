#include "tests/support/ThrowawayCertificate.h"

#include <QFile>
#include <QProcess>

ThrowawayCertificate::ThrowawayCertificate(const QString &subjectAltNames)
{
    const QString dir = m_dir.path() + u'/';
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(dir + QStringLiteral("server.ext"));
    m_valid = extensions.open(QIODevice::WriteOnly)
              && extensions.write("subjectAltName=" + subjectAltNames.toUtf8() + "\nextendedKeyUsage=serverAuth\n") > 0;
    extensions.close();
    m_valid = m_valid
              && openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                         + QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("ca.key"), QStringLiteral("-out"),
                                       dir + QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                       QStringLiteral("-subj"), QStringLiteral("/CN=Throwaway Test CA"),
                                       QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                       QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")})
              && openssl(QStringList{QStringLiteral("req")} + ecKey
                         + QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("server.key"), QStringLiteral("-out"),
                                       dir + QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")})
              && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), dir + QStringLiteral("server.csr"),
                          QStringLiteral("-CA"), dir + QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), dir + QStringLiteral("ca.key"),
                          QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), dir + QStringLiteral("server.pem"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), dir + QStringLiteral("server.ext")});
}

QSslCertificate ThrowawayCertificate::authority() const
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("ca.pem")));
    return certificates.value(0);
}

bool ThrowawayCertificate::openssl(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
