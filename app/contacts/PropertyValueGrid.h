#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DataArray;
class DataGrid;
class GridDropDown;

// The grid of a table with one row per custom property and its value beside
// it (one contact's values, imported contacts' values). Both tables have the
// same seven columns: value-row key, property key, FieldType, FieldListType,
// "n.", name text and value. Only the last three show and only the value is
// edited, in bold, with the drop-down; a "time only" row without a pick list
// edits its value with a time box.
namespace PropertyValueGrid {

enum Column { ValueKey = 0, PropertyKey, FieldType, ListType, Number, Name, Value, ColumnCount };

// captions: the seven column captions. fontFamily, when set, is given to
// every column. rows: the table the grid shows now (may be null).
void setUp(DataGrid *grid, GridDropDown *dropDown, const QStringList &captions, const QString &fontFamily,
           std::function<const DataArray *()> rows);

} // namespace PropertyValueGrid
