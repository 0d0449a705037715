#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace db {
class Connection;
}
class ReceivedItems;

// The campaign messages each member account has received, read from the
// campaign's sent rows in one pass and kept in memory, so that a run looks
// each member up here instead of asking the database once per member.
// Accounts compare as the database compares them: ASCII letters without
// regard to case, other bytes as they are. Only messages in the campaign's
// list are kept, one bit each.
class SentItemsByAccount
{
public:
    SentItemsByAccount() = default;
    ~SentItemsByAccount();
    SentItemsByAccount(const SentItemsByAccount &) = delete;
    SentItemsByAccount &operator=(const SentItemsByAccount &) = delete;

    // Reads the campaign's sent rows (any run, any date), placing each by
    // `items`. False, holding nothing, when they would take more than
    // memoryLimit bytes. Throws HbqdError when the database refuses the read.
    bool load(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID, ReceivedItems &items,
              qsizetype memoryLimit);
    // The account's bits, as ReceivedItems::assign takes them; null for an
    // account that received none of the list.
    const quint64 *find(QByteArrayView account);

private:
    // Memory that grows by doubling, in huge pages once large.
    struct Block
    {
        char *data = nullptr;
        size_t size = 0;
        size_t capacity = 0;
    };
    static void reserve(Block &block, size_t capacity);
    static void release(Block &block);

    void clear();
    size_t memoryUsed() const { return m_records.capacity + m_slots.capacity; }
    void fold(QByteArrayView account);
    bool holdsFolded(size_t record) const;
    quint64 *bitsOf(size_t record) const;
    size_t recordAfter(size_t record) const;
    // The slot of the folded account: its record, or the empty slot where it goes.
    quint64 &slotOf(quint32 hash) const;
    quint64 *insert(QByteArrayView account);
    void growSlots();

    size_t m_words = 0; // bit words per account
    // Per account, at a multiple of 8 bytes: the folded key's length (32
    // bits), the key, padding to 8 bytes, then the bit words, so that a
    // look-up reads one place besides the slot.
    Block m_records;
    // Open addressing, a power of two of 64-bit slots: 0 for empty, else the
    // key's hash above the record's offset / 8 + 1.
    Block m_slots;
    size_t m_slotMask = 0;
    size_t m_accounts = 0;
    size_t m_next = 0; // the record after the one met last
    std::vector<char> m_folded; // the account being looked up, folded
    size_t m_foldedSize = 0;
};
