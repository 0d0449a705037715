#pragma once

#include <QString>

// Turns a text into its URL-encoded form and back. The text is taken as its
// UTF-8 bytes, as the system writes text everywhere: letters and digits of
// ASCII stay, every other byte becomes "%" and two upper-case hexadecimal
// digits ("a b" gives "a%20b", "é" gives "%C3%A9"). Decoding also reads "+"
// as a blank; it validates nothing and reports nothing.
class hbURLEncode
{
public:
    QString InputValue; // the text Encode and Decode read
    QString OutputValue() const { return m_output; }

    void Encode();
    // A "%" takes the next two characters (fewer at the end) and gives the
    // byte of the hexadecimal digits they begin with (0 when none). The bytes
    // are read as UTF-8 when they are valid UTF-8, else as Windows-1252.
    void Decode();

private:
    QString m_output;
};
