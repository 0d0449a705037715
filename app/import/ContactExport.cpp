#include "app/import/ContactExport.h"

#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "common/core/AnsiText.h"
#include "common/core/HbqdError.h"

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

namespace ContactExport {

namespace {

constexpr int FieldCount = 16;
using Values = std::array<QByteArrayView, FieldCount>;

// Each member's contact row is found by its rowid: one pass over the
// Account index (read in order, no seek) gives the rowid of every account
// the members name, matched as the column compares (NOCASE folds the ASCII
// letters only). The rows are then read a chunk of members at a time, one
// bound statement each: the rowids go in as one JSON array joined to their
// rows, so the rows come in the members' order, duplicates kept, an
// unknown account as Nulls. The join's outer loop reads the array in
// order, so no sort is needed; json_each's key is read along and checked,
// so that a database engine that ever read otherwise fails the export
// instead of writing a wrong file, and each row's account is checked
// against its member's, so that a contact changed by another program
// between the two reads is never written in another's place.
constexpr int ChunkSize = 2000;
constexpr int AccountColumn = 16;
constexpr int KeyColumn = 17;
const QString RowsQuery = QStringLiteral(
    "SELECT c.Email, c.First, c.Last, c.Middle, c.Company, c.Address, c.PO, c.city, c.state, c.Country, c.zip, "
    "c.HomePhone, c.WorkPhone, c.CellPhone, c.FaxPhone, c.Title, c.Account, a.key "
    "FROM json_each(?) AS a LEFT JOIN qdclients AS c ON c.rowid = a.value");

constexpr char foldedByte(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The hash of the account's bytes as the column compares them; a member's
// account is hashed from its UTF-16 when it is ASCII, as most are.
size_t foldedHash(QByteArrayView bytes)
{
    size_t h = 14695981039346656037ull;
    for (const char c : bytes)
        h = (h ^ uchar(foldedByte(c))) * 1099511628211ull;
    return h;
}

size_t foldedHash(const QString &text)
{
    size_t h = 14695981039346656037ull;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return foldedHash(QByteArrayView(text.toUtf8()));
        h = (h ^ uchar(foldedByte(char(c.unicode())))) * 1099511628211ull;
    }
    return h;
}

// Whether the member's account and a stored one (UTF-8) are equal as the
// column compares them.
bool foldedEqual(const QString &account, QByteArrayView stored)
{
    const QChar *units = account.constData();
    const qsizetype n = account.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i].unicode() >= 0x80) {
            const QByteArray utf8 = account.toUtf8();
            if (utf8.size() != stored.size())
                return false;
            for (qsizetype k = i; k < utf8.size(); ++k)
                if (foldedByte(utf8[k]) != foldedByte(stored[k]))
                    return false;
            return true;
        }
        if (i >= stored.size() || foldedByte(char(units[i].unicode())) != foldedByte(stored[i]))
            return false;
    }
    return n == stored.size();
}

bool foldedEqual(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y && (x >= 0x80 || y >= 0x80 || foldedByte(char(x)) != foldedByte(char(y))))
            return false;
    }
    return true;
}

// The members' accounts, each distinct one (as the column compares) once,
// in an open-addressed table of member positions tagged with their hash:
// no allocation per account, the accounts read where the caller holds them.
class MemberRowids
{
public:
    explicit MemberRowids(const QStringList &accounts) : m_accounts(accounts)
    {
        size_t capacity = 16;
        while (capacity < 2 * size_t(accounts.size()))
            capacity *= 2;
        m_mask = capacity - 1;
        m_table.assign(capacity, Entry{});
        m_first.resize(size_t(accounts.size()));
        m_rowid.resize(size_t(accounts.size()));
        m_found.assign(size_t(accounts.size()), false);
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            const QString &account = accounts.at(i);
            const size_t hash = foldedHash(account);
            Entry &entry = find(hash, [&](qint32 member) { return foldedEqual(m_accounts.at(member), account); });
            if (entry.member < 0)
                entry = {quint32(hash >> 32), qint32(i)};
            m_first[size_t(i)] = entry.member;
        }
    }
    void read(const std::shared_ptr<db::Connection> &connection)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT Account, rowid FROM qdclients"), connection);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QByteArrayView account = rs.TextField(0);
            const qint32 member = find(foldedHash(account), [&](qint32 m) {
                return foldedEqual(m_accounts.at(m), account);
            }).member;
            if (member >= 0) {
                m_rowid[size_t(member)] = rs.Fields(1).toLongLong();
                m_found[size_t(member)] = true;
            }
        }
    }
    // The member's row as JSON: its rowid, or null when it has none.
    void appendRowid(QByteArray &json, qsizetype member) const
    {
        const size_t first = size_t(m_first[size_t(member)]);
        json += m_found[first] ? QByteArray::number(m_rowid[first]) : QByteArray("null");
    }
    bool isAccountOf(qsizetype member, QByteArrayView account) const
    {
        return foldedEqual(m_accounts.at(member), account);
    }

