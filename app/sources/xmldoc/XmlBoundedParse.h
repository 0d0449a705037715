#pragma once

#include "app/sources/xmldoc/XmlDocument.h"

#include <QByteArray>
#include <stop_token>

struct _xmlDoc;

// libxml2's parse of a document an import reads, bounded so that no
// document costs far more than its size (see XmlDocument for the bounds):
// the document's text in UTF-8 (libxml2's own conversion of another
// encoding), its tags counted before the parse, the entities' text and
// declared defaults as the parse meets them, the parse ended at the first
// fatal error or when a stop is asked for, and the text with every entity
// expanded measured before anything reads it.
namespace XmlBoundedParse {

struct Result
{
    _xmlDoc *document = nullptr; // the caller's to free; null when refused
    XmlDocument::Load outcome = XmlDocument::Load::Loaded;
};

Result parse(const QByteArray &bytes, qint64 maxBytes, const std::stop_token &stop);

} // namespace XmlBoundedParse
