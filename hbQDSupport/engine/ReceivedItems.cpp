#include "hbQDSupport/engine/ReceivedItems.h"

#include "hbQDSupport/records/qdmrktcmpitems.h"

#include <algorithm>

namespace {

void foldInto(QByteArray &out, QByteArrayView key)
{
    out.resize(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char c = key[i];
        out[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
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

void ReceivedItems::read(QByteArrayView sentKeys)
{
    std::fill(m_received.begin(), m_received.end(), false);
    while (!sentKeys.isEmpty()) {
        const qsizetype end = sentKeys.indexOf('\x1f');
        foldInto(m_key, end < 0 ? sentKeys : sentKeys.first(end));
        const auto found = m_position.constFind(m_key);
        if (found != m_position.cend())
            m_received[size_t(*found)] = true;
        if (end < 0)
            break;
        sentKeys = sentKeys.sliced(end + 1);
    }
}
