/*
 * Turns vCard text into contacts. logicalLines() joins folded lines and quoted-printable soft
 * breaks. read() follows BEGIN:VCARD and END:VCARD and collects each line parseLine() accepts.
 * parseLine() takes the property name without its group and the TYPE, PREF, ENCODING and CHARSET
 * parameters, then decodes the value and splits it at unescaped ";". contactOf() maps a card's N,
 * ORG, TITLE, EMAIL, ADR and TEL properties onto a ContactItem; other properties are ignored, and
 * base64 properties are dropped before that.
 */
#include "app/sources/mailstore/VCardReader.h"

#include "common/core/AnsiText.h"

#include <QSet>
#include <QStringDecoder>
#include <cstring>

namespace VCardReader {

namespace {

struct Property {
    QString name;            // upper case, without its group
    QSet<QString> types;     // lower case: "work", "home", "cell", "fax", "pref", ...
    QStringList parts;       // the value split at unescaped ";"
    // Escapes are already undone in parts, so an escaped ";" and a part separator look the same
    // once rejoined.
    QString value() const { return parts.join(u';'); }
    bool has(const char *type) const { return types.contains(QLatin1String(type)); }
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes "=XX" and soft line breaks of a quoted-printable value.
QByteArray quotedPrintable(QByteArrayView value)
{
    // Decoding never lengthens the text, so an output the input's size is never overrun; it is cut
    // to what was written.
    QByteArray out(value.size(), Qt::Uninitialized);
    char *to = out.data();
    const char *from = value.data();
    const char *const end = from + value.size();
    while (from < end) {
        // Each run up to the next '=' is copied whole.
        const auto *equals = static_cast<const char *>(std::memchr(from, '=', size_t(end - from)));
        const char *const stop = equals ? equals : end;
        std::memcpy(to, from, size_t(stop - from));
        to += stop - from;
        from = stop;
        if (!equals)
            break;
        // "=\n", "=\r\n" and "=\r" are soft line breaks and leave nothing behind.
        if (from + 1 < end && (from[1] == '\n' || from[1] == '\r')) {
            from += from[1] == '\r' && from + 2 < end && from[2] == '\n' ? 3 : 2;
            continue;
        }
        // Two characters must follow the '='. "=C3" gives the byte 0xC3, while "=G1", or an '='
        // near the end, is copied as it stands.
        const int high = from + 2 < end ? hexDigit(from[1]) : -1;
        const int low = high >= 0 ? hexDigit(from[2]) : -1;
        if (low >= 0) {
            *to++ = char(high * 16 + low);
            from += 3;
        } else {
            *to++ = *from++;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

QString decodeText(const QByteArray &bytes, const QString &charset)
{
    // An empty or unknown charset name leaves the decoder invalid, and AnsiText::decodeExternal
    // decides instead.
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
    qsizetype run = 0; // the start of the characters not yet taken
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            current.append(QStringView(value).sliced(run, i - run));
            const QChar next = value.at(++i);
            current.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
            run = i + 1;
        } else if (c == u';') {
            current.append(QStringView(value).sliced(run, i - run));
            parts.append(current);
            current.clear();
            run = i + 1;
        }
    }
    current.append(QStringView(value).sliced(run));
    parts.append(current);
    return parts;
}

// Whether bytes[from..] hold "QUOTED-PRINTABLE" in any letter case.
bool namesQuotedPrintable(const QByteArray &bytes, qsizetype from)
{
    static constexpr QByteArrayView Name("QUOTED-PRINTABLE");
    const char *data = bytes.constData();
    for (qsizetype at = from; at + Name.size() <= bytes.size(); ++at)
        if ((data[at] | 0x20) == 'q' && qstrnicmp(data + at, Name.size(), Name.data(), Name.size()) == 0)
            return true;
    return false;
}

// The logical lines: folded lines joined, and the quoted-printable
// continuations of version 2.1 ("=" at the end of a line that names the
// encoding) kept together. Whether a line names the encoding is kept as it
// grows, looking only at what each piece adds, so a value of a million soft
// line breaks costs one pass.
QList<QByteArray> logicalLines(const QByteArray &bytes)
{
    // sizeof counts the NUL, so Overlap is 15: one character short of the name. Searching from 15
    // bytes before the old end finds a name that straddles the join; for example, a line ending
    // "QUOTED-PRINTABL" plus a piece "E".
    static constexpr qsizetype Overlap = qsizetype(sizeof("QUOTED-PRINTABLE")) - 2;
    QList<QByteArray> lines;
    bool quotedPrintable = false; // the last logical line names the encoding
    auto appendToLast = [&](QByteArrayView piece) {
        QByteArray &last = lines.last();
        const qsizetype from = std::max<qsizetype>(0, last.size() - Overlap);
        last.append(piece);
        quotedPrintable = quotedPrintable || namesQuotedPrintable(last, from);
    };
    // "<=" takes a last line with no '\n'; input ending in '\n' yields a trailing empty line, and
    // empty input one empty line.
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the first space or tab of a folded line is removed.
        const bool folded = !lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'));
        const bool softBreak = !lines.isEmpty() && quotedPrintable && lines.last().endsWith('=');
        if (folded) {
            appendToLast(line.sliced(1));
        } else if (softBreak) {
            // The "\n" keeps "=\n" in the joined line, so quotedPrintable() later removes it as a
            // soft break.
            appendToLast("\n");
            appendToLast(line);
        } else {
            lines.append(line.toByteArray());
            quotedPrintable = namesQuotedPrintable(lines.last(), 0);
        }
    }
    return lines;
}

std::optional<Property> parseLine(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    // A line with no ':', or with nothing before it, is no property.
    if (colon <= 0)
        return std::nullopt;
    const QList<QByteArray> head = line.left(colon).split(';');
    Property property;
    // A group prefix is dropped: "item1.email" gives "EMAIL".
    property.name = QString::fromLatin1(head.first()).section(u'.', -1).toUpper();
    bool quoted = false;
    QString charset;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString param = QString::fromLatin1(head.at(i)).trimmed();
        // Version 2.1 may name the encoding alone, as it names types.
        if (param.compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0) {
            quoted = true;
            continue;
        }
        const qsizetype equals = param.indexOf(u'=');
        // A bare parameter is a type, so "TEL;WORK;FAX:" has the types work and fax.
        const QString key = equals < 0 ? QStringLiteral("TYPE") : param.left(equals).toUpper();
        const QString value = equals < 0 ? param : param.mid(equals + 1);
        if (key == u"TYPE") {
            for (const QString &type : value.split(u',', Qt::SkipEmptyParts))
                property.types.insert(type.trimmed().remove(u'"').toLower());
        } else if (key == u"PREF") {
            property.types.insert(QStringLiteral("pref"));
        } else if (key == u"ENCODING") {
            // Any other encoding, such as 8BIT, clears a quoted-printable setting made earlier in
            // the line.
            quoted = value.compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0;
            if (value.compare(u"b", Qt::CaseInsensitive) == 0 || value.compare(u"BASE64", Qt::CaseInsensitive) == 0)
                return std::nullopt; // pictures and sounds
        } else if (key == u"CHARSET") {
            charset = value;
        }
    }
    const QByteArrayView raw = QByteArrayView(line).sliced(colon + 1);
    // Quoted-printable is undone first, then the charset, and the split comes last, so escaped
    // separators are seen in decoded text.
    property.parts = splitValue(decodeText(quoted ? quotedPrintable(raw) : raw.toByteArray(), charset));
    return property;
}

QString part(const Property &property, int index)
{
    // A missing part reads as empty, so short N or ADR values leave fields empty.
    return index < property.parts.size() ? property.parts.at(index).trimmed() : QString();
}

bool isVoice(const Property &tel)
{
    // A number without fax, cell or pager types counts as voice, untyped ones included.
    return !tel.has("fax") && !tel.has("cell") && !tel.has("pager");
}

// The preferred property of a list, else the first; nullptr when empty.
const Property *preferred(const QList<Property> &properties)
{
    // The pointer is into the list passed in and is valid only while that list lives.
    for (const Property &p : properties)
        if (p.has("pref"))
            return &p;
    return properties.isEmpty() ? nullptr : &properties.first();
}

// The mailing address: the preferred one, else the business one (as a
// contact without a chosen mailing address takes its business fields),
// else the first.
const Property *mailingAddress(const QList<Property> &addresses)
{
    for (const Property &p : addresses)
        if (p.has("pref"))
            return &p;
    for (const Property &p : addresses)
        if (p.has("work"))
            return &p;
    return addresses.isEmpty() ? nullptr : &addresses.first();
}

MailStore::ContactItem contactOf(const QList<Property> &properties)
{
    // A later N, ORG or TITLE line replaces an earlier one.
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
    if (const Property *address = mailingAddress(addresses)) {
        c.MailingAddressPostOfficeBox = part(*address, 0);
        // ADR parts run PO box, extended address, street, city, region, postal code, country; the
        // extended address is not taken.
        c.MailingAddressStreet = part(*address, 2);
        c.MailingAddressCity = part(*address, 3);
        c.MailingAddressState = part(*address, 4);
        c.MailingAddressPostalCode = part(*address, 5);
        c.MailingAddressCountry = part(*address, 6);
        // An address typed both home and work counts as Home.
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
    // These count home and work voice numbers in card order; the second of each fills the "2"
    // field.
    int work = 0, home = 0;
    for (const Property &tel : phones) {
        const QString number = tel.value().trimmed();
        if (tel.has("cell")) {
            if (c.MobileTelephoneNumber.isEmpty())
                c.MobileTelephoneNumber = number;
        } else if (tel.has("fax")) {
            // A fax typed home goes to the home fax, one typed work to the business fax, any other
            // to the other fax; the first of each kind is kept.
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

// Whether a line is `text` (upper case) but for blanks around it and the
// case of its letters.
bool isLine(const QByteArray &line, QByteArrayView text)
{
    // Blanks around the line and the case of its letters are ignored; anything else on the line
    // makes no match.
    const QByteArrayView trimmed = QByteArrayView(line).trimmed();
    return trimmed.size() == text.size() && qstrnicmp(trimmed.data(), trimmed.size(), text.data(), text.size()) == 0;
}

} // namespace

QList<MailStore::ContactItem> read(const QByteArray &bytes)
{
    QList<MailStore::ContactItem> contacts;
    QList<Property> card;
    bool inCard = false;
    for (const QByteArray &line : logicalLines(bytes)) {
        // A BEGIN inside an open card starts over, dropping what was collected.
        if (isLine(line, "BEGIN:VCARD")) {
            inCard = true;
            card.clear();
        } else if (isLine(line, "END:VCARD")) {
            // An END with no open card is ignored. A card never ended adds nothing, and lines
            // outside cards are skipped.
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
