#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// An XML document read for the import through libxml2: never from the
// network, no DTD loaded, no external entity read or expanded (a reference
// to one adds nothing to a value), and only up to a size limit. Text that is
// only blanks between elements is dropped, so a pretty-printed document
// reads as a compact one.
//
// A hostile document can cost far more than its size, and is refused before
// it does: internal entities whose text, expanded, would grow past the size
// limit or past ExpansionFactor times the file (the tree keeps each
// reference as one node; the text is made whole only when a value is read);
// a tag holding more than MaxAttributes attributes, or an element given more
// than MaxDefaultAttributes defaults by the internal DTD (libxml2 spends the
// square of either on every such tag). The parse stops at the first fatal
// error, so nothing past it costs anything.
//
// The document's elements are numbered in the order the import's tree shows
// them: the root is 1, then each element followed by its subtree. Below the
// root, an element's children are shown up to the first one that is no
// element (text, comment, CDATA, processing instruction); a child of the
// root that is no element makes the document unusable.
class XmlDocument
{
public:
    enum class Load {
        Loaded,
        NotReadable,
        TooLarge,
        NotWellFormed,
        RootChildNotElement,
        TooManyAttributes,        // a tag beyond MaxAttributes
        TooManyDefaultAttributes, // an element beyond MaxDefaultAttributes
        EntitiesBeyondLimit,      // expanded text beyond the size limit
        EntitiesBeyondFile,       // expanded text beyond ExpansionFactor times the file
        Stopped,                  // the stop token asked for it
    };

    static constexpr int MaxAttributes = 1024;
    static constexpr int MaxDefaultAttributes = 16;
    static constexpr int ExpansionFactor = 10;

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Reads the file, replacing what was loaded before; on any failure the
    // document is empty. maxBytes bounds the file and its text with every
    // entity expanded. A stop asked for through the token ends the load
    // soon after, with Stopped.
    Load load(const QString &path, qint64 maxBytes, std::stop_token stop = {});
    // The same from bytes in memory.
    Load loadBytes(const QByteArray &bytes, qint64 maxBytes = std::numeric_limits<qint64>::max(),
                   std::stop_token stop = {});

    // The shown elements, numbered from 1; 0 when nothing is loaded.
    int elementCount() const { return int(m_elements.size()); }
    // "<" + the element's name (with its prefix) + ">".
    QString tagText(int number) const;
    // The element's parent's number (0 for the root), its place among its
    // parent's shown children (from 0), how many shown children it has, and
    // the number of its child at a place.
    int parentOf(int number) const { return m_parent[size_t(number) - 1]; }
    int rowOf(int number) const { return m_row[size_t(number) - 1]; }
    int childCount(int number) const { return m_childCount[size_t(number) - 1]; }
    int childAt(int number, int row) const;

    // One entry of the tag list: "<" + tag + ">" and its text in the first
    // record.
    struct Tag
    {
        QString tag;
        QString sample;
    };
    // The tag list for a parent element: an empty entry, then one for each
    // child of its first child (the first record). Nothing when the parent's
    // first child, or a child of the first record, is no element: the parent
    // does not hold records.
    std::optional<QList<Tag>> tagList(int parentNumber) const;

    // Reads every child of the parent as one record: for each path, the text
    // of the first node (in document order) that the path selects relative
    // to the record, or empty text for an empty path. Paths are XPath; a
    // plain name or names joined by "/" are looked up directly, with the
    // same result. Calls `record` with the values and the record's place
    // (from 1) out of the count. False, with nothing more read, when a child
    // is no element, a path is no valid expression or selects nothing in a
    // record.
    using RecordCallback = std::function<void(const QStringList &values, int done, int total)>;
    bool readRecords(int parentNumber, const QStringList &paths, const RecordCallback &record) const;

private:
    Load index(const std::stop_token &stop);
    void clear();
    bool addChildren(_xmlNode *element, int number, const std::stop_token &stop);
    int add(_xmlNode *element, int parent, int row);

    _xmlDoc *m_document = nullptr;
    std::vector<_xmlNode *> m_elements;
    std::vector<int> m_parent;
    std::vector<int> m_row;
    std::vector<int> m_childCount;
    std::vector<int> m_subtree; // the element and its shown descendants
    // The last child found: views ask for a parent's children in order.
    mutable int m_lastParent = 0;
    mutable int m_lastRow = 0;
    mutable int m_lastChild = 0;
};