private:
    struct Entry
    {
        quint32 tag = 0;
        qint32 member = -1;
    };
    // The table's entry for the account: a member naming it, or the empty
    // entry where one would go.
    template <class Same>
    Entry &find(size_t hash, Same &&same)
    {
        const auto tag = quint32(hash >> 32);
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            Entry &entry = m_table[at];
            if (entry.member < 0)
                return entry;
            if (entry.tag == tag && same(entry.member))
                return entry;
        }
    }

    const QStringList &m_accounts;
    size_t m_mask = 0;
    std::vector<Entry> m_table;
    std::vector<qint32> m_first; // by member: the first member naming its account
    std::vector<qint64> m_rowid; // by first member: its contact's rowid, when found
    std::vector<bool> m_found;
};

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
char *quotedText(char *out, QByteArrayView value, int &)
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

bool isAscii(QByteArrayView value)
{
    for (const char c : value)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// A comma value in Windows-1252 (never longer than its UTF-8); a value with
// a character the code page lacks is counted.
char *windows1252Text(char *out, QByteArrayView value, int &replacedValues)
{
    if (isAscii(value))
        return quotedText(out, value, replacedValues);
    bool replaced = false;
    out = quotedText(out, AnsiText::encodeWindows1252(QString::fromUtf8(value), &replaced), replacedValues);
    replacedValues += replaced ? 1 : 0;
    return out;
}

// A tab or line break (a CR LF pair as one) would split a tab file's value:
// each becomes one blank.
char *tabText(char *out, QByteArrayView value, int &)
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
char *xmlText(char *out, QByteArrayView value, int &)
{
    // The bytes written as they are: all but the markup characters and the
    // control characters other than tab and line feed.
    static constexpr auto plain = [] {
        std::array<bool, 256> table{};
        for (int c = 0x20; c < 0x100; ++c)
            table[size_t(c)] = c != '&' && c != '<' && c != '>';
        table['\t'] = table['\n'] = true;
        return table;
    }();
    const char *run = value.data();
    for (const char &c : value) {
        if (plain[uchar(c)])
            continue;
        out = put(out, QByteArrayView(run, &c));
        run = &c + 1;
        switch (c) {
        case '&': out = put(out, "&amp;"); break;
        case '<': out = put(out, "&lt;"); break;
        case '>': out = put(out, "&gt;"); break;
        case '\r': out = put(out, "&#13;"); break;
        default: break;
        }
    }
    return put(out, QByteArrayView(run, value.data() + value.size()));
}

// How a format writes a contact: which values in which order, the fixed
// bytes around and between them (joints) and how a value is written, at
// most expansion bytes for each byte of it. The file's start and end are
// the format's own.
class ContactFormat
{
public:
    using ValueWriter = char *(*)(char *out, QByteArrayView value, int &replacedValues);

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

    // The Harborlyn System's import file: an empty first column, then
    // fourteen of the values in that product's order and the grouping, each
    // quoted, in Windows-1252 (the product runs on Windows).
    static ContactFormat harborlyn(const QString &grouping)
    {
        // Company, Title, First, Last, Middle, Address, PO, city, state,
        // Country, zip, HomePhone, WorkPhone, Email.
        ContactFormat f({4, 15, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 0}, windows1252Text, 2);
        f.m_joints.push_back(",\"");
        for (size_t i = 1; i < f.m_columns.size(); ++i)
            f.m_joints.push_back("\",\"");
        bool replaced = false;
        const QByteArray text = AnsiText::encodeWindows1252(grouping, &replaced);
        QByteArray last(2 * text.size(), Qt::Uninitialized);
        int none = 0;
        last.truncate(quotedText(last.data(), text, none) - last.constData());
        f.m_joints.push_back("\",\"" + last + "\"\r\n");
        f.m_replacedPerContact = replaced ? 1 : 0;
        f.measureJoints();
        return f;
    }

    const QByteArray &start() const { return m_start; }
    const QByteArray &end() const { return m_end; }
    void contact(FileBytes &out, const Values &values)
    {
        out.written(write(out.room(bound(values)), values));
        m_replacedValues += m_replacedPerContact;
    }
    int replacedValues() const { return m_replacedValues; }
    // How many values a contact takes from the start of ContactExportRecord.
    int valuesRead() const { return *std::max_element(m_columns.begin(), m_columns.end()) + 1; }

private:
    static constexpr int LongestEntity = 5; // "&amp;" and "&#13;" for one byte
    ContactFormat(std::vector<int> columns, ValueWriter writer, int expansion)
        : m_columns(std::move(columns)), m_writer(writer), m_expansion(expansion)
    {
    }
    ContactFormat(int fields, ValueWriter writer, int expansion)
        : ContactFormat(firstColumns(fields), writer, expansion)
    {
    }
    static std::vector<int> firstColumns(int fields)
    {
        std::vector<int> columns(static_cast<size_t>(fields));
        std::iota(columns.begin(), columns.end(), 0);
        return columns;
    }
    void measureJoints()
    {
        for (const QByteArray &joint : m_joints)
            m_jointBytes += joint.size();
    }
    qsizetype bound(const Values &values) const
    {
        qsizetype bytes = 0;
        for (const int column : m_columns)
            bytes += values[size_t(column)].size();
        return m_jointBytes + m_expansion * bytes;
    }
    char *write(char *out, const Values &values)
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            out = m_writer(put(out, m_joints[i]), values[size_t(m_columns[i])], m_replacedValues);
        return put(out, m_joints.back());
    }

    std::vector<int> m_columns; // the values written, in order
    ValueWriter m_writer;
    int m_expansion;
    std::vector<QByteArray> m_joints; // before each value, then after the last
    qsizetype m_jointBytes = 0;
    QByteArray m_start, m_end;
    int m_replacedPerContact = 0; // a grouping the code page lacks a character of
    int m_replacedValues = 0;
};

