#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

// The records of a BIFF stream (the workbook stream of an .xls file), read
// so that no length or count in the file takes a read outside it: every
// record's length is checked against what remains of the stream, and every
// field against what remains of its record. Anything malformed throws
// Biff::Malformed.
namespace Biff {

struct Malformed
{
};

enum RecordType : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    Continue = 0x003C,
    FilePass = 0x002F,
    CodePage = 0x0042,
    DateMode = 0x0022,
    Window1 = 0x003D,
    BoundSheet = 0x0085,
    Format = 0x041E,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Label = 0x0204,
    RichString = 0x00D6,
    Rk = 0x027E,
    MulRk = 0x00BD,
    Number = 0x0203,
    Formula = 0x0006,
    String = 0x0207,
    BoolErr = 0x0205,
};

struct Record
{
    quint16 type = 0;
    QByteArrayView data;
};

// The records of a stream one after another, from a place in it.
class RecordReader
{
public:
    RecordReader(QByteArrayView stream, qint64 offset);

    // The next record; false at the end of the stream.
    bool next(Record &record);
    // The data of the next record when it is a CONTINUE, which it consumes.
    bool nextContinue(QByteArrayView &data);

private:
    QByteArrayView m_stream;
    qsizetype m_at;
};

// The fields of one record in order, and of the CONTINUE records that carry
// a long one (the shared strings, a formula's text) further.
class Fields
{
public:
    explicit Fields(QByteArrayView record) { m_segments.push_back(record); }
    void addContinue(QByteArrayView data) { m_segments.push_back(data); }

    bool atEnd();
    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    void skip(qint64 count);
    QByteArray bytes(qsizetype count);

    // A string as BIFF8 keeps it: the character count in one or two bytes,
    // a flag byte, then the characters one byte each (the low bytes of
    // UTF-16, so Latin-1) or two; rich text runs and phonetic data follow
    // and are skipped. Where the characters go on in the next CONTINUE, a
    // flag byte there says how they are stored.
    QString unicodeString(int countBytes);

private:
    // The current segment with bytes left, moving on to the next.
    QByteArrayView current();

    std::vector<QByteArrayView> m_segments;
    size_t m_segment = 0;
    qsizetype m_at = 0;
};

// An RK number: a 30-bit integer or the top 30 bits of a double, either
// perhaps in hundredths.
double rkNumber(quint32 rk);

} // namespace Biff
