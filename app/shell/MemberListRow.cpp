#include "MemberListRow.h"

namespace {

constexpr QByteArrayView ZeroDay("1899-12-30");

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The "yyyy-mm-dd" part of a stored date-time; a null view for Null and for
// text that is no stored date (which the record classes read as the zero date).
QByteArrayView storedDay(QByteArrayView stored)
{
    if (stored.size() < 10 || stored[4] != '-' || stored[7] != '-')
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(stored[i]))
            return {};
    return stored.first(10);
}

bool isZeroDate(QByteArrayView stored)
{
    const QByteArrayView day = storedDay(stored);
    if (day.isNull())
        return true;
    const QByteArrayView time = stored.sliced(10).trimmed();
    return day == ZeroDay && (time.isEmpty() || time == "00:00:00");
}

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
    return isZeroDate(storedDate) ? QByteArrayView("None") : storedDay(storedDate);
}

QByteArray GetClientName(QByteArrayView first, QByteArrayView last, QByteArrayView middle,
                         QByteArrayView company, QByteArrayView email)
{
    Q_UNUSED(middle);
    if (!isBlank(company))
        return company.toByteArray();
    QByteArray name = last.toByteArray();
    if (!first.isEmpty())
        name += ", " + first.toByteArray();
    return isBlank(name) ? email.toByteArray() : name;
}

MemberListRow::MemberListRow(const Source &s)
{
    const QByteArray client = GetClientName(s.first, s.last, s.middle, s.company, s.email);
    QByteArrayView effective = storedDay(s.effectiveDate);
    if (effective.isNull() && s.nullEffectiveIsZeroDate)
        effective = ZeroDay;
    m_text.reserve(s.email.size() * 2 + client.size() + s.address.size() + s.city.size() + s.state.size()
                   + s.country.size() + s.zip.size() + s.homePhone.size() + s.workPhone.size()
                   + s.cellPhone.size() + s.faxPhone.size() + s.account.size() + s.key.size() + 20);
    int i = 0;
    for (QByteArrayView field : {s.email, GetEmailDomain(s.email), FormatMemberDate(s.contactDate),
                                 QByteArrayView(client), s.address, s.city, s.state, s.country, s.zip,
                                 effective, s.homePhone, s.workPhone, s.cellPhone, s.faxPhone, s.account,
                                 s.key}) {
        m_text.append(field);
        m_end[i++] = quint32(m_text.size());
    }
}

QByteArrayView MemberListRow::utf8(Field field) const
{
    if (field < 0 || field >= FieldCount)
        return {};
    const quint32 start = field == 0 ? 0 : m_end[field - 1];
    return QByteArrayView(m_text).sliced(start, m_end[field] - start);
}
