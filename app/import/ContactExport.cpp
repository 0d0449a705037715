#include "app/import/ContactExport.h"

#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "common/core/AnsiText.h"
#include "common/core/HbqdError.h"

#include <QHash>
#include <QSaveFile>
#include <array>
#include <vector>

namespace ContactExport {

namespace {

constexpr int FieldCount = 16;

// The qdclients columns in ExportFieldNames' order, then the key; members
// are read in chunks of accounts, each chunk one statement.
constexpr int ChunkSize = 2000;
QString chunkQuery(int accounts)
{
    QString sql = QStringLiteral(
        "SELECT Email, First, Last, Middle, Company, Address, PO, city, state, Country, zip, HomePhone, "
        "WorkPhone, CellPhone, FaxPhone, Title, Account FROM qdclients WHERE Account IN (?");
    sql += QStringLiteral(",?").repeated(accounts - 1);
    sql += u')';
    return sql;
}

using Values = std::array<QByteArrayView, FieldCount>;

// The rows of one chunk of accounts, their values side by side in one
// buffer, found by account without regard to case (as the column compares).
class MemberChunk
{
public:
    void read(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts)
    {
        m_text.clear();
        m_rows.clear();
        m_byAccount.clear();
        QVariantList params;
        params.reserve(accounts.size());
        for (const QString &account : accounts)
            params << account;
        db::Recordset rs;
        rs.Open(chunkQuery(int(accounts.size())), connection, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::array<qsizetype, FieldCount + 1> ends{};
            ends[0] = m_text.size();
            for (int f = 0; f < FieldCount; ++f) {
                m_text += rs.TextField(f);
                ends[size_t(f + 1)] = m_text.size();
            }
            m_byAccount.insert(rs.TextField(FieldCount).toByteArray().toLower(), int(m_rows.size()));
            m_rows.push_back(ends);
        }
    }
    // The account's values; all empty when it has no contact row.
    Values values(const QString &account) const
    {
        Values values{};
        const auto it = m_byAccount.constFind(account.toUtf8().toLower());
        if (it == m_byAccount.cend())
            return values;
        const auto &ends = m_rows[size_t(*it)];
        for (int f = 0; f < FieldCount; ++f)
            values[size_t(f)] = QByteArrayView(m_text).sliced(ends[size_t(f)], ends[size_t(f + 1)] - ends[size_t(f)]);
        return values;
    }

private:
    QByteArray m_text;
    std::vector<std::array<qsizetype, FieldCount + 1>> m_rows;
    QHash<QByteArray, int> m_byAccount;
};

// Appends value to out, each byte that stop marks written by escape, the
// runs between them at once.
template <class Stop, class Escape>
void appendEscaped(QByteArray &out, QByteArrayView value, Stop &&stop, Escape &&escape)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!stop(value[i]))
            continue;
        out.append(value.data() + run, i - run);
        i = escape(out, value, i);
        run = i + 1;
    }
    out.append(value.data() + run, value.size() - run);
}

// The value between double quotes; a double quote inside is doubled (RFC
// 4180), so values holding quotes, commas or line breaks read back whole.
void QuoteValue(QByteArray &out, QByteArrayView value)
{
    out += '"';
    appendEscaped(
        out, value, [](char c) { return c == '"'; },
        [](QByteArray &o, QByteArrayView, qsizetype i) {
            o += "\"\"";
            return i;
        });
    out += '"';
}

// A tab or line break would split a tab file's value: each (a CR LF pair
// as one) becomes one blank.
void appendTabValue(QByteArray &out, QByteArrayView value)
{
    appendEscaped(
        out, value, [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        [](QByteArray &o, QByteArrayView v, qsizetype i) {
            o += ' ';
            return v[i] == '\r' && i + 1 < v.size() && v[i + 1] == '\n' ? i + 1 : i;
        });
}

// Element text: the markup characters as entities, a CR as a character
// reference (so it reads back), and the control characters XML cannot hold
// left out.
void appendXmlText(QByteArray &out, QByteArrayView value)
{
    appendEscaped(
        out, value,
        [](char c) { return c == '&' || c == '<' || c == '>' || (uchar(c) < 0x20 && c != '\t' && c != '\n'); },
        [](QByteArray &o, QByteArrayView v, qsizetype i) {
            switch (v[i]) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '\r': o += "&#13;"; break;
            default: break;
            }
            return i;
        });
}

// Writes one format into a buffer handed to the file in large pieces; the
// values of a contact are views that live until the next chunk is read.
class Writer
{
public:
    explicit Writer(QIODevice &out) : m_out(out) { m_buffer.reserve(BufferBytes + 4096); }
    virtual ~Writer() = default;
    virtual void begin(int fields) = 0;
    virtual void contact(const Values &values, int fields) = 0;
    virtual void end() = 0;
    // Values written with a character replaced; only the Windows-1252 file replaces.
    virtual int replacedValues() const { return 0; }
    void flush()
    {
        m_out.write(m_buffer);
        m_buffer.clear();
    }

protected:
    void written()
    {
        if (m_buffer.size() >= BufferBytes)
            flush();
    }
    static constexpr qsizetype BufferBytes = 256 * 1024;
    QByteArray m_buffer;

private:
    QIODevice &m_out;
};

