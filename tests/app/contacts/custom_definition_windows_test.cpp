// The definition wizard, the order dialog, the import values window and the
// time editor of the value grids, driven as a user drives them: real widgets
// on the offscreen platform over a real database file.
#include "app/contacts/CustomFieldDefinitions.h"
#include "app/contacts/frmContactCustom.h"
#include "app/contacts/frmqdImportCustom.h"
#include "app/contacts/frmqdSetMultipleProperties.h"
#include "app/contacts/frmqdcustomfielddef.h"
#include "app/contacts/frmqdcustomsortorder.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/GridDelegates.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/db/Connection.h"
#include "tests/app/contacts/CustomFixture.h"
#include "tests/support/DialogScript.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

class CustomDefinitionWindows : public CustomFixture
{
protected:
    template <class Window>
    void bind(Window &w) const
    {
        w.setConnection(connection());
        w.setIDGenerator(ids);
    }
    static QStringList entries(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static void select(QListWidget *list, const QString &text)
    {
        list->setCurrentItem(list->findItems(text, Qt::MatchExactly).value(0));
    }
};

TEST_F(CustomDefinitionWindows, WizardDefinesAPropertyAndRefusesABlankCaption)
{
    addProperty("Zone", 0, 0, 0);
    addProperty("Age", 1, 0, 5);
    frmqdcustomfielddef w;
    bind(w);
    w.LoadData();
    EXPECT_EQ(entries(w.List1), (QStringList{"New Custom Property", "Zone", "Age"}));
    EXPECT_FALSE(w.lblDelete->isEnabled());
    EXPECT_FALSE(w.lblDelete->toolTip().isEmpty());
    EXPECT_FALSE(w.CommandFinish->isEnabled());

    w.CommandForward->click();
    ASSERT_EQ(w.currentPage(), 1);
    EXPECT_EQ(w.txt->text(), "");
    EXPECT_EQ(w.cmbFieldType->currentText(), "Text Field");
    EXPECT_EQ(w.cmbListType->currentText(), "List Not Used");
    EXPECT_EQ(w.TDBGrid1->array()->upperBound(DataArray::Rows), CustomFieldDefinitions::SpareChoiceRows);
    EXPECT_TRUE(w.TDBGrid1->column(CustomFieldDefinitions::ChoiceKey).readOnly);

    DialogScript script;
    script.ok();
    w.txt->setText("  ");
    w.CommandFinish->click();
    EXPECT_EQ(script.prompts(), QStringList{"Cannot Save Field.  No Caption Specified."});
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(count("qdcustomfielddef"), 2);

    w.txt->setText("Region");
    w.cmbFieldType->setCurrentIndex(w.cmbFieldType->findText("Yes Or No"));
    w.TDBGrid1->array()->setValue(1, CustomFieldDefinitions::ChoiceText, "typed");
    w.CommandFinish->click();
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(entries(w.List1), (QStringList{"New Custom Property", "Region", "Zone", "Age"}));
    const auto region = CustomPropertyQueries::definitions(connection()).front();
    EXPECT_EQ(region.FieldType, 5);
    EXPECT_EQ(region.FieldListType, 2);
    EXPECT_EQ(count("qdcustomfieldlistdef"), 0);

    // Prev drops what was typed: Next reads the property again.
    select(w.List1, "Region");
    w.CommandForward->click();
    EXPECT_EQ(w.cmbFieldType->currentText(), "Yes Or No");
    w.txt->setText("changed");
    w.CommandBack->click();
    w.CommandForward->click();
    EXPECT_EQ(w.txt->text(), "Region");
}

TEST_F(CustomDefinitionWindows, WizardDeleteAsksThenTakesChoicesValuesAndDefinition)
{
    const QString region = addProperty("Region", 0, 1, 0, {"North", "South"});
    addProperty("Other", 0, 1, 1, {"x"});
    const QString account = addContact("a@x.com");
    connection()->Execute("INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, NumericValue, "
                          "DateValue, BoolValue) VALUES ('v1', ?, ?, 'North', 0, '1899-12-30 00:00:00', 0);",
                          {account, region});
    frmqdcustomfielddef w;
    bind(w);
    w.LoadData();
    select(w.List1, "Region");
    ASSERT_TRUE(w.lblDelete->isEnabled());
    DialogScript script;
    script.no().yes();
    QTest::mouseClick(w.lblDelete, Qt::LeftButton);
    EXPECT_EQ(count("qdcustomfielddef"), 2);
    QTest::mouseClick(w.lblDelete, Qt::LeftButton);
    EXPECT_EQ(script.prompts().value(1),
              "Note.  This Will Delete The Custom Field Region From The Database.  Do You Wish To Continue?");
    EXPECT_EQ(entries(w.List1), (QStringList{"New Custom Property", "Other"}));
    EXPECT_EQ(count("qdclientscustom"), 0);
    EXPECT_EQ(count("qdcustomfieldlistdef"), 1); // the other property's choice
}

TEST_F(CustomDefinitionWindows, SortOrderSavesNumbersAndTheWizardRereadsItsList)
{
    addProperty("Alpha", 0, 0, 1);
    addProperty("Beta", 0, 0, 2);
    frmqdcustomfielddef w;
    bind(w);
    w.LoadData();
    DialogScript script;
    script.window([&](QDialog *d) {
        auto *order = qobject_cast<frmqdcustomsortorder *>(d);
        ASSERT_NE(order, nullptr);
        const auto rows = order->TDBGrid1->array();
        ASSERT_EQ(rows->upperBound(DataArray::Rows), 2);
        EXPECT_FALSE(order->TDBGrid1->column(CustomFieldDefinitions::OrderKey).visible);
        rows->setValue(1, CustomFieldDefinitions::OrderSeq, "3.5"); // Alpha: 4
        script.ok();                                                // beyond 32 bits: refused
        rows->setValue(2, CustomFieldDefinitions::OrderSeq, "5000000000");
        order->CommandSave->click();
        rows->setValue(2, CustomFieldDefinitions::OrderSeq, "2.5"); // Beta: 2
        script.no();                                                // stays, re-read in the new order
        order->CommandSave->click();
        EXPECT_EQ(order->TDBGrid1->array()->value(1, CustomFieldDefinitions::OrderCaption).toString(), "Beta");
        script.yes();
        order->CommandSave->click();
    });
    QTest::mouseClick(w.lblSortOrder, Qt::LeftButton);
    EXPECT_EQ(script.prompts().value(0).left(12), "Cannot Save.");
    EXPECT_EQ(script.prompts().value(1), "Data Has Been Saved.  Do You Wish To Exit?");
    EXPECT_EQ(entries(w.List1), (QStringList{"New Custom Property", "Beta", "Alpha"}));
}

TEST_F(CustomDefinitionWindows, ImportValuesWindowHandsBackEditsOnlyWhenSaved)
{
    addProperty("Region", 0, 1, 0, {"North"});
    addProperty("Since", 3, 0, 1);
    frmqdImportCustom w;
    bind(w);
    w.Init();
    w.LoadData();
    EXPECT_TRUE(w.Cancelled());
    EXPECT_EQ(w.Value(2, CustomValueArray::Name).toString(), "Since (Date)");
    EXPECT_EQ(w.Value(1, CustomValueArray::Number).toString(), "1.");
    EXPECT_TRUE(w.TDBGrid1->column(CustomValueArray::PropertyKey).readOnly);

    w.TDBGrid1->array()->setValue(1, CustomValueArray::Value, "North");
    w.TDBGrid1->array()->setValue(2, CustomValueArray::Value, "someday");
    w.CommandCancel->click();
    EXPECT_TRUE(w.Cancelled());
    DialogScript script;
    script.ok();
    w.CommandSave->click(); // a date property refuses "someday"
    EXPECT_TRUE(w.Cancelled());
    EXPECT_TRUE(script.prompts().value(0).contains("Since"));
    w.TDBGrid1->array()->setValue(2, CustomValueArray::Value, "");
    w.CommandSave->click();
    EXPECT_FALSE(w.Cancelled());

    // The next opening starts from the values kept.
    frmqdImportCustom again;
    bind(again);
    again.xIn(w.xOut());
    again.Init();
    again.LoadData();
    EXPECT_EQ(again.Value(1, CustomValueArray::Value).toString(), "North");
    EXPECT_EQ(again.Value(2, CustomValueArray::Value).toString(), "");
}

TEST_F(CustomDefinitionWindows, ATimeOnlyPropertyIsEditedWithATimeBox)
{
    const QString at = addProperty("Call At", 4);
    addProperty("Note", 0, 0, 1);
    const QString account = addContact("a@x.com");
    frmContactCustom w;
    bind(w);
    w.Account = account;
    w.Init();
    w.LoadData();
    w.show();
    const QModelIndex timeCell = w.TDBGrid1->model()->index(0, ContactCustomValues::Value);
    const QModelIndex textCell = w.TDBGrid1->model()->index(1, ContactCustomValues::Value);
    EXPECT_NE(qobject_cast<GridTimeDelegate *>(w.TDBGrid1->itemDelegateForIndex(timeCell)), nullptr);
    EXPECT_EQ(qobject_cast<GridTimeDelegate *>(w.TDBGrid1->itemDelegateForIndex(textCell)), nullptr);

    w.TDBGrid1->setCurrentIndex(timeCell);
    w.TDBGrid1->edit(timeCell);
    auto *box = w.TDBGrid1->findChild<QTimeEdit *>();
    ASSERT_NE(box, nullptr);
    box->setTime(QTime(8, 15));
    DialogScript script;
    script.no();
    w.CommandSave->click();
    EXPECT_EQ(values(at, "DateValue"), QStringList{"1899-12-30T08:15:00.000"});

    // Delete empties the cell; the next save deletes the row.
    w.TDBGrid1->setCurrentIndex(w.TDBGrid1->model()->index(0, ContactCustomValues::Value));
    QTest::keyClick(w.TDBGrid1, Qt::Key_Delete);
    EXPECT_EQ(w.TDBGrid1->array()->value(1, ContactCustomValues::Value).toString(), "");
    script.no();
    w.CommandSave->click();
    EXPECT_EQ(values(at, "RecID"), QStringList());

    frmqdSetMultipleProperties many;
    bind(many);
    many.Add(account, "a@x.com", "");
    many.Init();
    EXPECT_EQ(many.TDBGrid1->column(3).kind, GridColumn::Kind::Time);
    EXPECT_EQ(many.TDBGrid1->column(4).kind, GridColumn::Kind::Text);
}

} // namespace
