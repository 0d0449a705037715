#include "app/sources/mailstore/VCardReader.h"

#include "common/core/AnsiText.h"

#include <QSet>
#include <QStringDecoder>

namespace VCardReader {

namespace {

struct Property {
    QString name;            // upper case, without its group
    QSet<QString> types;     // lower case: "work", "home", "cell", "fax", "pref", ...
    QStringList parts;       // the value split at unescaped ";"
    QString value() const { return parts.join(u';'); }
    bool has(const char *type) const { return types.contains(QLatin1String(type)); }
};

// Undoes "=XX" and soft line breaks of a quoted-printable value.
QByteArray quotedPrintable(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c != '=') {
            out.append(c);
            continue;
        }
        if (i + 1 < value.size() && (value.at(i + 1) == '\n' || value.at(i + 1) == '\r')) {
            i += value.at(i + 1) == '\r' && i + 2 < value.size() && value.at(i + 2) == '\n' ? 2 : 1;
            continue;
        }
        bool ok = false;
        const int code = value.mid(i + 1, 2).toInt(&ok, 16);
        if (ok && i + 2 < value.size()) {
            out.append(char(code));
            i += 2;
        } else {
            out.append(c);
        }
    }
    return out;
}

QString decodeText(const QByteArray &bytes, const QString &charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return AnsiText::decodeExternal(bytes);
}

// Splits at unescaped ";" and undoes the escapes of each part.
QStringList splitValue(const QString &value)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            current.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (c == u';') {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    return parts;
}

// The logical lines: folded lines joined, and the quoted-printable
// continuations of version 2.1 ("=" at the end of a line) kept together.
QList<QByteArray> logicalLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const bool folded = !lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'));
        const bool softBreak = !lines.isEmpty() && lines.last().endsWith('=')
                               && lines.last().toUpper().contains("QUOTED-PRINTABLE");
        if (folded)
            lines.last().append(line.mid(1));
        else if (softBreak)
            lines.last().append("\n" + line);
        else
            lines.append(line);
    }
    return lines;
}

std::optional<Property> parseLine(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    const QList<QByteArray> head = line.left(colon).split(';');
    Property property;
    property.name = QString::fromLatin1(head.first()).section(u'.', -1).toUpper();
    bool quoted = false;
    QString charset;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString param = QString::fromLatin1(head.at(i)).trimmed();
        const qsizetype equals = param.indexOf(u'=');
        const QString key = equals < 0 ? QStringLiteral("TYPE") : param.left(equals).toUpper();
        const QString value = equals < 0 ? param : param.mid(equals + 1);
        if (key == u"TYPE") {
            for (const QString &type : value.split(u',', Qt::SkipEmptyParts))
                property.types.insert(type.trimmed().remove(u'"').toLower());
        } else if (key == u"PREF") {
            property.types.insert(QStringLiteral("pref"));
        } else if (key == u"ENCODING") {
            quoted = value.compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0;
            if (value.compare(u"b", Qt::CaseInsensitive) == 0 || value.compare(u"BASE64", Qt::CaseInsensitive) == 0)
                return std::nullopt; // pictures and sounds
        } else if (key == u"CHARSET") {
            charset = value;
        }
    }
    QByteArray raw = line.mid(colon + 1);
    if (quoted)
        raw = quotedPrintable(raw);
    property.parts = splitValue(decodeText(raw, charset));
    return property;
}

QString part(const Property &property, int index)
{
    return index < property.parts.size() ? property.parts.at(index).trimmed() : QString();
}

bool isVoice(const Property &tel)
{
    return !tel.has("fax") && !tel.has("cell") && !tel.has("pager");
}

// The preferred property of a list, else the first; nullptr when empty.
const Property *preferred(const QList<Property> &properties)
{
    for (const Property &p : properties)
        if (p.has("pref"))
            return &p;
    return properties.isEmpty() ? nullptr : &properties.first();
}

MailStore::ContactItem contactOf(const QList<Property> &properties)
{
    MailStore::ContactItem c;
    QList<Property> emails, addresses, phones;
    for (const Property &p : properties) {
        if (p.name == u"N") {
            c.LastName = part(p, 0);
            c.FirstName = part(p, 1);
            c.MiddleName = part(p, 2);
        } else if (p.name == u"ORG") {
            c.CompanyName = part(p, 0);
        } else if (p.name == u"TITLE") {
            c.Title = p.value().trimmed();
        } else if (p.name == u"EMAIL") {
            emails.append(p);
        } else if (p.name == u"ADR") {
            addresses.append(p);
        } else if (p.name == u"TEL") {
            phones.append(p);
        }
    }
    if (const Property *email = preferred(emails))
        c.Email1Address = email->value().trimmed();
    if (const Property *address = preferred(addresses)) {
        c.MailingAddressPostOfficeBox = part(*address, 0);
        c.MailingAddressStreet = part(*address, 2);
        c.MailingAddressCity = part(*address, 3);
        c.MailingAddressState = part(*address, 4);
        c.MailingAddressPostalCode = part(*address, 5);
        c.MailingAddressCountry = part(*address, 6);
        c.SelectedMailingAddress = address->has("home")   ? MailStore::ContactItem::Home
                                   : address->has("work") ? MailStore::ContactItem::Business
                                                          : MailStore::ContactItem::OtherAddress;
    }

    QList<Property> voice;
    for (const Property &tel : phones)
        if (isVoice(tel))
            voice.append(tel);
    if (const Property *primary = preferred(voice))
        c.PrimaryTelephoneNumber = primary->value().trimmed();
    int work = 0, home = 0;
    for (const Property &tel : phones) {
        const QString number = tel.value().trimmed();
        if (tel.has("cell")) {
            if (c.MobileTelephoneNumber.isEmpty())
                c.MobileTelephoneNumber = number;
        } else if (tel.has("fax")) {
            QString &fax = tel.has("home")   ? c.HomeFaxNumber
                           : tel.has("work") ? c.BusinessFaxNumber
                                             : c.OtherFaxNumber;
            if (fax.isEmpty())
                fax = number;
        } else if (tel.has("home")) {
            if (++home == 2)
                c.Home2TelephoneNumber = number;
        } else if (tel.has("work")) {
            if (++work == 2)
                c.Business2TelephoneNumber = number;
        } else if (tel.has("other") && c.OtherTelephoneNumber.isEmpty()) {
            c.OtherTelephoneNumber = number;
        }
    }
    return c;
}

} // namespace

QList<MailStore::ContactItem> read(const QByteArray &bytes)
{
    QList<MailStore::ContactItem> contacts;
    QList<Property> card;
    bool inCard = false;
    for (const QByteArray &line : logicalLines(bytes)) {
        const QByteArray upper = line.trimmed().toUpper();
        if (upper == "BEGIN:VCARD") {
            inCard = true;
            card.clear();
        } else if (upper == "END:VCARD") {
            if (inCard)
                contacts.append(contactOf(card));
            inCard = false;
        } else if (inCard) {
            if (std::optional<Property> property = parseLine(line))
                card.append(*property);
        }
    }
    return contacts;
}

} // namespace VCardReader
