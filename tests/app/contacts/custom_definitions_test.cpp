// Definitions with their pick lists, and their order, over a real database file.
#include "app/contacts/CustomFieldDefinitions.h"
#include "common/ui/CustomValueArray.h"
#include "hbQDSupport/records/CustomValueCodec.h"
#include "common/ui/DataArray.h"
#include "tests/app/contacts/CustomFixture.h"

using namespace CustomFieldDefinitions;

// Helpers that read back through CustomPropertyQueries, so each check sees what the database holds
// rather than the objects the test edited.
class CustomDefinitions : public CustomFixture
{
protected:
    // Captions in the order definitions() returns them; the expectations below fit ordering by Seq
    // and then by caption.
    QStringList captionsInOrder() const
    {
        QStringList out;
        for (const CustomProperty &p : CustomPropertyQueries::definitions(connection()))
            out << p.Caption;
        return out;
    }
    // Each stored choice as "Seq:Text", e.g. "2:South", so one comparison checks the text as
    // stored, leading spaces kept, and the Seq it was saved with, in storedChoices' order.
    QStringList choiceTexts(const QString &key) const
    {
        QStringList out;
        for (const auto &c : CustomPropertyQueries::storedChoices(connection(), key))
            out << QStringLiteral("%1:%2").arg(c.Seq).arg(c.TextValue);
        return out;
    }
};

TEST_F(CustomDefinitions, ANewPropertyIsSavedWithSeqZeroAndListsByCaptionAmongThem)
{
    // The second argument is the field type and the fourth the stored Seq, so these two give the
    // new property, saved with Seq 0, something to sort among.
    addProperty("Zone", 0, 0, 0);
    addProperty("Age", 1, 0, 1);
    // An empty key loads a blank definition and a choice table holding only SpareChoiceRows blank
    // rows to type into.
    CustomProperty blank = loadDefinition(connection(), QString());
    auto choices = choiceTable(connection(), QString());
    EXPECT_EQ(choices->upperBound(DataArray::Rows), SpareChoiceRows);
    // A caption of spaces counts as missing: the save is refused with this message and no
    // definition row is written, so the count stays 2.
    blank.Caption = "  ";
    EXPECT_EQ(saveDefinition(connection(), *ids, blank, *choices), "Cannot Save Field.  No Caption Specified.");
    EXPECT_EQ(count("qdcustomfielddef"), 2);

    // The copy still has no RecID; a successful save fills it in, as the check after the save
    // shows.
    CustomProperty region = blank;
    region.Caption = " Region";
    // Text is stored untrimmed (" North" keeps its space), row 1 has no Seq and is saved as 0, and
    // "2.5" becomes 2. Halves go to the even neighbour, as 3.5 becoming 4 in the order test shows.
    choices->setValue(1, ChoiceText, " North");
    choices->setValue(2, ChoiceText, "South");
    choices->setValue(2, ChoiceSeq, "2.5");
    EXPECT_EQ(saveDefinition(connection(), *ids, region, *choices), "");
    EXPECT_FALSE(region.RecID.isEmpty());
    // " Region" and "Zone" both have Seq 0; the leading space puts " Region" first, and "Age" with
    // Seq 1 comes last.
    EXPECT_EQ(captionsInOrder(), (QStringList{" Region", "Zone", "Age"}));
    EXPECT_EQ(choiceTexts(region.RecID), (QStringList{"0: North", "2:South"}));
}

