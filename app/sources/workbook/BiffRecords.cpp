#include "app/sources/workbook/BiffRecords.h"

#include <QtEndian>
#include <cstring>

namespace Biff {

RecordReader::RecordReader(QByteArrayView stream, qint64 offset) : m_stream(stream), m_at(0)
{
    if (offset < 0 || offset > stream.size())
        throw Malformed{};
    m_at = qsizetype(offset);
}

bool RecordReader::next(Record &record)
{
    if (m_at == m_stream.size())
        return false;
    if (m_stream.size() - m_at < 4)
        throw Malformed{};
    const char *head = m_stream.data() + m_at;
    const quint16 length = qFromLittleEndian<quint16>(head + 2);
    if (length > m_stream.size() - m_at - 4)
        throw Malformed{};
    record.type = qFromLittleEndian<quint16>(head);
    record.data = m_stream.sliced(m_at + 4, length);
    m_at += 4 + length;
    return true;
}

bool RecordReader::nextContinue(QByteArrayView &data)
{
    if (m_stream.size() - m_at < 4 || qFromLittleEndian<quint16>(m_stream.data() + m_at) != Continue)
        return false;
    Record record;
    next(record);
    data = record.data;
    return true;
}

QByteArrayView Fields::current()
{
    while (m_at == m_segments[m_segment].size()) {
        if (m_segment + 1 == m_segments.size())
            throw Malformed{};
        ++m_segment;
        m_at = 0;
    }
    return m_segments[m_segment];
}

bool Fields::atEnd()
{
    while (m_at == m_segments[m_segment].size()) {
        if (m_segment + 1 == m_segments.size())
            return true;
        ++m_segment;
        m_at = 0;
    }
    return false;
}

quint8 Fields::u8()
{
    return quint8(current()[m_at++]);
}

quint16 Fields::u16()
{
    const quint16 low = u8();
    return quint16(low | (u8() << 8));
}

quint32 Fields::u32()
{
    const quint32 low = u16();
    return low | (quint32(u16()) << 16);
}

double Fields::f64()
{
    const quint64 low = u32();
    const quint64 bits = low | (quint64(u32()) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Fields::skip(qint64 count)
{
    while (count > 0) {
        const qsizetype step = qsizetype(std::min<qint64>(count, current().size() - m_at));
        m_at += step;
        count -= step;
    }
}

QByteArray Fields::bytes(qsizetype count)
{
    QByteArray out;
    while (out.size() < count) {
        const QByteArrayView segment = current();
        const qsizetype step = std::min(count - out.size(), segment.size() - m_at);
        out.append(segment.sliced(m_at, step));
        m_at += step;
    }
    return out;
}

QString Fields::unicodeString(int countBytes)
{
    const qsizetype count = countBytes == 1 ? u8() : u16();
    const quint8 flags = u8();
    const qint64 runs = flags & 0x08 ? u16() : 0;
    const qint64 phonetic = flags & 0x04 ? u32() : 0;
    bool wide = flags & 0x01;
    QString text;
    if (count > 0)
        text.reserve(count);
    while (text.size() < count) {
        if (m_at == m_segments[m_segment].size()) {
            if (m_segment + 1 == m_segments.size() || m_segments[m_segment + 1].isEmpty())
                throw Malformed{};
            ++m_segment;
            m_at = 0;
            wide = u8() & 0x01;
        }
        const QByteArrayView segment = m_segments[m_segment];
        const qsizetype room = (segment.size() - m_at) / (wide ? 2 : 1);
        const qsizetype n = std::min(count - text.size(), room);
        if (n == 0)
            throw Malformed{}; // one byte left for a two-byte character
        const char *from = segment.data() + m_at;
        if (wide) {
            const qsizetype at = text.size();
            text.resize(at + n);
            qFromLittleEndian<char16_t>(from, n, text.data() + at);
        } else {
            text.append(QLatin1StringView(from, n));
        }
        m_at += n * (wide ? 2 : 1);
    }
    skip(runs * 4 + phonetic);
    return text;
}

double rkNumber(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

} // namespace Biff
