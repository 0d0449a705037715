#include "hbQDSupport/engine/QueueLineFormat.h"

#include "common/core/AnsiText.h"
#include "common/core/RegularFile.h"

#include <QStringEncoder>

namespace QueueLineFormat {

void appendLine(QByteArray &out, const qdCampaignMsg &msg)
{
    // Room for the worst case: three bytes per character (a doubled quote
    // takes two), the quotes, commas and the line end.
    qsizetype room = 9 * 3 + 2;
    for (QString qdCampaignMsg::*field : Fields)
        room += (msg.*field).size() * 3;
    const qsizetype start = out.size();
    out.resize(start + room);
    char *p = out.data() + start;

    // UTF-8, as AnsiText::encode writes every text file of ours.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            *p++ = ',';
        *p++ = '"';
        QStringView rest(msg.*Fields[i]);
        for (qsizetype quote; (quote = rest.indexOf(u'"')) >= 0; rest = rest.mid(quote + 1)) {
            p = utf8.appendToBuffer(p, rest.left(quote));
            *p++ = '"';
            *p++ = '"';
        }
        p = utf8.appendToBuffer(p, rest);
        *p++ = '"';
    }
    *p++ = '\r';
    *p++ = '\n';
    out.resize(p - out.constData());
}

} // namespace QueueLineFormat

bool QueueLineReader::open(const QString &path)
{
    close();
    m_skipped = 0;
    m_file.setFileName(path);
    return RegularFile::openForReading(m_file);
}

void QueueLineReader::close()
{
    m_file.close();
}

std::optional<qdCampaignMsg> QueueLineReader::next()
{
    if (!m_file.isOpen())
        return std::nullopt;
    QByteArray bytes;
    for (;;) {
        const Line read = readLine(bytes);
        if (read == Line::End)
            return std::nullopt;
        if (read == Line::Whole) {
            if (std::optional<qdCampaignMsg> msg = parseLine(AnsiText::decodeExternal(bytes)))
                return msg;
        }
        ++m_skipped;
    }
}

QueueLineReader::Line QueueLineReader::readLine(QByteArray &line)
{
    if (m_file.atEnd())
        return Line::End;
    // One buffer for every line: room for the longest line, its CR LF and
    // the NUL that QIODevice::readLine adds.
    if (m_buffer.isEmpty())
        m_buffer.resize(MaxLineBytes + 3);
    qint64 n = m_file.readLine(m_buffer.data(), m_buffer.size());
    if (n < 0)
        return Line::End;
    const auto endsLine = [this](qint64 length) { return length > 0 && m_buffer.at(length - 1) == '\n'; };
    if (endsLine(n)) {
        const qint64 cut = n >= 2 && m_buffer.at(n - 2) == '\r' ? 2 : 1;
        line = QByteArray(m_buffer.constData(), qsizetype(n - cut));
        return Line::Whole;
    }
    if (m_file.atEnd()) {
        line = QByteArray(m_buffer.constData(), qsizetype(n)); // the last line, without a line end
        return Line::Whole;
    }
    // Too long: the rest of it is passed over, never held.
    line.clear();
    while (!endsLine(n) && (n = m_file.readLine(m_buffer.data(), m_buffer.size())) > 0) {
    }
    return Line::TooLong;
}

std::optional<qdCampaignMsg> QueueLineReader::parseLine(QStringView line)
{
    qdCampaignMsg msg;
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < line.size() && line[pos] == u' ')
            ++pos;
    };
    for (int i = 0; i < 9; ++i) {
        skipBlanks();
        if (pos >= line.size() || line[pos] != u'"')
            return std::nullopt;
        ++pos;
        QString &field = msg.*QueueLineFormat::Fields[i];
        for (;;) {
            const qsizetype quote = line.indexOf(u'"', pos);
            if (quote < 0)
                return std::nullopt;
            field += line.mid(pos, quote - pos);
            pos = quote + 1;
            if (pos >= line.size() || line[pos] != u'"')
                break;
            field += u'"'; // a doubled quote stands for one
            ++pos;
        }
        skipBlanks();
        if (i < 8) {
            if (pos >= line.size() || line[pos] != u',')
                return std::nullopt;
            ++pos;
        }
    }
    if (pos != line.size())
        return std::nullopt;
    return msg;
}