TEST_F(CustomDefinitions, ChoicesAreUpdatedDeletedAndAddedAndAChangeKeepsSeq)
{
    // Three stored choices. The property's own Seq, 7, is checked again after the save to show
    // that editing leaves it alone.
    const QString key = addProperty("Tier", 0, 1, 7, {"Gold", "Silver", "Bronze"});
    CustomProperty tier = loadDefinition(connection(), key);
    auto choices = choiceTable(connection(), key);
    // One row per stored choice plus the spare rows, numbered from 1.
    ASSERT_EQ(choices->upperBound(DataArray::Rows), 3 + SpareChoiceRows);
    EXPECT_EQ(choices->value(1, ChoiceText).toString(), "Gold");
    choices->setValue(1, ChoiceSeq, "");       // cleared sequence: 0
    choices->setValue(2, ChoiceText, "   ");   // cleared text: deleted
    choices->setValue(4, ChoiceText, "Tin");   // new without a sequence: 0
    tier.Caption = "Level";
    // The save updates Gold (Seq now 0), deletes Silver, inserts Tin with Seq 0 and keeps Bronze's
    // stored 3, so the list reads "0:Gold", "0:Tin", "3:Bronze".
    EXPECT_EQ(saveDefinition(connection(), *ids, tier, *choices), "");
    EXPECT_EQ(choiceTexts(key), (QStringList{"0:Gold", "0:Tin", "3:Bronze"}));
    EXPECT_EQ(loadDefinition(connection(), key).Seq, 7);
    EXPECT_EQ(loadDefinition(connection(), key).Caption, "Level");
}

TEST_F(CustomDefinitions, AYesNoPropertyHasListTypeTwoAndNoChoices)
{
    const QString key = addProperty("Active", 0, 1, 0, {"maybe"});
    CustomProperty active = loadDefinition(connection(), key);
    auto choices = choiceTable(connection(), key);
    // A choice typed in while the type becomes YesNo.
    choices->setValue(2, ChoiceText, "typed");
    active.FieldType = CustomValueCodec::YesNo;
    active.FieldListType = CustomValueCodec::ListNotUsed;
    // Saving as YesNo stores PickOnly even though ListNotUsed was asked for. It also drops both
    // the stored "maybe" and the typed choice, so the choice table is left empty.
    EXPECT_EQ(saveDefinition(connection(), *ids, active, *choices), "");
    EXPECT_EQ(loadDefinition(connection(), key).FieldListType, CustomValueCodec::PickOnly);
    EXPECT_EQ(count("qdcustomfieldlistdef"), 0);
}

TEST_F(CustomDefinitions, ASequenceBeyond32BitsIsRefusedAndNothingIsWritten)
{
    // A default definition with no RecID, saved as a new property.
    CustomProperty fresh;
    fresh.Caption = "Region";
    auto choices = choiceTable(connection(), QString());
    choices->setValue(1, ChoiceText, "North");
    choices->setValue(1, ChoiceSeq, "40000");      // beyond 16 bits is fine
    choices->setValue(2, ChoiceText, "South");
    choices->setValue(2, ChoiceSeq, "3000000000"); // beyond 32 bits is not
    // The refusal quotes the offending text. It comes before any write: no definition or choice is
    // stored and RecID stays empty, so the same object can be saved again.
    EXPECT_TRUE(saveDefinition(connection(), *ids, fresh, *choices).contains("3000000000"));
    EXPECT_TRUE(fresh.RecID.isEmpty());
    EXPECT_EQ(count("qdcustomfielddef"), 0);
    EXPECT_EQ(count("qdcustomfieldlistdef"), 0);
    // With the Seq corrected the same object saves, and choices list by Seq, so 3 comes before
    // 40000.
    choices->setValue(2, ChoiceSeq, "3");
    EXPECT_EQ(saveDefinition(connection(), *ids, fresh, *choices), "");
    EXPECT_EQ(choiceTexts(fresh.RecID), (QStringList{"3:South", "40000:North"}));
}

TEST_F(CustomDefinitions, OrderSeqTextsAreWholeNumbersAndTheListFollowsThem)
{
    struct Case {
        const char *caption;
        QString seq;
        qint32 expected;
    };
    // Each order text with the Seq it must become: "2.5" gives 2 and "3.5" gives 4 (halves to
    // even), while text that is not a number and empty text both give 0.
    const Case cases[] = {{"A", "2.5", 2}, {"B", "3.5", 4}, {"C", "abc", 0}, {"D", "", 0}};
    for (const Case &c : cases)
        addProperty(c.caption, 0, 0, 9);
    auto rows = orderTable(connection());
    ASSERT_EQ(rows->upperBound(DataArray::Rows), 4);
    for (int r = 1; r <= 4; ++r)
        rows->setValue(r, OrderSeq, cases[r - 1].seq);
    EXPECT_EQ(saveOrder(connection(), *rows), "");
    for (const CustomProperty &p : CustomPropertyQueries::definitions(connection())) {
        // Maps a definition back to its case by the caption's letter, 'A' to index 0.
        const Case &c = cases[p.Caption.at(0).unicode() - u'A'];
        EXPECT_EQ(p.Seq, c.expected) << c.caption;
    }
    // C and D tie at 0 and sort by caption, then A (2), then B (4).
    EXPECT_EQ(captionsInOrder(), (QStringList{"C", "D", "A", "B"}));

    rows = orderTable(connection());
    // One row beyond 32 bits refuses the whole save, so no row's Seq changes and the order stays
    // as it was.
    rows->setValue(1, OrderSeq, "9999999999");
    EXPECT_FALSE(saveOrder(connection(), *rows).isEmpty());
    EXPECT_EQ(captionsInOrder(), (QStringList{"C", "D", "A", "B"}));
}

