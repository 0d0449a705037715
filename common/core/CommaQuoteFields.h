#pragma once

#include "common/core/AnsiText.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

// The comma and quote value syntax of the comma-delimited files the program
// reads (address lists for removals, e-mail-only and native import files,
// the comma wizard): one stream of values, each ended by a comma, a line end
// (CR LF, LF or CR) or the end of the text. Blanks (spaces and tabs) before a
// value are skipped and blanks after an unquoted value are no part of it. A
// value that starts with a double quote runs to the closing quote and may
// hold commas and line ends; inside it a doubled quote stands for one quote
// (RFC 4180), and what stands between the closing quote and the delimiter
// is dropped. Two delimiters in a row enclose an empty value, so a blank line
// is one empty value. Nothing here knows records: readers cut the stream as
// they need.
//
// The bytes are tokenised as bytes (quote, comma, CR, LF and the blanks are
// single bytes in UTF-8 and Windows-1252 alike) and each value is decoded on
// its own, in the one encoding decided from all of the text: UTF-8 when every
// byte is valid UTF-8 (a byte-order mark dropped), else Windows-1252. A file
// is read front to back in chunks, never whole.
class CommaQuoteFields
{
public:
    // Nothing to read until openFile.
    CommaQuoteFields();
    // Over a whole text in memory.
    explicit CommaQuoteFields(QByteArray bytes);
    // Over part of a text whose encoding was decided from all of it (the
    // bytes without its byte-order mark).
    CommaQuoteFields(QByteArray bytes, AnsiText::Encoding encoding);
    ~CommaQuoteFields();
    CommaQuoteFields(const CommaQuoteFields &) = delete;
    CommaQuoteFields &operator=(const CommaQuoteFields &) = delete;

    // Opens a file from outside: only a regular file (no folder, device or
    // FIFO). One pass over its bytes decides the encoding before the first
    // value. False when it cannot be opened or read.
    bool openFile(const QString &path);

    // Whether any byte is left to read.
    bool atEnd();
    // The next value, moving past the delimiter that ended it; empty at the end.
    QString next();
    // What ended the value next() gave last.
    enum class Delimiter { Comma, LineEnd, End };
    Delimiter lastDelimiter() const { return m_lastDelimiter; }
    // Bytes read so far and the size of the text (the file's size when it
    // was opened), for progress.
    qint64 position() const { return m_bufferStart + m_at; }
    qint64 size() const { return m_size; }
    // True when reading the file failed part-way; it then reads as ended.
    bool readFailed() const { return m_failed; }
    AnsiText::Encoding encoding() const { return m_encoding; }

private:
    bool refill();
    int peek();
    template <class Stop>
    int takeUntil(Stop stop);
    void skipDelimiter();

    std::unique_ptr<QFile> m_file;
    QByteArray m_buffer;    // the bytes at hand: the whole text, or the current chunk of the file
    qsizetype m_at = 0;     // the next byte in m_buffer
    qint64 m_bufferStart = 0; // where m_buffer starts in the file
    qint64 m_size = 0;
    AnsiText::Encoding m_encoding = AnsiText::Encoding::Utf8;
    bool m_failed = false;
    Delimiter m_lastDelimiter = Delimiter::End;
    QByteArray m_value;     // the bytes of the value being read
};
