#pragma once

#include <QByteArray>
#include <QString>

// Base64 of RFC 4648 (the MIME alphabet, "=" padding, no line breaks).
// Text goes in as its UTF-8 bytes; the byte forms serve files.
class hbBase64
{
public:
    void Encode() { m_output = EncodeStr64(InputValue); }
    void Decode() { m_output = QString::fromUtf8(DecodeBytes(InputValue.toLatin1())); }
    QString InputValue;
    QString OutputValue() const { return m_output; }

    static QString EncodeStr64(const QString &text) { return QString::fromLatin1(EncodeBytes(text.toUtf8())); }
    static QString DecodeStr64(const QString &text) { return QString::fromUtf8(DecodeBytes(text.toLatin1())); }
    static QByteArray EncodeBytes(const QByteArray &bytes);
    static QByteArray DecodeBytes(const QByteArray &base64);

private:
    QString m_output;
};
