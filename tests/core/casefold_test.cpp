/*
 * Tests CaseFold: fold maps each letter one for one and keeps the text's length, equal and
 * startsWith compare folded texts, and variantsOf lists every code point that folds to the same
 * letter.
 */
#include "hbQDSupport/core/CaseFold.h"

#include <gtest/gtest.h>

TEST(CaseFold, FoldsEveryLetterOneForOne)
{
    struct Case {
        const char *name;
        QString text, folded;
    } cases[] = {
        {"ASCII", "MiXeD 50%_", "mixed 50%_"},
        {"Polish", "KRAKÓW ŁÓDŹ", "kraków łódź"},
        {"Greek sigmas", "ΣΟΦΊΑ ς", "σοφία σ"},
        {"sharp s keeps its length", "STRAẞE", "straße"},
        {"Kelvin and long s stay", "\u212A \u017F", "\u212A \u017F"},
        {"beyond the BMP", QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CaseFold::fold(c.text), c.folded) << c.name;
        // Length is kept even for sharp s and a character outside the BMP, which folds surrogate
        // pair to surrogate pair.
        EXPECT_EQ(CaseFold::fold(c.text).size(), c.text.size()) << c.name;
    }
    EXPECT_TRUE(CaseFold::equal(u"Kraków", u"KRAKÓW"));
    EXPECT_FALSE(CaseFold::equal(u"Krakow", u"Kraków"));
    EXPECT_TRUE(CaseFold::startsWith(u"Łódź Fabryczna", u"ŁÓDŹ"));
    // A prefix longer than the text never matches.
    EXPECT_FALSE(CaseFold::startsWith(u"Łó", u"ŁÓDŹ"));
}

TEST(CaseFold, VariantsAreEveryCodePointOfTheSameFold)
{
    EXPECT_EQ(CaseFold::variantsOf(U'Ó'), QList<char32_t>({U'Ó', U'ó'}));
    // In these cases the variants come in code point order and include the character asked about.
    EXPECT_EQ(CaseFold::variantsOf(U'ς'), QList<char32_t>({U'Σ', U'ς', U'σ'}));
    EXPECT_EQ(CaseFold::variantsOf(U'ǅ'), QList<char32_t>({U'Ǆ', U'ǅ', U'ǆ'}));
    // A character with no case has only itself.
    EXPECT_EQ(CaseFold::variantsOf(U'€'), QList<char32_t>({U'€'}));
}
