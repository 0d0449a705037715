#pragma once

#include <QString>
#include <array>
#include <optional>

// The contact data another program (or a customer's extension) hands the
// single-send program as text: an XML document whose root, of any name,
// holds the fields as child elements named in upper case exactly (EMAIL,
// COMPANY, ..., FAX). A field's value is the whole text of the first child
// of its name; a missing element leaves its box alone, an empty one empties
// it. The text comes from outside: no external entity is read, and a text
// over MaxBytes is not parsed at all.
namespace ContactPasteXML {

constexpr qsizetype MaxBytes = 1024 * 1024;

// The fifteen contact elements in the order of the contact boxes.
constexpr int ContactFieldCount = 15;
extern const std::array<const char *, ContactFieldCount> ContactElements;

struct Fields {
    std::optional<QString> email;
    std::array<std::optional<QString>, ContactFieldCount> contact;
};

enum class Refusal { None, TooLarge };

// The fields of a document; every field missing when the text is not
// well-formed XML (the user is not told: the paste then changes nothing).
// A text over the size limit gives no fields and sets the refusal.
Fields read(const QString &text, Refusal *refusal = nullptr);

} // namespace ContactPasteXML
