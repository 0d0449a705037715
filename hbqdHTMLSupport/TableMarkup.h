#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The markup of an empty HTML table as the table wizard builds it: a TABLE
// element with an optional TBODY element, rows of one to ten cells, each
// holding a non-breaking space, and the attributes typed for the table, the
// TBODY element and the cells of each column. Values are written as typed,
// less surrounding blanks: the wizard checks and escapes nothing. Every line
// ends with CR LF.
namespace TableMarkup {

constexpr int MaxColumns = 10;
constexpr int AttributeCount = 7;
// The cell attributes in the order of their wizard steps and of the markup.
inline const std::array<QString, AttributeCount> AttributeNames = {
    QStringLiteral("CLASS"),   QStringLiteral("WIDTH"), QStringLiteral("ALIGN"),     QStringLiteral("VALIGN"),
    QStringLiteral("BGCOLOR"), QStringLiteral("STYLE"), QStringLiteral("BACKGROUND")};
// The longest markup the wizard builds, in characters: beyond it the rows
// are held to the count that fits (a table the user's message could still
// hold, rather than one that exhausts memory).
constexpr qsizetype MaxLength = qsizetype(1) << 24;

using CellValues = std::array<std::array<QString, MaxColumns>, AttributeCount>; // [attribute][column]

struct TableSettings {
    qint64 Columns = 1; // 1 to 10
    qint64 Rows = 1;    // 1 or more
    QString CellPadding;
    QString CellSpacing;
    QString Border;
    QString Width;      // left out when blank
    QString TbodyClass; // a TBODY element is written when this
    QString TbodyStyle; // or this is not blank
    CellValues TDArray;
};

QString BuildTableHTML(const TableSettings &settings);
// The rows of the settings, held to the most (at least 1) whose markup
// stays within MaxLength.
qint64 rowsThatFit(const TableSettings &settings);

} // namespace TableMarkup
