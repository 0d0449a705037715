/*
 * Encodes each group of three bytes as four symbols of the alphabet and decodes each four symbols
 * back to three bytes, padding the last group on the way out and trimming it on the way in.
 */
#include "hbQDSupport/records/hbBase64.h"

static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

QByteArray hbBase64::EncodeBytes(const QByteArray &bytes)
{
    QByteArray out;
    // Four symbols for each started group of three: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        // "Man" packs to 0x4D616E, which splits into the 6-bit indexes 19, 22, 5 and 46, giving
        // "TWFu".
        const unsigned v = unsigned(p[i]) << 16 | unsigned(p[i + 1]) << 8 | p[i + 2];
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += Alphabet[v >> 6 & 63];
        out += Alphabet[v & 63];
    }
    // One byte left over gives two symbols and "==": "M" becomes "TQ==".
    if (n - i == 1) {
        const unsigned v = unsigned(p[i]) << 16;
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += "==";
    } else if (n - i == 2) {
        const unsigned v = unsigned(p[i]) << 16 | unsigned(p[i + 1]) << 8;
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += Alphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

QByteArray hbBase64::DecodeBytes(const QByteArray &text)
{
    // Shorter text cannot hold one whole group, so it decodes to nothing.
    if (text.size() < 4)
        return {};
    int table[256];
    for (int &t : table)
        t = -1;
    for (int k = 0; k < 64; ++k)
        table[static_cast<unsigned char>(Alphabet[k])] = k;
    // "=" fills a slot of the group, but it is masked to zero below, and the chops then remove the
    // bytes it stood in for.
    table[static_cast<unsigned char>('=')] = 64;

    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    int group[4];
    int filled = 0;
    for (const char ch : text) {
        const int v = table[static_cast<unsigned char>(ch)];
        if (v < 0)
            continue; // line breaks, blanks, anything outside the alphabet
        group[filled++] = v;
        if (filled < 4)
            continue;
        filled = 0;
        const int a = group[0] & 63, b = group[1] & 63, c = group[2] & 63, d = group[3] & 63;
        out += char((a << 2 | b >> 4) & 0xff);
        out += char(((b & 15) << 4 | c >> 2) & 0xff);
        out += char(((c & 3) << 6 | d) & 0xff);
        // "TQ==" yields three bytes and both chops leave "M"; symbols left after the last whole
        // group are dropped.
        if (group[3] == 64)
            out.chop(1);
        if (group[2] == 64)
            out.chop(1);
    }
    return out;
}
