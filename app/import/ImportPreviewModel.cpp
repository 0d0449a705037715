/*
 * Serves the import preview's rows to a Qt table view from ImportRows, which owns the cells and
 * each row's selected flag. Rows from addRow stay hidden until publish reports them in one insert,
 * so m_shown can lag m_rows.size(); each bulk command publishes first. Sorting and removal reset
 * the view; column edits report the whole column changed. selectionOf turns runs of selected rows
 * into view ranges, and takeSelection writes the user's changes back.
 */
#include "app/import/ImportPreviewModel.h"

#include "common/core/CaseFold.h"
#include "common/core/DateValues.h"
#include "common/ui/AppPictures.h"

namespace {

const char *const Captions[ImportRows::ColumnCount] = {
    "Email Address", "Effective", "Last", "First", "Middle", "Company", "Address", "PO Box", "City",
    "State", "Country", "Postal", "Main Phone", "Alt Phone", "Cell Phone", "Fax", "Title",
};

bool sameWithoutCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() == b.size()) {
        bool ascii = true;
        for (qsizetype i = 0; i < a.size() && ascii; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x >= 0x80 || y >= 0x80)
                ascii = false;
            else if (x != y && QChar::toLower(char16_t(x)) != QChar::toLower(char16_t(y)))
                return false;
        }
        if (ascii)
            return true;
    }
    return CaseFold::equal(QString::fromUtf8(a), QString::fromUtf8(b));
}

// A cell shows one line of a column's width. A long value (up to the
// import's value limit, a megabyte) is shown by its start: laying out all
// of it on every paint would stall the window for seconds, and Qt's text
// layout fails on texts of some hundred megabytes.
constexpr qsizetype ShownBytes = 1024;

// Example: for a 5000-byte value whose byte 1024 continues a two-byte character, end steps back to
// 1023, so only whole characters are shown, followed by an ellipsis.
QString shownText(QByteArrayView utf8)
{
    if (utf8.size() <= ShownBytes)
        return QString::fromUtf8(utf8);
    qsizetype end = ShownBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end; // not inside a character
    return QString::fromUtf8(utf8.first(end)) + QChar(0x2026);
}

} // namespace

ImportPreviewModel::ImportPreviewModel(QObject *parent)
    : QAbstractTableModel(parent), m_contactIcon(AppPictures::listPicture(QStringLiteral("contact")))
{
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    // Only published rows count, so the view never asks for a row it has not been told of.
    return parent.isValid() ? 0 : m_shown;
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ImportRows::ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    if (role == Qt::DisplayRole) {
        // A valid date is shown formatted; otherwise the stored cell is shown, which holds the
        // typed text or nothing.
        if (index.column() == ImportRows::EffectiveColumn) {
            const QDate date = m_rows.effectiveDate(index.row());
            if (date.isValid())
                return DateValues::shortDateText(date);
        }
        return shownText(m_rows.utf8(index.row(), index.column()));
    }
    if (role == Qt::DecorationRole && index.column() == ImportRows::AddressColumn)
        return m_contactIcon;
    return {};
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ImportRows::ColumnCount)
        return QString::fromLatin1(Captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ImportPreviewModel::addRow(const QString &address, const ImportRecord &record, const QDate &effective,
                                quint32 number)
{
    m_rows.append(address, record, effective, number);
    // The flag makes a burst of addRow calls queue a single publish, which runs once control
    // returns to the event loop.
    if (!m_publishQueued) {
        m_publishQueued = true;
        QMetaObject::invokeMethod(this, &ImportPreviewModel::publish, Qt::QueuedConnection);
    }
}

void ImportPreviewModel::publish()
{
    // This is cleared first so rows added later queue again. A queued call that runs after a
    // direct publish finds nothing new and returns.
    m_publishQueued = false;
    if (m_shown >= m_rows.size())
        return;
    // Example: with 10 rows shown and 250 stored, the view gets one insert of rows 10 to 249, and
    // m_shown becomes 250.
    const int first = m_shown;
    const int last = m_rows.size() - 1;
    beginInsertRows(QModelIndex(), first, last);
    m_shown = m_rows.size();
    endInsertRows();
    emit rowsPublished(first, last);
}

void ImportPreviewModel::sort(int column, Qt::SortOrder)
{
    if (column < 0 || column >= ImportRows::ColumnCount)
        return;
    // The order argument is ignored, so the result is always ascending. Publishing first makes
    // m_shown the full count that the reset keeps, and the selected flags move with their rows.
    publish();
    beginResetModel();
    m_rows.reorder(m_rows.sortedOrder(column));
    endResetModel();
}

void ImportPreviewModel::setAllSelected(bool selected)
{
    publish();
    m_rows.setAllSelected(selected);
}

void ImportPreviewModel::setColumnOfSelected(int column, const QString &text)
{
    publish();
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.isSelected(row))
            m_rows.setText(row, column, text);
    if (m_shown > 0)
        emit dataChanged(index(0, column), index(m_shown - 1, column));
}

