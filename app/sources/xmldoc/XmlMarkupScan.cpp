#include "app/sources/xmldoc/XmlMarkupScan.h"

#include <algorithm>
#include <string_view>

namespace XmlMarkupScan {

namespace {

using View = std::string_view;

// Where the text after `from` closes with `end`; the text's end when it
// never does.
size_t after(View text, size_t from, View end)
{
    const size_t at = text.find(end, from);
    return at == View::npos ? text.size() : at + end.size();
}

size_t afterQuote(View text, size_t from, char quote)
{
    return after(text, from, View(&quote, 1));
}

// The document type declaration from after "<!DOCTYPE": its literals may
// hold "<", ">" and "]", its internal subset ends at the first "]" outside
// them, the declaration at the next ">".
size_t afterDocumentType(View text, size_t at)
{
    bool inSubset = false;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            at = afterQuote(text, at + 1, c);
        } else if (text.substr(at, 4) == "<!--") {
            at = after(text, at + 4, "-->");
        } else if (text.substr(at, 2) == "<?") {
            at = after(text, at + 2, "?>");
        } else if (c == '>' && !inSubset) {
            return at + 1;
        } else {
            if (c == '[' || c == ']')
                inSubset = c == '[';
            ++at;
        }
    }
    return at;
}

} // namespace

int mostAttributes(QByteArrayView bytes)
{
    const View text(bytes.data(), size_t(bytes.size()));
    int most = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != View::npos) {
        const View start = text.substr(at, 9);
        if (start.starts_with("<!--")) {
            at = after(text, at + 4, "-->");
        } else if (start == "<![CDATA[") {
            at = after(text, at + 9, "]]>");
        } else if (start.starts_with("<?")) {
            at = after(text, at + 2, "?>");
        } else if (start == "<!DOCTYPE") {
            at = afterDocumentType(text, at + 9);
        } else {
            // A tag: it ends at the first ">" outside its quoted values.
            int equals = 0;
            for (++at; at < text.size() && text[at] != '>' && text[at] != '<'; ++at) {
                if (text[at] == '"' || text[at] == '\'')
                    at = afterQuote(text, at + 1, text[at]) - 1;
                else if (text[at] == '=')
                    ++equals;
            }
            most = std::max(most, equals);
        }
    }
    return most;
}

} // namespace XmlMarkupScan
