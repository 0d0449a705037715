#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class QIODevice;

// What the old platform called "the system's ANSI code page". We write UTF-8;
// files from outside are read as UTF-8 when their bytes are valid UTF-8 and
// as Windows-1252 otherwise.
namespace AnsiText {

QByteArray encode(QStringView text);             // UTF-8
QString decodeExternal(const QByteArray &bytes); // UTF-8 if valid, else Windows-1252
QString decodeWindows1252(QByteArrayView bytes);
// Text for a program that reads Windows-1252: each character the code page
// lacks (a character beyond the Basic Multilingual Plane counts as one) is
// written as "?", and *replaced says whether any was.
QByteArray encodeWindows1252(QStringView text, bool *replaced = nullptr);

// How a file from outside is read: decided once from all of its bytes.
enum class Encoding { Utf8, Windows1252 };
QString decode(QByteArrayView bytes, Encoding encoding);

// Whether bytes fed in pieces are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), as the UTF-8 decoder judges them; a
// sequence cut at a piece's end continues in the next.
class Utf8Check
{
public:
    void feed(QByteArrayView bytes);
    // False once a bad byte was seen, or when the bytes end inside a sequence.
    bool valid() const { return !m_bad && m_needed == 0; }

private:
    int m_needed = 0;         // continuation bytes still to come
    unsigned char m_low = 0x80;  // the bounds of the next continuation byte
    unsigned char m_high = 0xBF;
    bool m_bad = false;
};

// The three bytes a UTF-8 byte-order mark takes.
bool startsWithUtf8Bom(QByteArrayView bytes);

// A file from outside as its readers take it: the encoding decided from
// every byte (a Windows-1252 byte near the end must not leave the start
// decoded as UTF-8), its size, and where its text starts (after a UTF-8
// byte-order mark).
struct FileText
{
    Encoding encoding = Encoding::Utf8;
    qint64 size = 0;
    qint64 start = 0;
};
// Reads an open file through once, in chunks, and leaves it at the start of
// its text; nothing when reading or seeking failed.
std::optional<FileText> readFileText(QIODevice &file);

} // namespace AnsiText
