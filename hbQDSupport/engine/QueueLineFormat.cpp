#include "hbQDSupport/engine/QueueLineFormat.h"

#include "common/core/AnsiText.h"

#include <QStringEncoder>
#include <cstring>

namespace QueueLineFormat {

namespace {

// Writes the field's bytes with every double quote doubled; `p` has room
// for twice the field.
char *putEscaped(char *p, QByteArrayView field)
{
    for (qsizetype quote; (quote = field.indexOf('"')) >= 0; field = field.sliced(quote + 1)) {
        memcpy(p, field.data(), size_t(quote));
        p += quote;
        *p++ = '"';
        *p++ = '"';
    }
    if (!field.isEmpty()) {
        memcpy(p, field.data(), size_t(field.size()));
        p += field.size();
    }
    return p;
}

} // namespace

void appendLine(QByteArray &out, const LineFields &fields)
{
    // Room for the worst case: every byte a doubled quote, the quotes,
    // commas and the line end.
    qsizetype room = 9 * 3 + 2;
    for (QByteArrayView field : fields)
        room += field.size() * 2;
    const qsizetype start = out.size();
    out.resize(start + room);
    char *p = out.data() + start;
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            *p++ = ',';
        *p++ = '"';
        p = putEscaped(p, fields[size_t(i)]);
        *p++ = '"';
    }
    *p++ = '\r';
    *p++ = '\n';
    out.resize(p - out.constData());
}

LineTemplate::LineTemplate(const LineFields &fields)
{
    auto quoted = [](QByteArray &out, QByteArrayView field) {
        const qsizetype start = out.size();
        out.resize(start + 2 + 2 * field.size());
        char *p = out.data() + start;
        *p++ = '"';
        p = putEscaped(p, field);
        *p++ = '"';
        out.resize(p - out.constData());
    };
    // The address's closing quote, the file's field, the account's opening quote.
    m_afterEmail = "\",";
    quoted(m_afterEmail, fields[1]);
    m_afterEmail += ",\"";
    // The account's closing quote, the six fields after it, the line end.
    m_afterAccount = "\"";
    for (size_t i = 3; i < 9; ++i) {
        m_afterAccount += ',';
        quoted(m_afterAccount, fields[i]);
    }
    m_afterAccount += "\r\n";
}

void LineTemplate::append(QByteArray &out, QByteArrayView email, QByteArrayView account) const
{
    const qsizetype start = out.size();
    out.resize(start + 2 + 2 * (email.size() + account.size()) + m_afterEmail.size() + m_afterAccount.size());
    char *p = out.data() + start;
    *p++ = '"';
    p = putEscaped(p, email);
    memcpy(p, m_afterEmail.constData(), size_t(m_afterEmail.size()));
    p += m_afterEmail.size();
    p = putEscaped(p, account);
    memcpy(p, m_afterAccount.constData(), size_t(m_afterAccount.size()));
    p += m_afterAccount.size();
    out.resize(p - out.constData());
}

void appendLine(QByteArray &out, const qdCampaignMsg &msg)
{
    // UTF-8, as AnsiText::encode writes every text file of ours.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    std::array<QByteArray, 9> utf8;
    LineFields fields;
    for (size_t i = 0; i < 9; ++i) {
        utf8[i] = encoder.encode(msg.*Fields[i]);
        fields[i] = utf8[i];
    }
    appendLine(out, fields);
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
            const qsizetype quote = m_line.indexOf(u'"', m_pos);
            if (quote < 0) {
                // A line break inside quotes belongs to the field.
                field += QStringView(m_line).mid(m_pos);
                field += m_lineEnd;
                if (!loadLine())
                    return false;
                continue;
            }
            field += QStringView(m_line).mid(m_pos, quote - m_pos);
            m_pos = quote + 1;
            if (atLineEnd() || m_line[m_pos] != u'"')
                break;
            field += u'"'; // a doubled quote stands for one
            ++m_pos;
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
