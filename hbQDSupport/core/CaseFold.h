#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The one rule for comparing user text "without regard to case": searches,
// list-builder criteria, removals and address look-ups in the database
// (through db::FoldedMatch) and every in-memory comparison that stands in for
// them. Every letter folds, not only ASCII ones ("KRAKÓW" equals "Kraków"),
// by Unicode's simple case folding, one code point for one code point, so a
// text's folded length and positions stay its own. The two characters whose
// folding gives an ASCII letter (KELVIN SIGN, LONG S) are left as they are:
// ASCII letters then only ever match ASCII letters, as the database's
// NOCASE index compares them, and an index range can narrow every search.
namespace CaseFold {

char32_t foldCodePoint(char32_t c);
QString fold(QStringView text);
bool equal(QStringView a, QStringView b);
bool startsWith(QStringView text, QStringView prefix);

// The code point that starts at text[at] (a lone surrogate as it is), and
// how many UTF-16 units it takes.
char32_t codePointAt(QStringView text, qsizetype at, qsizetype *units = nullptr);

// True when every character is ASCII (then NOCASE alone compares it right).
bool isAscii(QStringView text);

// Every non-ASCII code point that folds to what c folds to, c included
// (for "Ó": "Ó" and "ó"); just c for a character without case.
QList<char32_t> variantsOf(char32_t c);

} // namespace CaseFold
