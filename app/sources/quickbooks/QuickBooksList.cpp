#include "app/sources/quickbooks/QuickBooksList.h"

#include "common/core/AnsiText.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace QuickBooksFiles {

namespace {

// ---- IIF ------------------------------------------------------------------

// The section of each list and the IIF columns that carry each value.
struct IifLayout
{
    QuickBooksListType type;
    const char *section; // the record lines' first field; the header adds "!"
    const char *addressPrefix; // BADDR1..5 for customers, ADDR1..5 otherwise
};
constexpr IifLayout IifLayouts[] = {
    {QuickBooksListType::Customers, "CUST", "BADDR"},
    {QuickBooksListType::Vendors, "VEND", "ADDR"},
    {QuickBooksListType::Employees, "EMP", "ADDR"},
};

// A value as QuickBooks writes it: quoted when it holds a comma or a quote.
QString iifValue(const QString &field)
{
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        return field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}

QuickBooksRecord iifRecord(const IifLayout &layout, const QStringList &columns, const QStringList &fields)
{
    QHash<QString, QString> values;
    for (qsizetype i = 1; i < fields.size() && i - 1 < columns.size(); ++i)
        values.insert(columns[i - 1], iifValue(fields[i]));
    QuickBooksRecord record;
    record.name = values.value(QStringLiteral("NAME"));
    record.companyName = values.value(QStringLiteral("COMPANYNAME"));
    record.salutation = values.value(QStringLiteral("SALUTATION"));
    record.firstName = values.value(QStringLiteral("FIRSTNAME"));
    record.middleName = values.value(QStringLiteral("MIDINIT"));
    record.lastName = values.value(QStringLiteral("LASTNAME"));
    record.contact = values.value(QStringLiteral("CONT1"));
    record.email = values.value(QStringLiteral("EMAIL"));
    record.phone = values.value(QStringLiteral("PHONE1"));
    record.altPhone = values.value(QStringLiteral("PHONE2"));
    record.fax = values.value(QStringLiteral("FAXNUM"));
    QuickBooksAddress address;
    bool any = false;
    for (int line = 1; line <= 5; ++line) {
        const QString text = values.value(QLatin1String(layout.addressPrefix) + QString::number(line));
        address.lines.append(text);
        any = any || !text.trimmed().isEmpty();
    }
    // Employee lists of some versions carry the city and the rest apart.
    address.city = values.value(QStringLiteral("CITY"));
    address.state = values.value(QStringLiteral("STATE"));
    address.postalCode = values.value(QStringLiteral("ZIP"));
    any = any || !address.city.isEmpty() || !address.state.isEmpty() || !address.postalCode.isEmpty();
    if (any)
        record.address = address;
    return record;
}

Parse parseIif(const QByteArray &bytes, QuickBooksListFile &file)
{
    const QString text = AnsiText::decodeExternal(bytes);
    QHash<QString, QStringList> headers; // section -> its column names
    bool sawHeader = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.toString().split(u'\t');
        const QString first = fields.first().trimmed();
        if (first.startsWith(u'!')) {
            sawHeader = true;
            QStringList columns = fields.mid(1);
            for (QString &column : columns)
                column = column.trimmed().toUpper();
            headers.insert(first.mid(1).toUpper(), columns);
            for (const IifLayout &layout : IifLayouts)
                if (first.mid(1).compare(QLatin1String(layout.section), Qt::CaseInsensitive) == 0
                    && !file.lists[size_t(layout.type) - 1])
                    file.lists[size_t(layout.type) - 1] = QuickBooksResponse{};
            continue;
        }
        for (const IifLayout &layout : IifLayouts) {
            if (first.compare(QLatin1String(layout.section), Qt::CaseInsensitive) != 0)
                continue;
            const auto header = headers.constFind(first.toUpper());
            if (header != headers.cend())
                file.lists[size_t(layout.type) - 1]->records.append(iifRecord(layout, *header, fields));
        }
    }
    return sawHeader ? Parse::Parsed : Parse::NotAListFile;
}

// ---- qbXML ----------------------------------------------------------------

struct XmlLayout
{
    QuickBooksListType type;
    QStringView response; // CustomerQueryRs
    QStringView record;   // CustomerRet
    QStringView address;  // BillAddress
};
const XmlLayout XmlLayouts[] = {
    {QuickBooksListType::Customers, u"CustomerQueryRs", u"CustomerRet", u"BillAddress"},
    {QuickBooksListType::Vendors, u"VendorQueryRs", u"VendorRet", u"VendorAddress"},
    {QuickBooksListType::Employees, u"EmployeeQueryRs", u"EmployeeRet", u"EmployeeAddress"},
};

QuickBooksAddress xmlAddress(QXmlStreamReader &xml)
{
    QuickBooksAddress address;
    for (int i = 0; i < 5; ++i)
        address.lines.append(QString());
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name.startsWith(u"Addr") && name.size() == 5 && name[4] >= u'1' && name[4] <= u'5')
            address.lines[name[4].unicode() - u'1'] = xml.readElementText();
        else if (name == u"City")
            address.city = xml.readElementText();
        else if (name == u"State")
            address.state = xml.readElementText();
        else if (name == u"PostalCode")
            address.postalCode = xml.readElementText();
        else if (name == u"Country")
            address.country = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return address;
}