// Writes the members in format into a save file at path.
Result writeMembers(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
                    ContactFormat format, const QString &path, const Progress &progress)
{
    Result result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.errorText = file.errorString();
        return result;
    }
    const int fields = format.valuesRead();
    const qint64 total = accounts.size();
    FileBytes out(file);
    try {
        out.append(format.start());
        MemberRowids rowids(accounts);
        if (total > 0)
            rowids.read(connection);
        Values values{};
        QByteArray json;
        for (qint64 first = 0; first < total; first += ChunkSize) {
            const qint64 count = std::min<qint64>(ChunkSize, total - first);
            json = "[";
            for (qint64 k = first; k < first + count; ++k) {
                if (k > first)
                    json += ',';
                rowids.appendRowid(json, k);
            }
            json += ']';
            db::Recordset rs;
            rs.Open(RowsQuery, connection, {QString::fromLatin1(json)});
            qint64 position = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++position) {
                if (rs.Fields(KeyColumn).toLongLong() != position)
                    throw outOfOrder();
                const QByteArrayView account = rs.TextField(AccountColumn);
                if (!account.isNull() && !rowids.isAccountOf(first + position, account))
                    throw HbqdError(HbqdError::CommandFailed,
                                    QStringLiteral("The contacts were changed while they were being exported."));
                for (int f = 0; f < fields; ++f)
                    values[size_t(f)] = rs.TextField(f);
                if (TemporaryEmailAddress::beginsWithPlaceholder(values[0]))
                    values[0] = QByteArrayView();
                format.contact(out, values);
                ++result.count;
                if (progress)
                    progress(result.count, total);
            }
            if (position != count)
                throw outOfOrder();
        }
        out.append(format.end());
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
    result.replacedValues = format.replacedValues();
    return result;
}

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
    const int fields = emailOnly ? 1 : FieldCount;
    return writeMembers(connection, accounts,
                        format == Xml ? ContactFormat::xml(fields)
                                      : ContactFormat::delimited(format == CommaDelimited, fields),
                        path, progress);
}

Result writeHarborlynFile(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
                          const QString &grouping, const QString &path, const Progress &progress)
{
    return writeMembers(connection, accounts, ContactFormat::harborlyn(grouping), path, progress);
}

} // namespace ContactExport
