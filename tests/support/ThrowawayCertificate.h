#pragma once

#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

// A certificate authority and a server certificate signed by it, made with
// openssl in a temporary folder and trusted by nobody but the test that asks
// for the authority. The server certificate names `subjectAltNames`.
class ThrowawayCertificate
{
public:
    explicit ThrowawayCertificate(const QString &subjectAltNames = QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    bool isValid() const { return m_valid; }
    QString certFile() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("server.key")); }
    QSslCertificate authority() const;

private:
    bool openssl(const QStringList &arguments);

    QTemporaryDir m_dir;
    bool m_valid = false;
};
