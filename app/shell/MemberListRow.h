#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>
#include <vector>

// One row of the main window's member list, kept compact: its texts as UTF-8
// side by side in the block store of its MemberRows, with the end of each
// field, decoded only when shown. The member commands read their selection
// from these rows, so the layout is fixed: the shown columns in order, then
// the row's key (the contact's Account on the master list, the membership's
// RecID on a campaign list).
class MemberListRow
{
public:
    enum Field {
        Email,     // the row text
        Website,   // sub-items 1 to 14
        ContactOn,
        Client,
        Address,
        City,
        State,
        Country,
        Postal,
        Effective, // "Since" on the master list
        MainPhone,
        AltPhone,
        CellPhone,
        Fax,
        Account,
        Key,
        FieldCount
    };
    // The columns shown (the key is not one).
    static constexpr int ColumnCount = Key;

    // The raw values of one member as the database gives them (a null view
    // for Null); dates in the stored form.
    struct Source {
        QByteArrayView key, email, contactDate, company, first, last, middle, address, city, state,
            country, zip, effectiveDate, homePhone, workPhone, cellPhone, faxPhone, account;
        // On the master list a Null effective date (the date the contact was
        // added) reads as the zero date; on a campaign list it stays empty.
        bool nullEffectiveIsZeroDate = false;
        // A contact without company and names shows its address as the
        // client in a fill; the row the contact editor writes leaves it empty.
        bool clientShowsEmail = true;
    };

    QByteArrayView utf8(Field field) const;
    QString text(Field field) const { return QString::fromUtf8(utf8(field)); }

private:
    friend class MemberRows;
    const char *m_text = nullptr;
    std::array<quint32, FieldCount> m_end{};
};

// The rows of one fill. Their texts live in a few large blocks instead of
// one allocation per row, and a cleared set of rows keeps the blocks the last
// fill used for the next one: fresh memory costs more to touch than the rows
// cost to make, so a list of 100,000 members is made about as fast as it is
// read. Moving the rows keeps every row's texts where they are.
class MemberRows
{
public:
    MemberRows() = default;
    MemberRows(MemberRows &&) = default;
    MemberRows &operator=(MemberRows &&) = default;

    // Adds the row the rules make of one member's values.
    void append(const MemberListRow::Source &source);
    // Makes row index anew from one member's values (its old texts stay in
    // their block until the next clear).
    void replace(int index, const MemberListRow::Source &source);
    void reserve(size_t rows) { m_rows.reserve(rows); }
    // Removes every row; the memory the last fill used is kept for the next.
    void clear();
    int size() const { return int(m_rows.size()); }
    const MemberListRow &operator[](int index) const { return m_rows[size_t(index)]; }
    // Puts the rows in the order given: new row i is old row order[i].
    void reorder(const std::vector<int> &order);

private:
    char *space(size_t bytes);

    struct Block {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };
    std::vector<MemberListRow> m_rows;
    std::vector<Block> m_blocks;
    size_t m_nextBlock = 0; // the blocks before it hold rows
    char *m_free = nullptr;
    size_t m_left = 0;
};

// The row rules, on UTF-8 text.
// The part of an address after its first "@"; empty when it has none.
QByteArrayView GetEmailDomain(QByteArrayView email);
// "None" for Null or the zero date, else the date as "yyyy-mm-dd".
QByteArrayView FormatMemberDate(QByteArrayView storedDate);
// The company when it is not blank; else the last name, with ", " and the
// first name when there is one; when that is blank too, the address. The
// middle name plays no part. Given as the parts that make the text, so a
// row takes them without a text of its own being made.
struct ClientNameParts {
    QByteArrayView name, separator, first;
};
ClientNameParts GetClientName(QByteArrayView first, QByteArrayView last, QByteArrayView middle,
                              QByteArrayView company, QByteArrayView email);
