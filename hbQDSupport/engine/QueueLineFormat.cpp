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
    line = m_file.readLine(MaxLineBytes + 2);
    if (line.endsWith('\n')) {
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        return Line::Whole;
    }
    if (m_file.atEnd())
        return Line::Whole; // the last line, without a line end
    // Too long: the rest of it is passed over, never held.
    line.clear();
    while (!m_file.atEnd() && !m_file.readLine(MaxLineBytes).endsWith('\n')) {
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
