#include "app/sources/xmldoc/XmlDocument.h"

#include "app/sources/xmldoc/XmlBoundedParse.h"
#include "common/core/RegularFile.h"

#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <climits>
#include <mutex>

namespace {

// No entity, DTD or schema is ever fetched, whatever the document names.
xmlParserInputPtr refuseExternal(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

void refuseExternalEntitiesOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
    });
}

bool isBlankText(const xmlNode *node)
{
    if (node->type != XML_TEXT_NODE || !node->content)
        return false;
    for (const xmlChar *c = node->content; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

// Drops text of blanks only, except where xml:space="preserve" asks to keep
// it; false when a stop was asked for on the way.
bool dropBlankText(xmlNode *node, const std::stop_token &stop)
{
    if (stop.stop_requested())
        return false;
    for (xmlNode *child = node->children; child;) {
        xmlNode *next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            if (!dropBlankText(child, stop))
                return false;
        } else if (isBlankText(child) && xmlNodeGetSpacePreserve(node) != 1) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
    return true;
}

QString nodeText(const xmlNode *node)
{
    // An element holding one piece of text, the common case, needs no copy
    // through libxml2's buffer.
    if (node->type == XML_ELEMENT_NODE && node->children && !node->children->next
        && node->children->type == XML_TEXT_NODE)
        return QString::fromUtf8(reinterpret_cast<const char *>(node->children->content));
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

QString qualifiedName(const xmlNode *node)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(node->name));
    if (node->ns && node->ns->prefix)
        return QString::fromUtf8(reinterpret_cast<const char *>(node->ns->prefix)) + u':' + name;
    return name;
}

// A path of plain names ("EMAIL", "ADDR/CITY"), which selects the same
// node when looked up child by child as XPath would find first.
bool isPlainPath(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9._-]*(/[A-Za-z_][A-Za-z0-9._-]*)*$)"));
    return plain.match(path).hasMatch();
}

// The first node in document order that the names select below `from`:
// the children of the first match that has a match further down come before
// those of any later sibling.
const xmlNode *findPlain(const xmlNode *from, const std::vector<QByteArray> &names, size_t step)
{
    for (const xmlNode *child = from->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || child->ns
            || xmlStrcmp(child->name, reinterpret_cast<const xmlChar *>(names[step].constData())) != 0)
            continue;
        if (step + 1 == names.size())
            return child;
        if (const xmlNode *found = findPlain(child, names, step + 1))
            return found;
    }
    return nullptr;
}

// One path of a run: empty, plain names, or a compiled XPath expression.
struct CompiledPath
{
    std::vector<QByteArray> names;
    xmlXPathCompExprPtr expression = nullptr;
    bool empty = true;
};

} // namespace

XmlDocument::XmlDocument()
{
    refuseExternalEntitiesOnce();
}

XmlDocument::~XmlDocument()
{
    clear();
}

void XmlDocument::clear()
{
    if (m_document)
        xmlFreeDoc(m_document);
    m_document = nullptr;
    m_elements.clear();
    m_parent.clear();
    m_row.clear();
    m_childCount.clear();
    m_subtree.clear();
    m_lastParent = 0;
}

XmlDocument::Load XmlDocument::load(const QString &path, qint64 maxBytes, std::stop_token stop)
{
    clear();
    QByteArray bytes;
    switch (RegularFile::read(path, std::min<qint64>(maxBytes, INT_MAX), bytes)) {
    case RegularFile::Outcome::NotReadable:
        return Load::NotReadable;
    case RegularFile::Outcome::TooLarge:
        return Load::TooLarge;
    case RegularFile::Outcome::Read:
        break;
    }
    return loadBytes(bytes, maxBytes, stop);
}

XmlDocument::Load XmlDocument::loadBytes(const QByteArray &bytes, qint64 maxBytes, std::stop_token stop)
{
    clear();
    if (bytes.size() > INT_MAX || bytes.size() > maxBytes)
        return Load::TooLarge;
    const XmlBoundedParse::Result parsed = XmlBoundedParse::parse(bytes, maxBytes, stop);
    m_document = parsed.document;
    if (!m_document)
        return parsed.outcome;
    if (!xmlDocGetRootElement(m_document)) {
        clear();
        return Load::NotWellFormed;
    }
    return index(stop);
}

int XmlDocument::add(xmlNode *element, int parent, int row)
{
    m_elements.push_back(element);
    m_parent.push_back(parent);
    m_row.push_back(row);
    m_childCount.push_back(0);
    m_subtree.push_back(1);
    return int(m_elements.size());
}

