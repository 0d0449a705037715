#include "hbQDSupport/engine/SentItemsByAccount.h"

#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/HugePages.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/engine/CampaignQueries.h"
#include "hbQDSupport/engine/ForwardQuery.h"
#include "hbQDSupport/engine/ReceivedItems.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t FirstSlots = 1024;
constexpr size_t FirstRecordBytes = 64 * 1024;

size_t roundUp8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

// Accounts are often alike but for a few digits: every byte must stir
// every bit of the hash, or the table's neighbouring slots fill up.
quint32 hashOf(const char *p, size_t left)
{
    constexpr quint64 K1 = 0xff51afd7ed558ccdULL, K2 = 0xc4ceb9fe1a85ec53ULL;
    quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(left);
    for (; left >= 8; p += 8, left -= 8) {
        quint64 word;
        memcpy(&word, p, 8);
        h = (h ^ word) * K1;
        h ^= h >> 29;
    }
    quint64 word = 0;
    memcpy(&word, p, left);
    h = (h ^ word) * K2;
    h ^= h >> 33;
    h *= K1;
    h ^= h >> 33;
    h *= K2;
    h ^= h >> 33;
    return quint32(h);
}

} // namespace

SentItemsByAccount::~SentItemsByAccount()
{
    clear();
}

void SentItemsByAccount::reserve(Block &block, size_t capacity)
{
    if (capacity <= block.capacity)
        return;
    capacity = std::max(capacity, block.capacity * 2);
    char *data = HugePages::allocate(capacity);
    if (!data)
        throw std::bad_alloc();
    if (block.size)
        memcpy(data, block.data, block.size);
    std::free(block.data);
    block.data = data;
    block.capacity = capacity;
}

void SentItemsByAccount::release(Block &block)
{
    std::free(block.data);
    block = Block();
}

void SentItemsByAccount::clear()
{
    release(m_records);
    release(m_slots);
    m_slotMask = 0;
    m_accounts = 0;
    m_next = 0;
}

bool SentItemsByAccount::load(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
                              ReceivedItems &items, qsizetype memoryLimit)
{
    clear();
    m_words = size_t(items.size() + 63) / 64;
    reserve(m_records, FirstRecordBytes);
    reserve(m_slots, FirstSlots * sizeof(quint64));
    memset(m_slots.data, 0, FirstSlots * sizeof(quint64));
    m_slots.size = FirstSlots * sizeof(quint64);
    m_slotMask = FirstSlots - 1;

    db::Recordset rs;
    openForwardQuery(connection, CampaignQueries::SentItems, {campaignRecID}, rs);
    // The rows come by message key, so the key's place is looked up once per run of equal keys.
    std::vector<char> lastKey;
    int position = -1;
    bool first = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QByteArrayView account = rs.TextField(0), key = rs.TextField(1);
        // Null matches nothing, and the database's list of keys leaves it out.
        if (account.isNull() || key.isNull())
            continue;
        if (first || size_t(key.size()) != lastKey.size() || memcmp(key.data(), lastKey.data(), lastKey.size()) != 0) {
            first = false;
            lastKey.assign(key.begin(), key.end());
            position = items.position(key);
        }
        if (position < 0)
            continue;
        insert(account)[size_t(position) / 64] |= quint64(1) << (position % 64);
        if (memoryUsed() > size_t(memoryLimit)) {
            clear();
            return false;
        }
    }
    return true;
}

// The form in which two accounts are equal exactly when the database's
// case-blind comparison finds them equal: ASCII capitals made small, and,
// as that comparison stops at a zero byte, every byte after the first zero
// made zero too (the lengths still have to match).
void SentItemsByAccount::fold(QByteArrayView account)
{
    m_foldedSize = size_t(account.size());
    if (m_folded.size() <= m_foldedSize)
        m_folded.resize(m_foldedSize + 1); // never empty: an empty account still has an address
    char *to = m_folded.data();
    for (size_t i = 0; i < m_foldedSize; ++i) {
        const char c = account[qsizetype(i)];
        if (c == 0) {
            memset(to + i, 0, m_foldedSize - i);
            return;
        }
        to[i] = AsciiCase::lowerByte(c);
    }
}

