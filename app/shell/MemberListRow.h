#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

// One row of the main window's member list, kept compact: every text of the
// row as UTF-8 in one buffer with the end of each field, decoded only when
// it is shown. The member commands read their selection from these rows, so
// the layout is fixed: the shown columns in order, then the row's key (the
// contact's Account on the master list, the membership's RecID on a
// campaign list).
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
    };

    MemberListRow() = default;
    explicit MemberListRow(const Source &source);

    QByteArrayView utf8(Field field) const;
    QString text(Field field) const { return QString::fromUtf8(utf8(field)); }

private:
    QByteArray m_text;
    std::array<quint32, FieldCount> m_end{};
};

// The row rules, on UTF-8 text.
// The part of an address after its first "@"; empty when it has none.
QByteArrayView GetEmailDomain(QByteArrayView email);
// "None" for Null or the zero date, else the date as "yyyy-mm-dd".
QByteArrayView FormatMemberDate(QByteArrayView storedDate);
// The company when it is not blank; else the last name, with ", " and the
// first name when there is one; when that is blank too, the address. The
// middle name plays no part.
QByteArray GetClientName(QByteArrayView first, QByteArrayView last, QByteArrayView middle,
                         QByteArrayView company, QByteArrayView email);
