#include "hbQDSupport/engine/qdMergeFields.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/qdclients.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <optional>

namespace qdMergeFields {

namespace {

enum class Field {
    First, Last, Middle, Address1, Address2, City, State, Country, Postal, Company, Email,
    FullName, Csz, Csz1, FullNameAddrBr, FullNameAddrCrLf,
    ShortDate, LongDate, ShortTime, LongTime, DateTime,
};

struct FieldName {
    const char *name;
    Field field;
};

constexpr FieldName Fields[] = {
    {"FIRST", Field::First},       {"LAST", Field::Last},
    {"MIDDLE", Field::Middle},     {"ADDRESS1", Field::Address1},
    {"ADDRESS2", Field::Address2}, {"CITY", Field::City},
    {"STATE", Field::State},       {"COUNTRY", Field::Country},
    {"POSTAL", Field::Postal},     {"COMPANY", Field::Company},
    {"EMAIL", Field::Email},       {"FULLNAME", Field::FullName},
    {"CSZ", Field::Csz},           {"CSZ1", Field::Csz1},
    {"FULLNAMEADDRBR", Field::FullNameAddrBr},
    {"FULLNAMEADDRCRLF", Field::FullNameAddrCrLf},
    {"SHORTDATE", Field::ShortDate}, {"LONGDATE", Field::LongDate},
    {"SHORTTIME", Field::ShortTime}, {"LONGTIME", Field::LongTime},
    {"DATETIME", Field::DateTime},
};

constexpr size_t FieldCount = std::size(Fields);
// The longest field name, "FULLNAMEADDRCRLF".
constexpr qsizetype LongestName = 16;

const FieldName *find(QStringView name)
{
    for (const FieldName &f : Fields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

bool isBlank(const QString &text)
{
    return withoutLeadingBlanks(text).isEmpty();
}

// A field as part of a composition: its text and one blank, leading blanks
// removed; a blank field gives nothing.
QString word(const QString &text)
{
    return withoutLeadingBlanks(text + u' ');
}

QString fullName(const qdclients &c)
{
    return word(c.First) + word(c.Middle) + withoutLeadingBlanks(c.Last);
}

QString cityStateZip(const qdclients &c, bool withCountry)
{
    return word(c.city) + word(c.state) + (withCountry ? word(c.Country) : QString())
           + withoutLeadingBlanks(c.zip);
}

QString addressBlock(const qdclients &c, const QString &separator)
{
    QStringList lines;
    for (const QString &line : {fullName(c), c.Address, c.PO})
        if (!isBlank(line))
            lines << line;
    const QString csz = cityStateZip(c, true);
    if (!csz.isEmpty())
        lines << csz;
    return lines.join(separator);
}

} // namespace

QString shortDate(const QDate &date)
{
    return DateValues::shortDateText(date);
}

QString longDate(const QDate &date)
{
    // Qt's long date forms all carry four-digit years.
    return QLocale().toString(date, QLocale::LongFormat);
}

QString shortTime(const QTime &time)
{
    return QLocale().toString(time, QStringLiteral("HH:mm"));
}

QString longTime(const QTime &time)
{
    return DateValues::longTimeText(time);
}

QString generalDate(const QDateTime &dateTime)
{
    return DateValues::generalDateText(dateTime);
}

QString tag(const QString &name)
{
    const FieldName *f = find(name);
    return f ? QStringLiteral("<!--%1-->").arg(QLatin1String(f->name)) : QString();
}

QStringList names()
{
    QStringList list;
    for (const FieldName &f : Fields)
        list << QLatin1String(f.name);
    return list;
}

namespace {

QString fieldValue(Field field, const qdclients &c, const QDateTime &now)
{
    switch (field) {
    case Field::First: return c.First;
    case Field::Last: return c.Last;
    case Field::Middle: return c.Middle;
    case Field::Address1: return c.Address;
    case Field::Address2: return c.PO;
    case Field::City: return c.city;
    case Field::State: return c.state;
    case Field::Country: return c.Country;
    case Field::Postal: return c.zip;
    case Field::Company: return c.Company;
    case Field::Email: return c.Email;
    case Field::FullName: return fullName(c);
    case Field::Csz: return cityStateZip(c, false);
    case Field::Csz1: return cityStateZip(c, true);
    case Field::FullNameAddrBr: return addressBlock(c, QStringLiteral("<BR>"));
    case Field::FullNameAddrCrLf: return addressBlock(c, QStringLiteral("\r\n"));
    case Field::ShortDate: return shortDate(now.date());
    case Field::LongDate: return longDate(now.date());
    case Field::ShortTime: return shortTime(now.time());
    case Field::LongTime: return longTime(now.time());
    case Field::DateTime: return generalDate(now);
    }
    return {};
}

} // namespace

QString value(const QString &name, const qdclients &c, const QDateTime &now)
{
    const FieldName *f = find(name);
    return f ? fieldValue(f->field, c, now) : QString();
}

Prepared prepare(const QString &text, const QStringList &names)
{
    Prepared prepared{text, {}};
    std::array<bool, FieldCount> wanted{};
    bool any = false;
    for (const QString &name : names) {
        if (const FieldName *f = find(name)) {
            wanted[size_t(f->field)] = true;
            any = true;
        }
    }
    if (!any)
        return prepared;
    const QStringView source(text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = source.indexOf(QLatin1String("<!--"), from);
        if (at < 0)
            break;
        // A marker is "<!--", a field's name, "-->": the name is letters and digits.
        const qsizetype nameStart = at + 4;
        qsizetype nameEnd = nameStart;
        while (nameEnd < source.size() && nameEnd - nameStart <= LongestName && isAsciiLetterOrDigit(source.at(nameEnd)))
            ++nameEnd;
        const FieldName *f = nameEnd > nameStart && source.mid(nameEnd).startsWith(QLatin1String("-->"))
                                 ? find(source.mid(nameStart, nameEnd - nameStart))
                                 : nullptr;
        if (!f || !wanted[size_t(f->field)]) {
            from = at + 1; // a marker may still begin inside this text
            continue;
        }
        prepared.markers.push_back({at, nameEnd + 3, int(f->field)});
        from = nameEnd + 3;
    }
    return prepared;
}

QString fill(const Prepared &prepared, const qdclients &contact, const QDateTime &now)
{
    if (prepared.markers.empty())
        return prepared.text;
    std::array<std::optional<QString>, FieldCount> values;
    const QStringView source(prepared.text);
    QString out;
    out.reserve(source.size());
    qsizetype copied = 0; // source up to here is in out
    for (const Prepared::Marker &marker : prepared.markers) {
        std::optional<QString> &value = values[size_t(marker.field)];
        if (!value)
            value = fieldValue(Field(marker.field), contact, now);
        out += source.mid(copied, marker.at - copied);
        out += *value;
        copied = marker.end;
    }
    out += source.mid(copied);
    return out;
}

QString merge(const QString &text, const QStringList &names, const qdclients &contact, const QDateTime &now)
{
    return fill(prepare(text, names), contact, now);
}

} // namespace qdMergeFields