QuickBooksRecord xmlRecord(QXmlStreamReader &xml, const XmlLayout &layout)
{
    QuickBooksRecord record;
    static const QHash<QStringView, QString QuickBooksRecord::*> fields{
        {u"Name", &QuickBooksRecord::name},           {u"CompanyName", &QuickBooksRecord::companyName},
        {u"Salutation", &QuickBooksRecord::salutation}, {u"FirstName", &QuickBooksRecord::firstName},
        {u"MiddleName", &QuickBooksRecord::middleName}, {u"LastName", &QuickBooksRecord::lastName},
        {u"Email", &QuickBooksRecord::email},         {u"Phone", &QuickBooksRecord::phone},
        {u"AltPhone", &QuickBooksRecord::altPhone},   {u"Mobile", &QuickBooksRecord::mobile},
        {u"Fax", &QuickBooksRecord::fax},             {u"Contact", &QuickBooksRecord::contact},
    };
    while (xml.readNextStartElement()) {
        if (xml.name() == layout.address && !record.address) {
            record.address = xmlAddress(xml);
        } else if (const auto field = fields.constFind(xml.name()); field != fields.cend()) {
            record.*(*field) = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    return record;
}

Parse parseQbxml(const QByteArray &bytes, QuickBooksListFile &file)
{
    QXmlStreamReader xml(bytes);
    bool sawResponse = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const XmlLayout &layout : XmlLayouts) {
            if (xml.name() != layout.response)
                continue;
            sawResponse = true;
            QuickBooksResponse response;
            const QXmlStreamAttributes attributes = xml.attributes();
            response.statusCode = attributes.value(QLatin1String("statusCode")).toInt();
            response.statusSeverity = attributes.value(QLatin1String("statusSeverity")).toString();
            response.statusMessage = attributes.value(QLatin1String("statusMessage")).toString();
            while (xml.readNextStartElement()) {
                if (xml.name() == layout.record)
                    response.records.append(xmlRecord(xml, layout));
                else
                    xml.skipCurrentElement();
            }
            std::optional<QuickBooksResponse> &list = file.lists[size_t(layout.type) - 1];
            if (!list)
                list = response;
        }
    }
    if (xml.hasError() || !sawResponse) {
        file = QuickBooksListFile();
        return Parse::NotAListFile;
    }
    return Parse::Parsed;
}

bool looksLikeXml(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<' || c == '\xEF' || c == '\xFE' || c == '\xFF'; // a tag, or a byte-order mark
    }
    return false;
}

bool sameName(const QString &line, const QString &name)
{
    return !name.trimmed().isEmpty() && line.trimmed().compare(name.simplified(), Qt::CaseInsensitive) == 0;
}

} // namespace

Parse parse(const QByteArray &bytes, QuickBooksListFile &file)
{
    file = QuickBooksListFile();
    return looksLikeXml(bytes) ? parseQbxml(bytes, file) : parseIif(bytes, file);
}

QStringList namesOf(const QuickBooksRecord &record)
{
    const QString firstLast = record.firstName + u' ' + record.lastName;
    const QString full = record.firstName + u' ' + record.middleName + u' ' + record.lastName;
    return {record.name, record.companyName, record.contact, firstLast.simplified(), full.simplified()};
}

std::array<QString, 6> addressFields(const QuickBooksAddress &address, const QStringList &namesToDrop)
{
    enum { Address, POBox, City, State, Country, Postal };
    std::array<QString, 6> fields;
    QStringList lines;
    for (const QString &line : address.lines)
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    // QuickBooks may print the company and then the contact above the street.
    const auto isName = [&namesToDrop](const QString &line) {
        return std::any_of(namesToDrop.cbegin(), namesToDrop.cend(),
                           [&line](const QString &name) { return sameName(line, name); });
    };
    while (!lines.isEmpty() && isName(lines.first()))
        lines.removeFirst();

    fields[City] = address.city;
    fields[State] = address.state;
    fields[Postal] = address.postalCode;
    fields[Country] = address.country;
    bool placed = !address.city.isEmpty() || !address.state.isEmpty() || !address.postalCode.isEmpty();
    static const QRegularExpression cityLine(QStringLiteral(
        R"(^(.+?),\s*([A-Za-z]{2})\.?\s+(\d{5}(?:-\d{4})?|[A-Za-z]\d[A-Za-z][ -]?\d[A-Za-z]\d)$)"));
    if (!placed && !lines.isEmpty()) {
        const QRegularExpressionMatch match = cityLine.match(lines.last());
        if (match.hasMatch()) {
            fields[City] = match.captured(1).trimmed();
            fields[State] = match.captured(2);
            fields[Postal] = match.captured(3);
            lines.removeLast();
            placed = true;
        }
    }
    // With a city the lines are the street; without, they fill the fields
    // in their order.
    const QList<int> lineFields = placed ? QList<int>{Address, POBox} : QList<int>{Address, POBox, City, State, Country};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i < lineFields.size())
            fields[size_t(lineFields[i])] = lines[i];
        else
            fields[size_t(lineFields.last())] += QStringLiteral(", ") + lines[i];
    }
    return fields;
}

} // namespace QuickBooksFiles
