#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"

#include <QString>
#include <memory>

class DataArray;
class idgen;

// The data behind the definition wizard and the order dialog, without
// windows: one property with its pick list as a table of choices and the
// save of both, and the table of display positions with its save. Each save
// is one transaction; what it cannot store it refuses, writing nothing.
namespace CustomFieldDefinitions {

using CustomPropertyQueries::Connection;
using CustomPropertyQueries::CustomProperty;

// The columns of the choice table, as the wizard's grid shows them.
enum ChoiceColumn { ChoiceKey = 0, ParentKey, ChoiceSeq, ChoiceText, ChoiceColumns };
// Empty rows after the stored choices, for new ones.
constexpr int SpareChoiceRows = 64;

// The property of a key. An empty key (a new property), or one no row has,
// gives an empty caption, codes 0 and Seq 0.
CustomProperty loadDefinition(const Connection &connection, const QString &key);
// Rows 1 to n: the stored choices in Seq order; then SpareChoiceRows empty rows.
std::shared_ptr<DataArray> choiceTable(const Connection &connection, const QString &key);

// Saves a property and its choices. A blank caption is refused. A new
// property is inserted with Seq 0 under a new key, which `property` then
// holds; an existing one keeps its Seq. A yes/no property is stored with
// list type 2 and keeps no choices. Each choice row: key and text blank,
// skipped; a stored choice whose text is cleared, deleted; else written with
// the row's Seq read as a whole number (a number beyond 32 bits is refused).
// Empty when saved; else why, and nothing was written.
QString saveDefinition(const Connection &connection, idgen &ids, CustomProperty &property,
                       const DataArray &choices);

// The columns of the order table.
enum OrderColumn { OrderKey = 0, OrderCaption, OrderSeq, OrderColumns };
// One row per property in the order Seq, Caption.
std::shared_ptr<DataArray> orderTable(const Connection &connection);
// Writes every row's Seq (read as a whole number; a number beyond 32 bits is
// refused). Empty when saved; else why, and nothing was written.
QString saveOrder(const Connection &connection, const DataArray &rows);

} // namespace CustomFieldDefinitions
