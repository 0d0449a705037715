// The record XML members of RecordBase.
#include "hbQDSupport/records/RecordBase.h"

#include "hbQDSupport/core/HbqdError.h"

namespace {
const QString SetFromElementFailed = QStringLiteral("Error Setting Class From Document Element");
}

QDomDocument RecordBase::GetDOMDocument()
{
    Error = false;
    const RecordLayout &l = layout();
    QDomDocument doc;
    QDomElement root = doc.createElement(l.rootTag);
    doc.appendChild(root);
    for (int i = 0; i < l.columns.size(); ++i) {
        const RecordColumn &c = l.columns[i];
        QDomElement e = doc.createElement(c.name.toUpper());
        // A secret never leaves the object as XML: its element stays empty.
        const QString text = i == l.secretIndex ? QString() : c.toXmlText(c.get(*this));
        if (!text.isEmpty())
            e.appendChild(doc.createTextNode(text));
        root.appendChild(e);
    }
    return doc;
}

QDomElement RecordBase::GetDOMElement()
{
    return GetDOMDocument().documentElement();
}

QString RecordBase::XML()
{
    return GetDOMDocument().toString(-1);
}

void RecordBase::setXML(const QString &text)
{
    Error = false;
    QDomDocument doc;
    const QDomElement root = doc.setContent(text) ? doc.documentElement() : QDomElement();
    XmlValues values;
    // A truncated document, or another table's record, must not load half its fields.
    if (root.isNull() || root.tagName().compare(layout().rootTag, Qt::CaseInsensitive) != 0
        || !readElement(root, values)) {
        fail(SetFromElementFailed);
        return;
    }
    apply(values);
}

void RecordBase::LoadFromDOMElement(const QDomElement &element)
{
    Error = false;
    XmlValues values;
    const bool whole = readElement(element, values);
    apply(values);
    if (!whole)
        fail(SetFromElementFailed);
}

bool RecordBase::readElement(const QDomElement &element, XmlValues &values) const
{
    if (element.isNull())
        return false;
    const RecordLayout &l = layout();
    try {
        for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement())
                return false;
            const QDomElement child = n.toElement();
            const RecordColumn *c = l.find(child.tagName());
            if (!c)
                continue;
            // An empty secret element is what the XML of a record writes;
            // it leaves the held secret alone.
            if (c->secret && child.text().isEmpty())
                continue;
            values.append({c, c->fromXmlText(child.text())});
        }
    } catch (const HbqdError &) {
        return false;
    }
    return true;
}

void RecordBase::apply(const XmlValues &values)
{
    for (const auto &[column, value] : values)
        column->set(*this, value);
}
