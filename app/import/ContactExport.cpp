#include "app/import/ContactExport.h"

#include "hbQDSupport/records/MemberContactRows.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "hbQDSupport/core/AnsiText.h"
#include "hbQDSupport/core/FileBytes.h"
#include "hbQDSupport/core/HbqdError.h"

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

// The columns of ContactExportRecord, in its order.
const QStringList &recordColumns()
{
    static const QStringList columns = {"Email",     "First",     "Last",      "Middle",    "Company", "Address",
                                        "PO",        "city",      "state",     "Country",   "zip",     "HomePhone",
                                        "WorkPhone", "CellPhone", "FaxPhone",  "Title"};
    return columns;
}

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
        out = FileBytes::put(out, QByteArrayView(at, quote + 1));
        *out++ = '"';
        at = quote + 1;
    }
    return FileBytes::put(out, QByteArrayView(at, end));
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
        out = FileBytes::put(out, QByteArrayView(run, &c));
        run = &c + 1;
        switch (c) {
        case '&': out = FileBytes::put(out, "&amp;"); break;
        case '<': out = FileBytes::put(out, "&lt;"); break;
        case '>': out = FileBytes::put(out, "&gt;"); break;
        case '\r': out = FileBytes::put(out, "&#13;"); break;
        default: break;
        }
    }
    return FileBytes::put(out, QByteArrayView(run, value.data() + value.size()));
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
            out = m_writer(FileBytes::put(out, m_joints[i]), values[size_t(m_columns[i])], m_replacedValues);
        return FileBytes::put(out, m_joints.back());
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
        Values values{};
        MemberContactRows::read(connection, accounts, recordColumns().mid(0, fields),
                                QStringLiteral("The contacts were changed while they were being exported."),
                                [&](const QByteArrayView *row) {
                                    std::copy(row, row + fields, values.begin());
                                    if (TemporaryEmailAddress::beginsWithPlaceholder(values[0]))
                                        values[0] = QByteArrayView();
                                    format.contact(out, values);
                                    ++result.count;
                                    if (progress)
                                        progress(result.count, total);
                                });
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
