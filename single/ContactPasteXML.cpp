#include "single/ContactPasteXML.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>

namespace ContactPasteXML {

const std::array<const char *, ContactFieldCount> ContactElements = {
    "COMPANY", "TITLE", "FIRST",   "LAST",   "MIDDLE", "ADDRESS1", "ADDRESS2", "CITY",
    "STATE",   "COUNTRY", "POSTAL", "PHONE1", "MOBILE", "PHONE2",   "FAX"};

namespace {

// The whole text of the root's first child element of that name.
std::optional<QString> childText(const QDomElement &root, const char *name)
{
    const QDomElement element = root.firstChildElement(QLatin1String(name));
    if (element.isNull())
        return std::nullopt;
    return element.text();
}

} // namespace

Fields read(const QString &text, Refusal *refusal)
{
    if (refusal)
        *refusal = Refusal::None;
    Fields fields;
    if (text.toUtf8().size() > MaxBytes) {
        if (refusal)
            *refusal = Refusal::TooLarge;
        return fields;
    }
    // The stream reader resolves no external entity and bounds the expansion
    // of internal ones; the document's text is all the parser reads.
    QXmlStreamReader reader(text);
    QDomDocument document;
    if (!document.setContent(&reader, false))
        return fields;
    const QDomElement root = document.documentElement();
    if (root.isNull())
        return fields;
    fields.email = childText(root, "EMAIL");
    for (int i = 0; i < ContactFieldCount; ++i)
        fields.contact[i] = childText(root, ContactElements[i]);
    return fields;
}

} // namespace ContactPasteXML
