/*
 * Computes MD5 as a stream. MD5Init sets the four registers and clears the count and buffer.
 * MD5Update takes bytes in pieces of any size, keeps a partial 64-byte block in the buffer and
 * runs transform on each whole block. MD5Final feeds padding and the bit length through MD5Update
 * so the last block is transformed too, and GetValues writes the registers as hexadecimal. The
 * calls must come in that order; the Digest helpers start every digest with MD5Init because the
 * object's state is reused.
 */
#include "hbQDSupport/records/hbMD5.h"

#include "hbQDSupport/core/HbqdError.h"

#include <QFile>
#include <cstring>

namespace {
// K[i] is added to the sum in step i of transform.
constexpr uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// S[i] is the rotation of step i; each round of sixteen steps repeats four amounts.
constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
} // namespace

uint32_t hbMD5::LongLeftRotate(uint32_t value, int bits)
{
    // Masking keeps the count in 0..31, and 0 is returned apart because shifting a 32-bit value by
    // 32 is undefined.
    bits &= 31;
    return bits == 0 ? value : (value << bits) | (value >> (32 - bits));
}

void hbMD5::MD5Init()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
}

void hbMD5::transform(const unsigned char block[64])
{
    uint32_t m[16];
    // Message words are little-endian: the bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16
             | uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // Four rounds of sixteen steps, each with its own mixing function f and word order g; in the
    // second round, step 16 takes word (5*16+1)%16 = 1.
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The registers rotate each step: old d becomes a, c becomes d, b becomes c, and the new b
        // is the rotated sum.
        const uint32_t tmp = d;
        d = c;
        c = b;
        b = b + LongLeftRotate(a + f + K[i] + m[g], S[i]);
        a = tmp;
    }
    // Adding into the state chains this block onto the blocks before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void hbMD5::MD5Update(qint64 byteCount, const unsigned char *bytes)
{
    qint64 offset = 0;
    // Bytes already waiting in the buffer from an earlier call.
    size_t used = size_t(m_count % 64);
    m_count += uint64_t(byteCount);
    if (used) {
        // The buffer is topped up first; if it is still short of 64 bytes, nothing more is done.
        const size_t take = std::min<size_t>(64 - used, size_t(byteCount));
        std::memcpy(m_buffer + used, bytes, take);
        offset += qint64(take);
        if (used + take < 64)
            return;
        transform(m_buffer);
    }
    // Whole blocks are transformed straight from the caller's bytes, without copying.
    for (; offset + 64 <= byteCount; offset += 64)
        transform(bytes + offset);
    // The tail waits at the start of the buffer for the next call or for MD5Final.
    if (offset < byteCount)
        std::memcpy(m_buffer, bytes + offset, size_t(byteCount - offset));
}

void hbMD5::MD5Final()
{
    // The length is taken first because the padding, fed through MD5Update, raises m_count.
    const uint64_t bits = m_count * 8;
    unsigned char pad[72] = {0x80};
    const size_t used = size_t(m_count % 64);
    // Padding ends 8 bytes before a block boundary: with 10 bytes used it is 46; with 60 used it
    // is 120 - 60 = 60, reaching byte 56 of the next block. It is never more than 64, which
    // pad[72] holds.
    const size_t padLen = used < 56 ? 56 - used : 120 - used;
    MD5Update(qint64(padLen), pad);
    unsigned char len[8];
    for (int i = 0; i < 8; ++i)
        len[i] = static_cast<unsigned char>(bits >> (8 * i));
    // The eight length bytes, low byte first, complete the last block, so the buffer ends empty.
    MD5Update(8, len);
}

QString hbMD5::GetValues() const
{
    // Every record ID passes through here: a table, not a formatted print per byte.
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString out(32, Qt::Uninitialized);
    QChar *p = out.data();
    for (uint32_t word : m_state)
        for (int i = 0; i < 4; ++i) {
            // Each register is written low byte first, two upper-case digits per byte, 32 digits
            // in all.
            const unsigned byte = (word >> (8 * i)) & 0xff;
            *p++ = QLatin1Char(Hex[byte >> 4]);
            *p++ = QLatin1Char(Hex[byte & 0xf]);
        }
    return out;
}

QString hbMD5::DigestBytesToHexStr(const QByteArray &bytes)
{
    MD5Init();
    MD5Update(bytes.size(), reinterpret_cast<const unsigned char *>(bytes.constData()));
    MD5Final();
    return GetValues();
}

QString hbMD5::DigestStrToHexStr(const QString &text)
{
    // Text is digested as its UTF-8 bytes, so "é" counts as two bytes.
    return DigestBytesToHexStr(text.toUtf8());
}

QString hbMD5::DigestFileToHexStr(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw HbqdError(HbqdError::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    MD5Init();
    char chunk[64 * 1024];
    qint64 n;
    // Each chunk is at most 64 KiB; read returns 0 at the end and -1 on failure, which the check
    // below catches.
    while ((n = f.read(chunk, sizeof chunk)) > 0)
        MD5Update(n, reinterpret_cast<const unsigned char *>(chunk));
    // A read that breaks off must not pass for the digest of the whole file.
    if (n < 0)
        throw HbqdError(HbqdError::DeviceIOError, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    MD5Final();
    return GetValues();
}
