#include "app/shell/MemberListRow.h"

#include "hbQDSupport/core/DateValues.h"

#include <array>

namespace {

constexpr QByteArrayView ZeroDay("1899-12-30");

bool isBlank(QByteArrayView text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QByteArrayView GetEmailDomain(QByteArrayView email)
{
    const qsizetype at = email.indexOf('@');
    return at < 0 ? QByteArrayView("", 0) : email.sliced(at + 1);
}

QByteArrayView FormatMemberDate(QByteArrayView storedDate)
{
    return DateValues::isUnsetOrZero(storedDate) ? QByteArrayView("None") : DateValues::storedDayText(storedDate);
}

ClientNameParts GetClientName(QByteArrayView first, QByteArrayView last, QByteArrayView middle,
                              QByteArrayView company, QByteArrayView email)
{
    Q_UNUSED(middle);
    if (!isBlank(company))
        return {company, {}, {}};
    if (!first.isEmpty())
        return {last, ", ", first}; // never blank: it holds the comma
    return {isBlank(last) ? email : last, {}, {}};
}

namespace {

// The fields the row rules make of a member's values: views of its own texts
// and of the rules' constant ones.
std::array<CompactRows::Field, MemberListRow::FieldCount> fieldsOf(const MemberListRow::Source &s)
{
    const ClientNameParts client =
        GetClientName(s.first, s.last, s.middle, s.company, s.clientShowsEmail ? s.email : QByteArrayView("", 0));
    QByteArrayView effective = DateValues::storedDayText(s.effectiveDate);
    if (effective.isNull() && s.nullEffectiveIsZeroDate)
        effective = ZeroDay;
    return {s.email, GetEmailDomain(s.email), FormatMemberDate(s.contactDate),
            CompactRows::Field(client.name, client.separator, client.first), s.address, s.city, s.state,
            s.country, s.zip, effective, s.homePhone, s.workPhone, s.cellPhone,
            s.faxPhone, s.account, s.key};
}

} // namespace

void MemberRows::append(CompactRows &rows, const MemberListRow::Source &source)
{
    const auto fields = fieldsOf(source);
    rows.append(fields.data(), int(fields.size()));
}

void MemberRows::replace(CompactRows &rows, int index, const MemberListRow::Source &source)
{
    const auto fields = fieldsOf(source);
    rows.replace(index, fields.data(), int(fields.size()));
}
