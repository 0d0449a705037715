#include "app/import/ContactExport.h"

#include "hbQDSupport/db/JsonList.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "common/core/HbqdError.h"

#include <QSaveFile>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace ContactExport {

namespace {

constexpr int FieldCount = 16;
using Values = std::array<QByteArrayView, FieldCount>;

// The members a chunk at a time, one bound statement each: the accounts go
// in as one JSON array, each joined to its contact row through the Account
// index (matched as the column compares; an account without a row gives
// Nulls), duplicates kept. The join's outer loop reads the array in order,
// so the rows come in the members' order without a sort; json_each's key
// is read along and checked, so that a database engine that ever read
// otherwise fails the export instead of writing a wrong file. A chunk keeps
// the bound text short.
constexpr int ChunkSize = 2000;
constexpr int KeyColumn = 16;
const QString MembersQuery = QStringLiteral(
    "SELECT c.Email, c.First, c.Last, c.Middle, c.Company, c.Address, c.PO, c.city, c.state, c.Country, c.zip, "
    "c.HomePhone, c.WorkPhone, c.CellPhone, c.FaxPhone, c.Title, a.key "
    "FROM json_each(?) AS a LEFT JOIN qdclients AS c ON c.Account = a.value");

bool isPosition(QByteArrayView key, qsizetype position)
{
    qsizetype value = -1;
    const auto [end, error] = std::from_chars(key.begin(), key.end(), value);
    return error == std::errc() && end == key.end() && value == position;
}

HbqdError outOfOrder()
{
    return HbqdError(HbqdError::CommandFailed, QStringLiteral("The members were not read in their order."));
}

char *put(char *out, QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
    return out + bytes.size();
}

qsizetype textBytes(const Values &values, int fields)
{
    qsizetype n = 0;
    for (int f = 0; f < fields; ++f)
        n += values[size_t(f)].size();
    return n;
}

// Bytes gathered for the file and handed to it in large pieces. A writer
// asks for room for the most it can write, writes straight into it and
// says where it stopped: no call per piece of a value.
class FileBytes
{
public:
    explicit FileBytes(QIODevice &file) : m_file(file) { m_data.resize(BufferBytes); }
    char *room(qsizetype n)
    {
        if (m_size + n > m_data.size()) {
            flush();
            if (n > m_data.size())
                m_data.resize(n);
        }
        return m_data.data() + m_size;
    }
    void written(const char *end) { m_size = end - m_data.constData(); }
    void append(QByteArrayView bytes) { written(put(room(bytes.size()), bytes)); }
    void flush()
    {
        m_file.write(m_data.constData(), m_size);
        m_size = 0;
    }

private:
    static constexpr qsizetype BufferBytes = 256 * 1024;
    QIODevice &m_file;
    QByteArray m_data;
    qsizetype m_size = 0;
};

// Comma values always stand between double quotes, a double quote inside
// doubled (RFC 4180), so values holding quotes, commas or line breaks read
// back whole.
char *quotedText(char *out, QByteArrayView value)
{
    const char *at = value.data();
    const char *const end = at + value.size();
    while (at != end) {
        const auto *quote = static_cast<const char *>(std::memchr(at, '"', size_t(end - at)));
        if (!quote)
            break;
        out = put(out, QByteArrayView(at, quote + 1));
        *out++ = '"';
        at = quote + 1;
    }
    return put(out, QByteArrayView(at, end));
}

// A tab or line break (a CR LF pair as one) would split a tab file's value:
// each becomes one blank.
char *tabText(char *out, QByteArrayView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
        *out++ = c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    return out;
}

// Element text: the markup characters as entities, a CR as a character
// reference (so it reads back), and the control characters XML cannot hold
// left out.
char *xmlText(char *out, QByteArrayView value)
{
    for (const char c : value) {
        switch (c) {
        case '&': out = put(out, "&amp;"); break;
        case '<': out = put(out, "&lt;"); break;
        case '>': out = put(out, "&gt;"); break;
        case '\r': out = put(out, "&#13;"); break;
        case '\t':
        case '\n': *out++ = c; break;
        default:
            if (uchar(c) >= 0x20)
                *out++ = c;
            break;
        }
    }
    return out;
}

// How a format writes a contact: the fixed bytes around and between its
// values (joints) and how a value is written, at most expansion bytes for
// each byte of it. The file's start and end are the format's own.
class ContactFormat
{
public:
    using ValueWriter = char *(*)(char *out, QByteArrayView value);

