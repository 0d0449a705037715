// The custom value windows driven as a user drives them: real widgets on the
// offscreen platform over a real database file.
#include "app/contacts/CustomPropertyCommands.h"
#include "app/contacts/frmContactCustom.h"
#include "app/contacts/frmqdImportCustom1.h"
#include "app/contacts/frmqdSetMultipleProperties.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogOpener.h"
#include "tests/app/contacts/CustomFixture.h"
#include "tests/support/DialogScript.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CustomWindows : public CustomFixture
{
protected:
    DialogData data() const { return {connection(), ids}; }

    static void clickHeader(DataGrid *grid, int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Answers the one-value dialog by picking a list item and confirming.
    static std::function<void(QDialog *)> pick(int item)
    {
        return [item](QDialog *d) {
            auto *dialog = qobject_cast<frmqdImportCustom1 *>(d);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->cmbDropDown->isVisibleTo(dialog));
            dialog->cmbDropDown->setCurrentIndex(item);
            dialog->CommandSave->click();
        };
    }
};

TEST_F(CustomWindows, SetPropertiesFillsAColumnFromItsHeaderAndSaves)
{
    const QString tier = addProperty("Tier", 0, 2, 0, {"Gold", "Silver"});
    frmqdSetMultipleProperties w;
    DialogScript script;
    script.window([&](QDialog *) {
        // While open: a header click on "Tier", "Gold" confirmed.
        const auto rows = w.TDBGrid1->array();
        script.window(pick(1)).yes();
        clickHeader(w.TDBGrid1, 3);
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(rows->value(r, 3).toString(), "Gold") << r;
        script.yes(); // "Data Has Been Saved.  Do You Wish To Exit?"
        w.CommandSave->click();
    });
    openDialogOn(data(), w, [&](frmqdSetMultipleProperties &d) {
        d.Clear();
        for (const char *email : {"a@x.com", "b@x.com", "c@x.com"})
            d.Add(addContact(email), email, email);
        d.Init();
    });
    EXPECT_EQ(values(tier, "TextValue"), (QStringList{"Gold", "Gold", "Gold"}));
    EXPECT_EQ(w.TDBGrid1->column(0).readOnly, true);

    // The empty first item empties the column; Save deletes the rows.
    frmqdSetMultipleProperties again;
    DialogScript second;
    second.window([&](QDialog *) {
        second.window(pick(0)).yes();
        clickHeader(again.TDBGrid1, 3);
        EXPECT_EQ(again.TDBGrid1->array()->value(2, 3).toString(), "");
        second.yes();
        again.CommandSave->click();
    });
    openDialogOn(data(), again, [&](frmqdSetMultipleProperties &d) {
        for (const QString &account : values(tier, "Account"))
            d.Add(account, "", "");
        d.Init();
    });
    EXPECT_EQ(values(tier, "RecID"), QStringList());
    EXPECT_TRUE(second.prompts().contains("Data Has Been Saved.  Do You Wish To Exit?"));
}

TEST_F(CustomWindows, OneValueDialogChoosesItsEntryAndClosingCancels)
{
    struct Case {
        const char *name;
        int fieldType, listType, entry;
    };
    const Case cases[] = {{"text", 0, 0, 0}, {"number", 1, 0, 0}, {"date and time", 2, 0, 3},
                          {"time", 4, 0, 3}, {"a list wins", 3, 1, 1}, {"pick only", 5, 2, 2}};
    for (const Case &c : cases) {
        frmqdImportCustom1 d;
        d.FieldType = c.fieldType;
        d.FieldListType = c.listType;
        d.LoadData();
        EXPECT_EQ(d.entryCode(), c.entry) << c.name;
    }
    frmqdImportCustom1 d;
    d.LoadData();
    d.show();
    d.txtTextValue->setText("typed");
    d.close();
    EXPECT_TRUE(d.Cancelled());
    EXPECT_FALSE(d.isVisible());

    DialogScript script;
    script.no().yes();
    d.CommandSave->click(); // No: stays as it was
    EXPECT_TRUE(d.Cancelled());
    d.CommandSave->click();
    EXPECT_FALSE(d.Cancelled());
    EXPECT_EQ(d.Value(), "typed");
}

TEST_F(CustomWindows, CustomPropertiesLinkRefusesWithoutDefinitions)
{
    DialogScript script;
    script.ok();
    const QString refusal = openCustomValuesOn(data(), nullptr, addContact("a@x.com"));
    EXPECT_EQ(refusal, "Cannot Display Custom Properties.  There Are None Defined.  Use Setup To Define Custom "
                       "Properties.");
    EXPECT_EQ(script.prompts(), QStringList{refusal});
}

TEST_F(CustomWindows, ContactValuesSaveThenReloadOnNo)
{
    const QString region = addProperty("Region", 0);
    const QString account = addContact("a@x.com", "Acme");
    frmContactCustom w;
    w.setConnection(connection());
    w.setIDGenerator(ids);
    w.Account = account;
    w.Init();
    w.LoadData();
    EXPECT_EQ(w.lblTitle->text(), "Acme Custom Properties");
    EXPECT_TRUE(w.TDBGrid1->column(ContactCustomValues::ValueKey).readOnly);
    w.TDBGrid1->array()->setValue(1, ContactCustomValues::Value, "North");
    DialogScript script;
    script.no().no();
    w.CommandSave->click();
    w.CommandSave->click(); // the reload carries the key: an update
    EXPECT_EQ(values(region, "TextValue"), QStringList{"North"});
}

} // namespace