bool SentItemsByAccount::holdsFolded(size_t record) const
{
    quint32 length;
    memcpy(&length, m_records.data + record, sizeof length);
    return length == m_foldedSize && memcmp(m_records.data + record + sizeof length, m_folded.data(), length) == 0;
}

quint64 *SentItemsByAccount::bitsOf(size_t record) const
{
    quint32 length;
    memcpy(&length, m_records.data + record, sizeof length);
    return reinterpret_cast<quint64 *>(m_records.data + record + roundUp8(sizeof length + length));
}

size_t SentItemsByAccount::recordAfter(size_t record) const
{
    return size_t(reinterpret_cast<char *>(bitsOf(record) + m_words) - m_records.data);
}

quint64 &SentItemsByAccount::slotOf(quint32 hash) const
{
    auto *table = reinterpret_cast<quint64 *>(m_slots.data);
    for (size_t slot = hash & m_slotMask;; slot = (slot + 1) & m_slotMask) {
        quint64 &entry = table[slot];
        if (entry == 0 || (quint32(entry >> 32) == hash && holdsFolded(size_t(quint32(entry) - 1) * 8)))
            return entry;
    }
}

const quint64 *SentItemsByAccount::find(QByteArrayView account)
{
    if (m_accounts == 0)
        return nullptr;
    fold(account);
    const quint64 entry = slotOf(hashOf(m_folded.data(), m_foldedSize));
    return entry == 0 ? nullptr : bitsOf(size_t(quint32(entry) - 1) * 8);
}

quint64 *SentItemsByAccount::insert(QByteArrayView account)
{
    fold(account);
    // The rows of one message key come in account order, and each key's
    // accounts are mostly the same ones: the account after the one met last
    // is tried first, which reads the kept accounts in the order they were
    // added instead of all over the table.
    if (m_next < m_records.size && holdsFolded(m_next)) {
        quint64 *bits = bitsOf(m_next);
        m_next = recordAfter(m_next);
        return bits;
    }
    const quint32 hash = hashOf(m_folded.data(), m_foldedSize);
    quint64 *entry = &slotOf(hash);
    if (*entry == 0) {
        // At most three quarters full, so a probe meets an empty slot soon.
        if ((m_accounts + 1) * 4 > (m_slotMask + 1) * 3) {
            growSlots();
            entry = &slotOf(hash);
        }
        const size_t record = m_records.size;
        const size_t bytes = roundUp8(sizeof(quint32) + m_foldedSize) + m_words * sizeof(quint64);
        reserve(m_records, record + bytes);
        char *at = m_records.data + record;
        memset(at, 0, bytes);
        const quint32 length = quint32(m_foldedSize);
        memcpy(at, &length, sizeof length);
        memcpy(at + sizeof length, m_folded.data(), m_foldedSize);
        m_records.size += bytes;
        ++m_accounts;
        *entry = quint64(hash) << 32 | quint64(record / 8 + 1);
    }
    const size_t record = size_t(quint32(*entry) - 1) * 8;
    m_next = recordAfter(record);
    return bitsOf(record);
}

void SentItemsByAccount::growSlots()
{
    const size_t count = (m_slotMask + 1) * 2;
    Block grown;
    reserve(grown, count * sizeof(quint64));
    Block old = m_slots;
    m_slots = grown;
    memset(m_slots.data, 0, count * sizeof(quint64));
    m_slots.size = count * sizeof(quint64);
    m_slotMask = count - 1;
    auto *table = reinterpret_cast<quint64 *>(m_slots.data);
    const auto *from = reinterpret_cast<const quint64 *>(old.data);
    for (size_t i = 0; i < old.size / sizeof(quint64); ++i) {
        if (from[i] == 0)
            continue;
        size_t slot = size_t(from[i] >> 32) & m_slotMask;
        while (table[slot] != 0)
            slot = (slot + 1) & m_slotMask;
        table[slot] = from[i];
    }
    release(old);
}
