#pragma once

#include <QTreeWidget>
#include <initializer_list>

// The lists in report view that the dialogs show: one row per item, several
// columns, a small picture before the first. A header click sorts the rows
// by that column's text, without regard to case and always ascending (a
// second click on the same header changes nothing), or by the value a
// column keeps in SortRole (a date shown as text sorts as the date); the
// sort stays on for rows read again later (see sortAgain).
class ReportList : public QTreeWidget
{
    Q_OBJECT
public:
    ReportList(const QString &objectName, const QStringList &captions, QWidget *parent = nullptr);

    // A column as a window designs it: its caption and width in twips; a
    // width of 0 keeps the column (its text stays readable) but hides it.
    struct Column {
        const char *caption;
        int twips;
    };
    ReportList(const QString &objectName, std::initializer_list<Column> columns, QWidget *parent = nullptr);

    // Adds a row: its texts column by column, its key (kept in the first
    // column's KeyRole) and its picture.
    QTreeWidgetItem *addRow(const QStringList &texts, const QVariant &key, const QIcon &picture);
    static QVariant keyOf(const QTreeWidgetItem *row);
    // The selected row's key; an invalid value when no row is selected.
    QVariant selectedKey() const;
    // Orders the rows again by the column last clicked, after a reload; no
    // order is imposed while no header has been clicked.
    void sortAgain();

    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int SortRole = Qt::UserRole + 1;

private:
    void sortByHeader(int column);

    int m_sortColumn = -1;
};