bool XmlDocument::addChildren(xmlNode *element, int number, const std::stop_token &stop)
{
    if (stop.stop_requested())
        return false;
    int row = 0;
    for (xmlNode *child = element->children; child && child->type == XML_ELEMENT_NODE; child = child->next) {
        const int childNumber = add(child, number, row++);
        if (!addChildren(child, childNumber, stop))
            return false;
        m_subtree[size_t(number) - 1] += m_subtree[size_t(childNumber) - 1];
    }
    m_childCount[size_t(number) - 1] = row;
    return true;
}

XmlDocument::Load XmlDocument::index(const std::stop_token &stop)
{
    xmlNode *root = xmlDocGetRootElement(m_document);
    if (!dropBlankText(root, stop)) {
        clear();
        return Load::Stopped;
    }
    const int rootNumber = add(root, 0, 0);
    for (xmlNode *child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            clear();
            return Load::RootChildNotElement;
        }
    }
    if (!addChildren(root, rootNumber, stop)) {
        clear();
        return Load::Stopped;
    }
    return Load::Loaded;
}

QString XmlDocument::tagText(int number) const
{
    return u'<' + qualifiedName(m_elements[size_t(number) - 1]) + u'>';
}

int XmlDocument::childAt(int number, int row) const
{
    // Children follow their parent, each after the subtree of the one before.
    int child = number + 1;
    int at = 0;
    if (m_lastParent == number && m_lastRow <= row) {
        child = m_lastChild;
        at = m_lastRow;
    }
    for (; at < row; ++at)
        child += m_subtree[size_t(child) - 1];
    m_lastParent = number;
    m_lastRow = row;
    m_lastChild = child;
    return child;
}

std::optional<QList<XmlDocument::Tag>> XmlDocument::tagList(int parentNumber) const
{
    QList<Tag> tags{Tag{}};
    const xmlNode *parent = m_elements[size_t(parentNumber) - 1];
    const xmlNode *record = parent->children;
    if (!record)
        return tags;
    if (record->type != XML_ELEMENT_NODE)
        return std::nullopt;
    for (const xmlNode *field = record->children; field; field = field->next) {
        if (field->type != XML_ELEMENT_NODE)
            return std::nullopt;
        tags.append({u'<' + qualifiedName(field) + u'>', nodeText(field)});
    }
    return tags;
}

bool XmlDocument::readRecords(int parentNumber, const QStringList &paths, const RecordCallback &record) const
{
    if (parentNumber < 1 || parentNumber > elementCount())
        return false;
    std::vector<CompiledPath> compiled(size_t(paths.size()));
    const auto freeCompiled = [&compiled] {
        for (CompiledPath &path : compiled)
            if (path.expression)
                xmlXPathFreeCompExpr(path.expression);
    };
    std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(xmlXPathNewContext(m_document),
                                                                           xmlXPathFreeContext);
    // A bad expression is the user's typing, reported by the caller, not
    // something to print on the console.
    context->error = [](void *, xmlErrorPtr) {};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths[i].trimmed();
        CompiledPath &target = compiled[size_t(i)];
        if (path.isEmpty())
            continue;
        target.empty = false;
        if (isPlainPath(path)) {
            for (const QString &name : path.split(u'/'))
                target.names.push_back(name.toUtf8());
        } else if (!(target.expression = xmlXPathCtxtCompile(
                         context.get(), reinterpret_cast<const xmlChar *>(path.toUtf8().constData())))) {
            freeCompiled();
            return false;
        }
    }

    const xmlNode *parent = m_elements[size_t(parentNumber) - 1];
    int total = 0;
    for (const xmlNode *child = parent->children; child; child = child->next)
        ++total;
    int done = 0;
    QStringList values;
    bool ok = true;
    for (xmlNode *child = parent->children; child && ok; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            ok = false;
            break;
        }
        values.clear();
        for (const CompiledPath &path : compiled) {
            if (path.empty) {
                values.append(QString());
                continue;
            }
            if (!path.expression) {
                const xmlNode *found = findPlain(child, path.names, 0);
                if (!found) {
                    ok = false;
                    break;
                }
                values.append(nodeText(found));
                continue;
            }
            context->node = child;
            xmlXPathObjectPtr result = xmlXPathCompiledEval(path.expression, context.get());
            if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval)) {
                xmlXPathFreeObject(result);
                ok = false;
                break;
            }
            xmlXPathNodeSetSort(result->nodesetval);
            values.append(nodeText(result->nodesetval->nodeTab[0]));
            xmlXPathFreeObject(result);
        }
        if (ok)
            record(values, ++done, total);
    }
    freeCompiled();
    return ok;
}