    static ContactFormat delimited(bool comma, int fields)
    {
        const QByteArray quote = comma ? "\"" : "";
        ContactFormat f(fields, comma ? quotedText : tabText, comma ? 2 : 1);
        f.m_joints.push_back(quote);
        for (int i = 1; i < fields; ++i)
            f.m_joints.push_back(quote + (comma ? ',' : '\t') + quote);
        f.m_joints.push_back(quote + "\r\n");
        f.measureJoints();
        // The header line: the field names written as a contact.
        Values names{};
        std::array<QByteArray, FieldCount> utf8;
        for (int i = 0; i < fields; ++i)
            names[size_t(i)] = utf8[size_t(i)] = ExportFieldNames().at(i).toUtf8();
        f.m_start.resize(f.bound(names));
        f.m_start.truncate(f.write(f.m_start.data(), names) - f.m_start.constData());
        return f;
    }
    // No declaration: the file is UTF-8 without one. One element per value,
    // inside an ITEM when a contact has more than one.
    static ContactFormat xml(int fields)
    {
        ContactFormat f(fields, xmlText, LongestEntity);
        const QByteArray item = fields > 1 ? "ITEM>" : "";
        QByteArray previous = item.isEmpty() ? QByteArray() : '<' + item;
        for (int i = 0; i < fields; ++i) {
            const QByteArray name = ExportFieldNames().at(i).toUtf8();
            f.m_joints.push_back(previous + '<' + name + '>');
            previous = "</" + name + '>';
        }
        f.m_joints.push_back(item.isEmpty() ? previous : previous + "</" + item);
        f.measureJoints();
        f.m_start = "<ROOT>";
        f.m_end = "</ROOT>";
        return f;
    }

    const QByteArray &start() const { return m_start; }
    const QByteArray &end() const { return m_end; }
    void contact(FileBytes &out, const Values &values) const { out.written(write(out.room(bound(values)), values)); }

private:
    static constexpr int LongestEntity = 5; // "&amp;" and "&#13;" for one byte
    ContactFormat(int fields, ValueWriter writer, int expansion)
        : m_fields(fields), m_writer(writer), m_expansion(expansion)
    {
    }
    void measureJoints()
    {
        for (const QByteArray &joint : m_joints)
            m_jointBytes += joint.size();
    }
    qsizetype bound(const Values &values) const
    {
        return m_jointBytes + m_expansion * textBytes(values, m_fields);
    }
    char *write(char *out, const Values &values) const
    {
        for (int i = 0; i < m_fields; ++i)
            out = m_writer(put(out, m_joints[size_t(i)]), values[size_t(i)]);
        return put(out, m_joints[size_t(m_fields)]);
    }

    int m_fields;
    ValueWriter m_writer;
    int m_expansion;
    std::vector<QByteArray> m_joints; // before each value, then after the last
    qsizetype m_jointBytes = 0;
    QByteArray m_start, m_end;
};

} // namespace

const QStringList &ExportFieldNames()
{
    static const QStringList names = {
        "EMAIL",   "FIRST",  "LAST",   "MIDDLE", "COMPANY",      "ADDRESS1", "ADDRESS2",    "CITY",
        "STATE",   "COUNTRY", "POSTAL", "PRIMARYPHONE", "ALTPHONE", "MOBILEPHONE", "FAXPHONE", "TITLE",
    };
    return names;
}

Result writeContactFile(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
                        Format format, bool emailOnly, const QString &path, const Progress &progress)
{
    Result result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.errorText = file.errorString();
        return result;
    }
    const int fields = emailOnly ? 1 : FieldCount;
    const ContactFormat contactFormat = format == Xml ? ContactFormat::xml(fields)
                                                      : ContactFormat::delimited(format == CommaDelimited, fields);
    const qint64 total = accounts.size();
    FileBytes out(file);
    try {
        out.append(contactFormat.start());
        Values values{};
        for (qint64 first = 0; first < total; first += ChunkSize) {
            const QStringList chunk = accounts.mid(first, ChunkSize);
            db::Recordset rs;
            rs.Open(MembersQuery, connection, {db::jsonList(chunk)});
            qsizetype position = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++position) {
                if (!isPosition(rs.TextField(KeyColumn), position))
                    throw outOfOrder();
                for (int f = 0; f < fields; ++f)
                    values[size_t(f)] = rs.TextField(f);
                if (TemporaryEmailAddress::beginsWithPlaceholder(values[0]))
                    values[0] = QByteArrayView();
                contactFormat.contact(out, values);
                ++result.count;
                if (progress)
                    progress(result.count, total);
            }
            if (position != chunk.size())
                throw outOfOrder();
        }
        out.append(contactFormat.end());
        out.flush();
    } catch (const HbqdError &error) {
        file.cancelWriting();
        result.errorText = error.message();
        return result;
    }
    if (!file.commit()) {
        result.errorText = file.errorString();
        return result;
    }
    return result;
}

} // namespace ContactExport
