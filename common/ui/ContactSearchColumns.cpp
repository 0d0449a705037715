/*
 * Holds the five search types and the columns' widths before any search, and turns a chosen search
 * mode into calls on the caller's own caption and width setters, so each window keeps its own grid
 * yet shows a search the same way. fillTypeBox stores each mode as the item's data, so the mode
 * can be read back from the chosen item.
 */
#include "common/ui/ContactSearchColumns.h"

#include <QComboBox>

using namespace ContactSearch;

namespace ContactSearchColumns {

const std::array<SearchType, 5> SearchTypes = {{
    {"Email", Email, "Email Address", 2880, EmailAddress},
    {"Contact On", ContactOn, "Contact On", 1440, ContactDate},
    {"Last", Last, "Last Name", 2160, -1},
    {"Company", Company, "Company", 2160, -1},
    {"Effective", Effective, "Effective", 1440, EffectiveDate},
}};

const std::array<int, ColumnCount> LoadTwips = {0,    2880, 1440, 1440, 1440, 1440, 1440, 720,
                                                720,  720,  1440, 1440, 1440, 1440, 1440, 0};

void fillTypeBox(QComboBox *box)
{
    for (const SearchType &type : SearchTypes)
        box->addItem(QLatin1String(type.text), int(type.mode));
    box->setCurrentIndex(0);
}

void showFor(SearchMode mode, const std::function<void(int, const QString &)> &setCaption,
             const std::function<void(int, int)> &setTwips)
{
    // The three columns a type can hide get their load widths back first, so after an Email search
    // hid the address column, a Last search (which hides nothing) shows it again.
    setTwips(EmailAddress, LoadTwips[EmailAddress]);
    setTwips(ContactDate, LoadTwips[ContactDate]);
    setTwips(EffectiveDate, LoadTwips[EffectiveDate]);
    for (const SearchType &type : SearchTypes)
        if (type.mode == mode) {
            setCaption(SearchField, QLatin1String(type.caption));
            setTwips(SearchField, type.twips);
            if (type.hides >= 0)
                setTwips(type.hides, 0);
        }
}

} // namespace ContactSearchColumns