TEST_F(CustomDefinitions, ImportValuesFollowRowNumbersAndMakeRowsOnlyForValues)
{
    // Type 0 is text, Since's type 3 is checked as a date by the refusal below, and Active's type
    // 5 is named "(Yes/No)".
    const QString region = addProperty("Region", 0);
    const QString since = addProperty("Since", 3, 0, 1);
    addProperty("Active", 5, 2, 2);
    const auto properties = CustomPropertyQueries::definitions(connection());

    // With an empty previous array, the build gives one row per definition in definition order,
    // with empty values. Number is the 1-based position followed by a dot.
    const CustomValueArray first = CustomValueArray::build(properties, CustomValueArray());
    ASSERT_EQ(first.rowCount(), 3);
    EXPECT_EQ(first.cells().value(3, CustomValueArray::Name).toString(), "Active (Yes/No)");
    EXPECT_EQ(first.cells().value(2, CustomValueArray::Number).toString(), "2.");
    EXPECT_EQ(first.cells().value(1, CustomValueArray::Value).toString(), "");

    struct Case {
        const char *name;
        DataArray previous;
        QString expectedRow1;
    };
    // Values carry over by row number from the previous array wherever it has that row and the
    // Value column. shortOne's single row reaches column 6, where its value is picked up; narrow
    // stops short of the Value column, so it gives nothing.
    DataArray typed = first.cells();
    typed.setValue(1, CustomValueArray::Value, "North");
    DataArray narrow(1, 3, 0, 5); // no value column
    DataArray shortOne(1, 1, 0, 6);
    shortOne.setValue(1, 6, "East");
    const Case cases[] = {{"values of the last opening", typed, "North"},
                          {"no value column", narrow, ""},
                          {"fewer rows", shortOne, "East"}};
    for (const Case &c : cases) {
        const CustomValueArray again = CustomValueArray::build(properties, CustomValueArray(c.previous));
        EXPECT_EQ(again.cells().value(1, CustomValueArray::Value).toString(), c.expectedRow1) << c.name;
        // No previous array has a value in row 3, so row 3 always starts empty.
        EXPECT_EQ(again.cells().value(3, CustomValueArray::Value).toString(), "") << c.name;
    }

    DataArray cells = typed;
    cells.setValue(2, CustomValueArray::Value, "soon");
    cells.setValue(3, CustomValueArray::Value, "   ");
    // "soon" in the date row refuses, naming the property; once that row holds a date, the spaces
    // in the Yes/No row cause no refusal.
    EXPECT_TRUE(CustomValueArray(cells).refusal().startsWith("Cannot Save Since.")) << CustomValueArray(cells).refusal().toStdString();
    cells.setValue(2, CustomValueArray::Value, "2024-03-01");
    const CustomValueArray ready(cells);
    EXPECT_EQ(ready.refusal(), "");
    const QString account = addContact("a@x.com");
    // Only rows with values are written: North and the date make two rows, and the blank Active
    // row makes none.
    ready.saveFor(connection(), *ids, account);
    EXPECT_EQ(values(region, "TextValue"), QStringList{"North"});
    // A typed day is stored as midnight of that day.
    EXPECT_EQ(values(since, "DateValue"), QStringList{"2024-03-01T00:00:00.000"});
    EXPECT_EQ(count("qdclientscustom"), 2);
}
