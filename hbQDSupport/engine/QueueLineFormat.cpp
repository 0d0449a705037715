#include "hbQDSupport/engine/QueueLineFormat.h"

#include "hbQDSupport/core/AnsiText.h"
#include "hbQDSupport/core/RegularFile.h"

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
