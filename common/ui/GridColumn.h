#pragma once

#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QVariant>

class GridDropDown;

// Twips are the unit the window designs give widths in: 1440 to the inch,
// and the designs' pixel figures count 15 twips to the pixel.
constexpr int TwipsPerPixel = 15;
inline int twipsToPixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

// One grid column. Grid column k always shows array column k; what differs
// between columns is only how a cell is shown and edited.
struct GridColumn
{
    enum class Kind {
        Text,     // typed text
        DropDown, // typed text, or a pick from `dropDown`
        Picture,  // the value "-1" drawn as `picture`; a click reports the cell
        CheckBox, // a flag: any number but 0 is ticked, ticking writes `checkedValue`
        Date,     // a date, shown with a four-digit year and edited with a date box
        Time      // a time of day as text, edited with a time box; Delete empties it
    };

    QString caption;
    int width = -1; // pixels; -1 leaves the grid's default width
    bool visible = true;
    bool readOnly = false;
    QFont font; // only the attributes set here override the grid's font
    Kind kind = Kind::Text;
    QPointer<GridDropDown> dropDown;
    QIcon picture;
    QVariant checkedValue = 1;
};
