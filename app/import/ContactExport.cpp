#include "app/import/ContactExport.h"

#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "common/core/HbqdError.h"

#include <QSaveFile>
#include <QXmlStreamWriter>
#include <array>

namespace ContactExport {

namespace {

constexpr int FieldCount = 16;

// The qdclients columns in ExportFieldNames' order.
const QString MemberQuery = QStringLiteral(
    "SELECT Email, First, Last, Middle, Company, Address, PO, city, state, Country, zip, HomePhone, WorkPhone, "
    "CellPhone, FaxPhone, Title FROM qdclients WHERE Account = ?");

using Values = std::array<QByteArrayView, FieldCount>;

// Writes one format; the values of a contact are views that live until the
// next member is read.
class Writer
{
public:
    virtual ~Writer() = default;
    virtual void begin(int fields) = 0;
    virtual void contact(const Values &values, int fields) = 0;
    virtual void end() = 0;
};

class DelimitedWriter : public Writer
{
public:
    DelimitedWriter(QIODevice &out, bool comma) : m_out(out), m_comma(comma) {}
    void begin(int fields) override
    {
        for (int i = 0; i < fields; ++i)
            add(ExportFieldNames().at(i).toUtf8(), i);
        flushLine();
    }
    void contact(const Values &values, int fields) override
    {
        for (int i = 0; i < fields; ++i)
            add(values[size_t(i)], i);
        flushLine();
    }
    void end() override {}

private:
    void add(QByteArrayView value, int index)
    {
        if (index > 0)
            m_line += m_comma ? ',' : '\t';
        if (m_comma) {
            m_line += QuoteValue(value);
            return;
        }
        // A tab or line break would split the value: each becomes one blank.
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                continue;
            m_line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        }
    }
    void flushLine()
    {
        m_line += "\r\n";
        m_out.write(m_line);
        m_line.clear();
    }

    QIODevice &m_out;
    bool m_comma;
    QByteArray m_line;
};

class XmlWriter : public Writer
{
public:
    explicit XmlWriter(QIODevice &out) : m_xml(&out) {}
    // No declaration: the file is UTF-8 without one.
    void begin(int) override { m_xml.writeStartElement(QStringLiteral("ROOT")); }
    void contact(const Values &values, int fields) override
    {
        if (fields == 1) {
            m_xml.writeTextElement(ExportFieldNames().first(), QString::fromUtf8(values[0]));
            return;
        }
        m_xml.writeStartElement(QStringLiteral("ITEM"));
        for (int i = 0; i < fields; ++i)
            m_xml.writeTextElement(ExportFieldNames().at(i), QString::fromUtf8(values[size_t(i)]));
        m_xml.writeEndElement();
    }
    void end() override { m_xml.writeEndElement(); }

private:
    QXmlStreamWriter m_xml;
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

QByteArray QuoteValue(QByteArrayView value)
{
    QByteArray quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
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
    std::unique_ptr<Writer> writer;
    if (format == Xml)
        writer = std::make_unique<XmlWriter>(file);
    else
        writer = std::make_unique<DelimitedWriter>(file, format == CommaDelimited);
    const int fields = emailOnly ? 1 : FieldCount;
    const qint64 total = accounts.size();
    try {
        writer->begin(fields);
        db::Recordset member;
        for (qint64 i = 0; i < total; ++i) {
            if (progress)
                progress(i + 1, total);
            member.Open(MemberQuery, connection, {accounts.at(i)});
            // An account without a contact row gives a line of empty values.
            Values values{};
            if (!member.Eof())
                for (int f = 0; f < fields; ++f)
                    values[size_t(f)] = member.TextField(f);
            if (TemporaryEmailAddress::beginsWithPlaceholder(values[0]))
                values[0] = QByteArrayView();
            writer->contact(values, fields);
            member.Close();
            ++result.count;
        }
        writer->end();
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
