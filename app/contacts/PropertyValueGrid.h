#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DataArray;
class DataGrid;
class GridDropDown;
class QWidget;

// The grid of a table with one row per custom property and its value beside
// it (one contact's values, imported contacts' values). Both tables have the
// same seven columns: value-row key, property key, FieldType, FieldListType,
// "n.", name text and value. Only the last three show and only the value is
// edited, in bold, with the drop-down; a "time only" row without a pick list
// edits its value with a time box.
namespace PropertyValueGrid {

enum Column { ValueKey = 0, PropertyKey, FieldType, ListType, Number, Name, Value, ColumnCount };

// captions: the seven column captions. fontFamily, when set, is given to
// every column. rows: the table the grid shows now (may be null);
// pickListOfRow: the choices of a grid row (from 1; 0 when none is current).
// Returns the value column's drop-down, owned by owner, which offers the
// current row's choices.
GridDropDown *setUp(QWidget *owner, DataGrid *grid, const QStringList &captions, const QString &fontFamily,
                    std::function<const DataArray *()> rows, std::function<QStringList(int row)> pickListOfRow);

} // namespace PropertyValueGrid
