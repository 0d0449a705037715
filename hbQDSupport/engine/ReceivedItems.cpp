#include "hbQDSupport/engine/ReceivedItems.h"

#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"

#include <algorithm>

namespace {

void foldInto(QByteArray &out, QByteArrayView key)
{
    out.resize(key.size());
    for (qsizetype i = 0; i < key.size(); ++i)
        out[i] = AsciiCase::lowerByte(key[i]);
}

} // namespace

ReceivedItems::ReceivedItems(const QList<std::shared_ptr<qdmrktcmpitems>> &items) : m_received(items.size())
{
    QByteArray folded;
    for (int i = 0; i < items.size(); ++i) {
        foldInto(folded, items[i]->RecID.toUtf8());
        m_position.insert(folded, i);
    }
}

int ReceivedItems::position(QByteArrayView key)
{
    foldInto(m_key, key);
    const auto found = m_position.constFind(m_key);
    return found == m_position.cend() ? -1 : *found;
}

void ReceivedItems::read(QByteArrayView sentKeys)
{
    std::fill(m_received.begin(), m_received.end(), false);
    while (!sentKeys.isEmpty()) {
        const qsizetype end = sentKeys.indexOf('\x1f');
        const int at = position(end < 0 ? sentKeys : sentKeys.first(end));
        if (at >= 0)
            m_received[size_t(at)] = true;
        if (end < 0)
            break;
        sentKeys = sentKeys.sliced(end + 1);
    }
}

void ReceivedItems::assign(const quint64 *words)
{
    for (size_t i = 0; i < m_received.size(); ++i)
        m_received[i] = words && (words[i / 64] >> (i % 64) & 1);
}