void ImportPreviewModel::setEffectiveOfSelected(const QDate &date, const QString &typedText)
{
    publish();
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.isSelected(row))
            m_rows.setEffective(row, date, typedText);
    if (m_shown > 0)
        emit dataChanged(index(0, ImportRows::EffectiveColumn), index(m_shown - 1, ImportRows::EffectiveColumn));
}

void ImportPreviewModel::removeMarked(const std::vector<bool> &marked)
{
    // Callers publish before building the marks, so every kept row is already known to the view.
    beginResetModel();
    m_rows.removeMarked(marked);
    m_shown = m_rows.size();
    endResetModel();
}

int ImportPreviewModel::removeSelected()
{
    publish();
    std::vector<bool> marked(size_t(m_rows.size()));
    int count = 0;
    for (int row = 0; row < m_rows.size(); ++row)
        if ((marked[size_t(row)] = m_rows.isSelected(row)))
            ++count;
    if (count > 0)
        removeMarked(marked);
    return count;
}

int ImportPreviewModel::removeDuplicateAddresses()
{
    // The case-blind address sort puts addresses that differ only in case side by side, so each
    // row is compared only with the last kept address. remembered points into the row blocks,
    // which do not move while the marks are built.
    sort(ImportRows::AddressColumn);
    std::vector<bool> marked(size_t(m_rows.size()));
    int count = 0;
    QByteArrayView remembered("");
    for (int row = 0; row < m_rows.size(); ++row) {
        const QByteArrayView address = m_rows.utf8(row, ImportRows::AddressColumn);
        // Example: the sorted rows "a@x", "A@X", "b@y" keep the first and third rows, mark the
        // second, and give 1.
        if (!sameWithoutCase(address, remembered)) {
            remembered = address;
        } else {
            marked[size_t(row)] = true;
            ++count;
        }
    }
    if (count > 0)
        removeMarked(marked);
    return count;
}

QItemSelection ImportPreviewModel::selectionOf(int first, int last) const
{
    QItemSelection selection;
    const int lastColumn = ImportRows::ColumnCount - 1;
    // Example: with rows 3, 4, 5 and 7 selected, and first 0 and last 9, this gives two ranges:
    // rows 3 to 5 and row 7, each across all columns. Rows from m_shown on are left out.
    for (int row = first; row <= last && row < m_shown; ++row) {
        if (!m_rows.isSelected(row))
            continue;
        const int start = row;
        while (row + 1 <= last && row + 1 < m_shown && m_rows.isSelected(row + 1))
            ++row;
        selection.append(QItemSelectionRange(index(start, 0), index(row, lastColumn)));
    }
    return selection;
}

void ImportPreviewModel::takeSelection(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Deselected ranges are applied before selected ones, so a row named in both ends up selected.
    for (const QItemSelectionRange &range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_rows.setSelected(row, false);
    for (const QItemSelectionRange &range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_rows.setSelected(row, true);
}
