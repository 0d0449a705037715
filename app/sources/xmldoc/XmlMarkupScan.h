#pragma once

#include <QByteArrayView>

// A pass over a document's UTF-8 text, before libxml2 parses it, that finds
// how many attributes its largest tag holds. libxml2 checks each attribute of
// a tag against all those before it and appends it at the end of a list it
// walks from the start, so a tag of a hundred thousand attributes takes
// minutes; a tag over the bound is refused here, before any of that work.
//
// The pass knows just enough of the syntax to find the tags as the parser
// does in a well-formed document: comments, CDATA sections, processing
// instructions and the document type declaration (its quoted literals
// included) hold no tags; in a tag, every "=" outside a quoted value may
// start an attribute. Where the document is not well-formed the parser stops
// at its first fatal error (XmlDocument sees to that), so what follows is
// never parsed whatever the pass made of it.
namespace XmlMarkupScan {

// The most "=" signs outside quoted values in any one tag of the text.
int mostAttributes(QByteArrayView text);

} // namespace XmlMarkupScan