class DelimitedWriter : public Writer
{
public:
    DelimitedWriter(QIODevice &out, bool comma) : Writer(out), m_comma(comma) {}
    void begin(int fields) override
    {
        Values names{};
        std::array<QByteArray, FieldCount> utf8;
        for (int i = 0; i < fields; ++i)
            names[size_t(i)] = utf8[size_t(i)] = ExportFieldNames().at(i).toUtf8();
        contact(names, fields);
    }
    void contact(const Values &values, int fields) override
    {
        for (int i = 0; i < fields; ++i) {
            if (i > 0)
                m_buffer += m_comma ? ',' : '\t';
            if (m_comma)
                QuoteValue(m_buffer, values[size_t(i)]);
            else
                appendTabValue(m_buffer, values[size_t(i)]);
        }
        m_buffer += "\r\n";
        written();
    }
    void end() override {}

private:
    bool m_comma;
};

// No declaration: the file is UTF-8 without one.
class XmlWriter : public Writer
{
public:
    explicit XmlWriter(QIODevice &out) : Writer(out)
    {
        for (const QString &name : ExportFieldNames()) {
            m_open << '<' + name.toUtf8() + '>';
            m_close << "</" + name.toUtf8() + '>';
        }
    }
    void begin(int) override { m_buffer += "<ROOT>"; }
    void contact(const Values &values, int fields) override
    {
        if (fields > 1)
            m_buffer += "<ITEM>";
        for (int i = 0; i < fields; ++i) {
            m_buffer += m_open.at(i);
            appendXmlText(m_buffer, values[size_t(i)]);
            m_buffer += m_close.at(i);
        }
        if (fields > 1)
            m_buffer += "</ITEM>";
        written();
    }
    void end() override { m_buffer += "</ROOT>"; }

private:
    QList<QByteArray> m_open, m_close;
};

// The Harborlyn System's import file: an empty first column, then fourteen
// of the values in that product's order and the grouping, each quoted, in
// Windows-1252 (the product runs on Windows); a character the code page
// lacks is written as "?" and counted.
class HarborlynWriter : public Writer
{
public:
    HarborlynWriter(QIODevice &out, const QString &grouping) : Writer(out)
    {
        m_grouping = AnsiText::encodeWindows1252(grouping, &m_groupingReplaced);
    }
    void begin(int) override {}
    void contact(const Values &values, int) override
    {
        // Company, Title, First, Last, Middle, Address, PO, city, state,
        // Country, zip, HomePhone, WorkPhone, Email.
        static constexpr int Columns[] = {4, 15, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 0};
        for (const int column : Columns) {
            m_buffer += ',';
            const QByteArrayView value = values[size_t(column)];
            if (isAscii(value)) {
                QuoteValue(m_buffer, value);
                continue;
            }
            bool replaced = false;
            QuoteValue(m_buffer, AnsiText::encodeWindows1252(QString::fromUtf8(value), &replaced));
            m_replaced += replaced ? 1 : 0;
        }
        m_buffer += ',';
        QuoteValue(m_buffer, m_grouping);
        m_replaced += m_groupingReplaced ? 1 : 0;
        m_buffer += "\r\n";
        written();
    }
    void end() override {}
    int replacedValues() const override { return m_replaced; }

private:
    static bool isAscii(QByteArrayView value)
    {
        for (const char c : value)
            if (uchar(c) >= 0x80)
                return false;
        return true;
    }
    QByteArray m_grouping;
    bool m_groupingReplaced = false;
    int m_replaced = 0;
};

// Writes the members through writer into a save file at path.
Result writeMembers(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts, int fields,
                    const QString &path, const Progress &progress,
                    const std::function<std::unique_ptr<Writer>(QIODevice &)> &makeWriter)
{
    Result result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.errorText = file.errorString();
        return result;
    }
    const std::unique_ptr<Writer> writer = makeWriter(file);
    const qint64 total = accounts.size();
    try {
        writer->begin(fields);
        MemberChunk chunk;
        for (qint64 first = 0; first < total; first += ChunkSize) {
            const QStringList some = accounts.mid(first, ChunkSize);
            chunk.read(connection, some);
            for (qsizetype k = 0; k < some.size(); ++k) {
                if (progress)
                    progress(first + k + 1, total);
                Values values = chunk.values(some.at(k));
                if (TemporaryEmailAddress::beginsWithPlaceholder(values[0]))
                    values[0] = QByteArrayView();
                writer->contact(values, fields);
                ++result.count;
            }
        }
        writer->end();
        writer->flush();
    } catch (const HbqdError &error) {
        file.cancelWriting();
        result.errorText = error.message();
        return result;
    }
    if (!file.commit()) {
        result.errorText = file.errorString();
        return result;
    }
    result.replacedValues = writer->replacedValues();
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
    return writeMembers(connection, accounts, emailOnly ? 1 : FieldCount, path, progress,
                        [format](QIODevice &file) -> std::unique_ptr<Writer> {
                            if (format == Xml)
                                return std::make_unique<XmlWriter>(file);
                            return std::make_unique<DelimitedWriter>(file, format == CommaDelimited);
                        });
}

Result writeHarborlynFile(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
                          const QString &grouping, const QString &path, const Progress &progress)
{
    return writeMembers(connection, accounts, FieldCount, path, progress,
                        [&grouping](QIODevice &file) { return std::make_unique<HarborlynWriter>(file, grouping); });
}

} // namespace ContactExport
