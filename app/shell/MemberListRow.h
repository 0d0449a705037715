#pragma once

#include "hbQDSupport/core/CompactRows.h"

#include <QByteArrayView>
#include <QString>

// One row of the main window's member list: a view of one row of its
// MemberRows (CompactRows), decoded only when shown. The member commands read
// their selection from these rows, so the layout is fixed: the shown columns
// in order, then the row's key (the contact's Account on the master list, the
// membership's RecID on a campaign list).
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

    MemberListRow(const CompactRows *rows, int index) : m_rows(rows), m_index(index) {}
    QByteArrayView utf8(Field field) const { return m_rows->utf8(m_index, field); }
    QString text(Field field) const { return QString::fromUtf8(utf8(field)); }

private:
    const CompactRows *m_rows;
    int m_index;
};

// The rows of one fill: CompactRows of MemberListRow's fields, made from the
// members' values by the row rules.
class MemberRows : public CompactRows
{
public:
    MemberRows() : CompactRows(MemberListRow::FieldCount) {}
    // Rows taken back from the list (emptied), with the blocks they keep.
    explicit MemberRows(CompactRows &&rows) : CompactRows(std::move(rows)) {}

    // Adds the row the rules make of one member's values.
    void append(const MemberListRow::Source &source) { append(*this, source); }
    static void append(CompactRows &rows, const MemberListRow::Source &source);
    // Makes row index anew from one member's values.
    static void replace(CompactRows &rows, int index, const MemberListRow::Source &source);
    MemberListRow operator[](int index) const { return {this, index}; }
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
