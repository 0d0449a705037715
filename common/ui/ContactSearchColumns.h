#pragma once

#include "common/ContactSearch.h"

#include <QString>
#include <array>
#include <functional>

class QComboBox;

// How a list of found contacts shows a search: the five search types in the
// order of the type box, the caption and width of the first column for each
// (it holds the searched value), and the column that type hides because the
// first column already shows it. The main program's search window and the
// single-send program's contact picker show searches alike.
namespace ContactSearchColumns {

struct SearchType {
    const char *text; // in the type box
    ContactSearch::SearchMode mode;
    const char *caption; // of the first column during this search
    int twips;           // its width
    int hides;           // the column that shows the searched field again, or -1
};
extern const std::array<SearchType, 5> SearchTypes;

// The columns' widths in twips before any search: the first column and the
// contact's key have none.
extern const std::array<int, ContactSearch::ColumnCount> LoadTwips;

// Fills a type box with the five types, each carrying its code, the first chosen.
void fillTypeBox(QComboBox *box);

// Arranges the columns for a search of the mode: the address and both date
// columns back at their widths, then the first column's caption and width,
// then the hidden column at width 0.
void showFor(ContactSearch::SearchMode mode, const std::function<void(int column, const QString &caption)> &setCaption,
             const std::function<void(int column, int twips)> &setTwips);

} // namespace ContactSearchColumns
