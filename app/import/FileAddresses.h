#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// The two readers of the file address scanner, without widgets. The scan
// harvests every run of address characters that holds an at sign from a
// file of any type, read as raw bytes; the From: reader gives the sender of
// a saved message from its first From: line. Files are read in chunks, so
// a file of any size is read in bounded memory (a candidate longer than a
// chunk is carried across the edge and gives the same text as one read).
namespace FileAddresses {

// Digits, letters, the at sign, hyphen, full stop and underscore; nothing
// else (no byte above 0x7F).
bool IsEmailAddressChar(unsigned char value);

// Finds candidates in bytes given in pieces, in the order of their at signs.
class AddressRuns
{
public:
    using Found = std::function<void(QByteArrayView candidate)>;
    explicit AddressRuns(Found found) : m_found(std::move(found)) {}
    void feed(QByteArrayView bytes);
    // The end of the bytes: a run left open at the end is a candidate too.
    void finish();

private:
    Found m_found;
    QByteArray m_run; // address characters at the end of the last piece
    bool m_runHasAt = false;
};

// Why a file gave nothing: empty when it was read to the end.
struct FileResult
{
    QString errorText;
    bool read() const { return errorText.isEmpty(); }
};

// Hands every candidate of the file to found, as text (all its characters
// are ASCII). Only a regular file is read.
FileResult ScanFileForEmailAddresses(const QString &path, const std::function<void(const QString &)> &found);

// The sender of the first From: line (found anywhere, without regard to
// case; the line ends at CR LF or LF): the text inside the angle brackets
// when there are some, else the line, without surrounding blanks. Empty
// when the file holds no such line ending in a line break.
QString fromLineAddress(const QString &lineText);
QString GetMessageFromAddress(const QString &path, FileResult *result = nullptr);

} // namespace FileAddresses
