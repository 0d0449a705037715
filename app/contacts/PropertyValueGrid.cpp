#include "app/contacts/PropertyValueGrid.h"

#include "app/contacts/ContactCustomValues.h"
#include "common/ui/CustomValueArray.h"
#include "hbQDSupport/records/CustomValueCodec.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/GridDropDown.h"

namespace PropertyValueGrid {

static_assert(int(ContactCustomValues::Value) == Value && int(CustomValueArray::Value) == Value
                  && int(ContactCustomValues::FieldType) == FieldType && int(CustomValueArray::FieldType) == FieldType
                  && int(ContactCustomValues::ListType) == ListType && int(CustomValueArray::ListType) == ListType
                  && int(ContactCustomValues::Number) == Number && int(CustomValueArray::Number) == Number,
              "one contact's values and imported contacts' values share their columns");

GridDropDown *setUp(QWidget *owner, DataGrid *grid, const QStringList &captions, const QString &fontFamily,
                    std::function<const DataArray *()> rows, std::function<QStringList(int row)> pickListOfRow)
{
    auto *dropDown = new GridDropDown(owner);
    dropDown->setObjectName(QStringLiteral("TDBDropDown1"));
    const auto offerRowChoices = [grid, dropDown, pickListOfRow = std::move(pickListOfRow)] {
        dropDown->setChoices(pickListOfRow(grid->bookmark().value_or(0)));
    };
    QObject::connect(grid, &DataGrid::currentCellChanged, dropDown, offerRowChoices);
    QObject::connect(grid, &DataGrid::dropDownOpened, dropDown, offerRowChoices);
    QFont font;
    if (!fontFamily.isEmpty())
        font.setFamily(fontFamily);
    for (int c = 0; c < ColumnCount; ++c) {
        grid->addColumn(c, captions.value(c));
        grid->setColumnReadOnly(c, c != Value); // keys and names are never edited
        grid->setColumnVisible(c, c >= Number);
        if (!fontFamily.isEmpty())
            grid->setColumnFont(c, font);
    }
    font.setBold(true);
    grid->setColumnFont(Value, font);
    grid->setColumnDropDown(Value, dropDown);
    grid->setCellKindRule([rows = std::move(rows)](int row, int column) -> std::optional<GridColumn::Kind> {
        const DataArray *table = rows();
        if (column != Value || !table || !table->contains(row, ListType))
            return std::nullopt;
        if (CustomValueCodec::usesTimeEditor(table->value(row, FieldType).toInt(), table->value(row, ListType).toInt()))
            return GridColumn::Kind::Time;
        return std::nullopt;
    });
    return dropDown;
}

} // namespace PropertyValueGrid
