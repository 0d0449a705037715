#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The MD5 digest (RFC 1321), giving its result as 32 upper-case hexadecimal
// digits. Text is digested as its UTF-8 bytes; inputs of any length.
class hbMD5
{
public:
    void Hash() { m_output = DigestStrToHexStr(InputValue); }
    QString InputValue;
    QString OutputValue() const { return m_output; }

    QString RegisterA() const { return QString::number(qint32(m_state[0])); }
    QString RegisterB() const { return QString::number(qint32(m_state[1])); }
    QString RegisterC() const { return QString::number(qint32(m_state[2])); }
    QString RegisterD() const { return QString::number(qint32(m_state[3])); }

    // Throws HbqdError when the file cannot be read.
    QString DigestFileToHexStr(const QString &path);
    QString DigestStrToHexStr(const QString &text);
    QString DigestBytesToHexStr(const QByteArray &bytes);
    QString GetValues() const;

    void MD5Init();
    void MD5Final();
    void MD5Update(qint64 byteCount, const unsigned char *bytes);
    static uint32_t LongLeftRotate(uint32_t value, int bits);

private:
    void transform(const unsigned char block[64]);

    QString m_output;
    uint32_t m_state[4] = {0, 0, 0, 0};
    unsigned char m_buffer[64] = {};
    uint64_t m_count = 0; // bytes digested so far
};
