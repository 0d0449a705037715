#include "QueueLineFormat.h"

#include "AnsiText.h"

namespace QueueLineFormat {

QByteArray format(const qdCampaignMsg &msg)
{
    QByteArray line;
    line.reserve(256);
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            line += ',';
        QString value = msg.*Fields[i];
        value.replace(u'"', QStringLiteral("\"\""));
        line += '"';
        line += AnsiText::encode(value);
        line += '"';
    }
    line += "\r\n";
    return line;
}

} // namespace QueueLineFormat

bool QueueLineReader::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

void QueueLineReader::close()
{
    m_file.close();
    m_haveLine = false;
    m_line.clear();
    m_pos = 0;
}

std::optional<qdCampaignMsg> QueueLineReader::next()
{
    if (!m_file.isOpen())
        return std::nullopt;
    qdCampaignMsg msg;
    for (QString qdCampaignMsg::*field : QueueLineFormat::Fields) {
        if (!readField(msg.*field))
            return std::nullopt;
    }
    return msg;
}

bool QueueLineReader::loadLine()
{
    if (m_file.atEnd())
        return false;
    QByteArray bytes = m_file.readLine();
    m_lineEnd.clear();
    if (bytes.endsWith("\r\n")) {
        bytes.chop(2);
        m_lineEnd = QStringLiteral("\r\n");
    } else if (bytes.endsWith('\n')) {
        bytes.chop(1);
        m_lineEnd = QStringLiteral("\n");
    }
    m_line = AnsiText::decodeExternal(bytes);
    m_pos = 0;
    m_haveLine = true;
    return true;
}

bool QueueLineReader::readField(QString &field)
{
    if (!m_haveLine && !loadLine())
        return false;
    while (!atLineEnd() && m_line[m_pos] == u' ')
        ++m_pos;

    field.clear();
    if (!atLineEnd() && m_line[m_pos] == u'"') {
        ++m_pos;
        for (;;) {
            if (atLineEnd()) {
                // A line break inside quotes belongs to the field.
                field += m_lineEnd;
                if (!loadLine())
                    return false;
                continue;
            }
            const QChar c = m_line[m_pos++];
            if (c != u'"') {
                field += c;
            } else if (!atLineEnd() && m_line[m_pos] == u'"') {
                field += u'"';
                ++m_pos;
            } else {
                break;
            }
        }
        // Whatever stands between the closing quote and the separator is dropped.
        while (!atLineEnd() && m_line[m_pos] != u',')
            ++m_pos;
    } else {
        const qsizetype comma = m_line.indexOf(u',', m_pos);
        const qsizetype end = comma < 0 ? m_line.size() : comma;
        field = m_line.mid(m_pos, end - m_pos).trimmed();
        m_pos = end;
    }

    if (atLineEnd())
        m_haveLine = false; // the line end ended the field
    else
        ++m_pos;            // past the comma
    return true;
}
