#include "app/shell/MemberListRow.h"

#include "common/core/DateValues.h"

#include <algorithm>
#include <cstring>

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

void MemberRows::append(const MemberListRow::Source &s)
{
    const ClientNameParts client =
        GetClientName(s.first, s.last, s.middle, s.company, s.clientShowsEmail ? s.email : QByteArrayView("", 0));
    QByteArrayView effective = DateValues::storedDayText(s.effectiveDate);
    if (effective.isNull() && s.nullEffectiveIsZeroDate)
        effective = ZeroDay;
    // Each field ends where the next begins; the client text is the one made of parts.
    const QByteArrayView parts[] = {s.email, GetEmailDomain(s.email), FormatMemberDate(s.contactDate),
                                    client.name, client.separator, client.first, s.address, s.city, s.state,
                                    s.country, s.zip, effective, s.homePhone, s.workPhone, s.cellPhone,
                                    s.faxPhone, s.account, s.key};
    constexpr int ClientParts = 3;
    size_t size = 0;
    for (QByteArrayView part : parts)
        size += size_t(part.size());

    MemberListRow row;
    char *text = space(size);
    row.m_text = text;
    quint32 end = 0;
    int field = 0;
    for (int i = 0; i < int(std::size(parts)); ++i) {
        if (!parts[i].isEmpty())
            memcpy(text + end, parts[i].data(), size_t(parts[i].size()));
        end += quint32(parts[i].size());
        if (i < MemberListRow::Client || i >= MemberListRow::Client + ClientParts - 1)
            row.m_end[size_t(field++)] = end;
    }
    m_rows.push_back(row);
}

void MemberRows::replace(int index, const MemberListRow::Source &source)
{
    append(source);
    m_rows[size_t(index)] = m_rows.back();
    m_rows.pop_back();
}

char *MemberRows::space(size_t bytes)
{
    constexpr size_t BlockSize = 1 << 20;
    if (bytes > m_left) {
        if (m_nextBlock == m_blocks.size() || m_blocks[m_nextBlock].size < bytes) {
            const size_t size = std::max(bytes, BlockSize);
            m_blocks.insert(m_blocks.begin() + qsizetype(m_nextBlock),
                            Block{std::make_unique_for_overwrite<char[]>(size), size});
        }
        m_free = m_blocks[m_nextBlock].data.get();
        m_left = m_blocks[m_nextBlock].size;
        ++m_nextBlock;
    }
    char *start = m_free;
    m_free += bytes;
    m_left -= bytes;
    return start;
}

void MemberRows::clear()
{
    m_rows.clear();
    // Blocks an earlier, longer fill left unused go; the last fill's stay.
    m_blocks.resize(m_nextBlock);
    m_nextBlock = 0;
    m_free = nullptr;
    m_left = 0;
}

void MemberRows::reorder(const std::vector<int> &order)
{
    // In place, cycle by cycle: no second copy of the rows.
    std::vector<bool> placed(order.size());
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        const MemberListRow first = m_rows[start];
        size_t at = start;
        for (;;) {
            placed[at] = true;
            const size_t from = size_t(order[at]);
            if (from == start) {
                m_rows[at] = first;
                break;
            }
            m_rows[at] = m_rows[from];
            at = from;
        }
    }
}

QByteArrayView MemberListRow::utf8(Field field) const
{
    if (field < 0 || field >= FieldCount || !m_text)
        return {};
    const quint32 start = field == 0 ? 0 : m_end[size_t(field) - 1];
    return QByteArrayView(m_text + start, qsizetype(m_end[size_t(field)] - start));
}
