/*
 * Checks that XmlMarkupScan::mostAttributes returns the attribute count of the tag with the most
 * attributes. The table fixes which text must not be counted: equals signs in values and character
 * data, comments, CDATA sections, DTD literals and the XML declaration. A tag left unclosed at the
 * end still counts.
 */
#include "app/sources/xmldoc/XmlMarkupScan.h"

#include <gtest/gtest.h>

TEST(XmlMarkupScan, CountsTheAttributesOfTheLargestTagAndNothingElse)
{
    struct Case {
        const char *name;
        const char *text;
        int most;
    };
    // A count of 0 expects every name=value pair to be skipped, as in the comment and CDATA cases
    // where the only real tag has no attributes.
    const Case cases[] = {
        {"attributes in either quote", R"(<R><C a="1" b='2'/><D c="3"/></R>)", 2},
        {"signs in values and in text", R"(<C a="x=y" b='=='>p=q r=s</C>)", 2},
        {"a value may hold >", R"(<C a="x>y" b="1" c="2">)", 3},
        {"a tag never closed", R"(<R><C a="1" b="2" c="3")", 3},
        {"comment", R"(<!-- a=1 b=2 <C a="1" b="2"> --><R/>)", 0},
        {"CDATA section", R"(<R><![CDATA[ a=1 <C a="1" b="2"> ]]></R>)", 0},
        {"a comment opened inside an instruction does not hide the tag after it",
         R"(<R><?pi <!-- ?><C a="1" b="2" c="3"/> --></R>)", 3},
        {"a comment opened inside a DTD literal does not hide the tag after it",
         R"(<!DOCTYPE R [<!ENTITY e "<!--"><!ATTLIST R x CDATA "]>a=b">]><R a="1" b="2"/><!-- -->)", 2},
        {"the declaration's pseudo-attributes are no tag's", R"(<?xml version="1.0" encoding="UTF-8"?><R a="1"/>)", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XmlMarkupScan::mostAttributes(c.text), c.most) << c.name;
}
