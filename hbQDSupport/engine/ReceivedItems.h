#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QtGlobal>
#include <memory>
#include <vector>

class qdmrktcmpitems;

// Which of a campaign's messages one member has received, read from the
// member row's list of received message keys or from bit words that
// SentItemsByAccount keeps. Keys compare as the database compares them
// (ASCII letters without regard to case); keys of messages not in the
// campaign's list are of no interest.
class ReceivedItems
{
public:
    explicit ReceivedItems(const QList<std::shared_ptr<qdmrktcmpitems>> &items);

    // Takes the member's list: keys separated by char 31, empty or Null for none.
    void read(QByteArrayView sentKeys);
    // Takes one bit per position in the list, 64 to a word; null for none.
    void assign(const quint64 *words);
    // Whether the member has received the message at this position in the list.
    bool has(int item) const { return m_received[size_t(item)]; }

    int size() const { return int(m_received.size()); }
    // The position in the list a received key marks; -1 for a key not in it.
    int position(QByteArrayView key);

private:
    QHash<QByteArray, int> m_position; // folded key -> position in the list
    std::vector<bool> m_received;
    QByteArray m_key; // reused for each key read
};
