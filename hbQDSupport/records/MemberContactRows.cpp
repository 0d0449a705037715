#include "hbQDSupport/records/MemberContactRows.h"

#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/JsonList.h"
#include "hbQDSupport/db/Recordset.h"

#include <algorithm>
#include <vector>

namespace MemberContactRows {

namespace {

// Each member's contact row is found by its rowid: one pass over the
// Account index (read in order, no seek) gives the rowid of every account
// the members name, matched as the column compares (NOCASE folds the ASCII
// letters only); a short list seeks each account instead. The rows are then read a chunk of members at a time, one
// bound statement each: the rowids go in as one JSON array joined to their
// rows, so the rows come in the members' order, duplicates kept, an
// unknown account as Nulls. The join's outer loop reads the array in
// order, so no sort is needed; json_each's key is read along and checked,
// so that a database engine that ever read otherwise fails the read
// instead of giving a member another's row, and each row's account is
// checked against its member's, so that a contact changed by another
// program between the two reads is never given in another's place.
constexpr qint64 ChunkSize = 2000;
// A short list in a large file (a few selected members) would pay for the
// whole pass: fewer distinct accounts than a sixteenth of the contacts are
// looked up one by one through the index instead (on a million contacts
// with random accounts the seeks win up to about one in thirteen).
constexpr qint64 SeeksPerPass = 16;

// The hash of the account's bytes as the column compares them; a member's
// account is hashed from its UTF-16 when it is ASCII, as most are.
size_t foldedHash(QByteArrayView bytes)
{
    size_t h = 14695981039346656037ull;
    for (const char c : bytes)
        h = (h ^ uchar(AsciiCase::lowerByte(c))) * 1099511628211ull;
    return h;
}

size_t foldedHash(const QString &text)
{
    size_t h = 14695981039346656037ull;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return foldedHash(QByteArrayView(text.toUtf8()));
        h = (h ^ uchar(AsciiCase::lowerByte(char(c.unicode())))) * 1099511628211ull;
    }
    return h;
}

// Whether the member's account and a stored one (UTF-8) are equal as the
// column compares them.
bool foldedEqual(const QString &account, QByteArrayView stored)
{
    const QChar *units = account.constData();
    const qsizetype n = account.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i].unicode() >= 0x80) {
            const QByteArray utf8 = account.toUtf8();
            if (utf8.size() != stored.size())
                return false;
            for (qsizetype k = i; k < utf8.size(); ++k)
                if (AsciiCase::lowerByte(utf8[k]) != AsciiCase::lowerByte(stored[k]))
                    return false;
            return true;
        }
        if (i >= stored.size() || AsciiCase::lowerByte(char(units[i].unicode())) != AsciiCase::lowerByte(stored[i]))
            return false;
    }
    return n == stored.size();
}

bool foldedEqual(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y && (x >= 0x80 || y >= 0x80 || AsciiCase::lowerByte(char(x)) != AsciiCase::lowerByte(char(y))))
            return false;
    }
    return true;
}

// The members' accounts, each distinct one (as the column compares) once,
// in an open-addressed table of member positions tagged with their hash:
// no allocation per account, the accounts read where the caller holds them.
class MemberRowids
{
public:
    explicit MemberRowids(const QStringList &accounts) : m_accounts(accounts)
    {
        size_t capacity = 16;
        while (capacity < 2 * size_t(accounts.size()))
            capacity *= 2;
        m_mask = capacity - 1;
        m_table.assign(capacity, Entry{});
        m_first.resize(size_t(accounts.size()));
        m_rowid.resize(size_t(accounts.size()));
        m_found.assign(size_t(accounts.size()), false);
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            const QString &account = accounts.at(i);
            const size_t hash = foldedHash(account);
            Entry &entry = find(hash, [&](qint32 member) { return foldedEqual(m_accounts.at(member), account); });
            if (entry.member < 0) {
                entry = {quint32(hash >> 32), qint32(i)};
                ++m_distinct;
            }
            m_first[size_t(i)] = entry.member;
        }
    }
    void read(const std::shared_ptr<db::Connection> &connection)
    {
        if (m_distinct * SeeksPerPass < lastRowid(connection))
            seek(connection);
        else
            pass(connection);
    }
    // The member's row as JSON: its rowid, or null when it has none.
    void appendRowid(QByteArray &json, qsizetype member) const
    {
        const size_t first = size_t(m_first[size_t(member)]);
        json += m_found[first] ? QByteArray::number(m_rowid[first]) : QByteArray("null");
    }
    bool isAccountOf(qsizetype member, QByteArrayView account) const
    {
        return foldedEqual(m_accounts.at(member), account);
    }

private:
    struct Entry
    {
        quint32 tag = 0;
        qint32 member = -1;
    };

    void found(qint32 member, qint64 rowid)
    {
        m_rowid[size_t(member)] = rowid;
        m_found[size_t(member)] = true;
    }
    // A bound on the number of contacts, without counting them.
    static qint64 lastRowid(const std::shared_ptr<db::Connection> &connection)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT max(rowid) FROM qdclients"), connection);
        return rs.Fields(0).toLongLong();
    }
    // Each distinct account looked up through the Account index.
    void seek(const std::shared_ptr<db::Connection> &connection)
    {
        std::vector<qint32> members; // the first member naming each account
        QStringList accounts;
        for (qsizetype i = 0; i < m_accounts.size(); ++i) {
            if (m_first[size_t(i)] == i) {
                members.push_back(qint32(i));
                accounts << m_accounts.at(i);
            }
        }
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT a.key, c.rowid FROM json_each(?) AS a "
                               "JOIN qdclients AS c ON c.Account = a.value"),
                connection, {db::jsonList(accounts)});
        for (; !rs.Eof(); rs.MoveNext())
            found(members.at(size_t(rs.Fields(0).toLongLong())), rs.Fields(1).toLongLong());
    }
    // The whole Account index read in order, each entry matched in the table.
    void pass(const std::shared_ptr<db::Connection> &connection)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT Account, rowid FROM qdclients"), connection);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QByteArrayView account = rs.TextField(0);
            const qint32 member = find(foldedHash(account), [&](qint32 m) {
                return foldedEqual(m_accounts.at(m), account);
            }).member;
            if (member >= 0)
                found(member, rs.Fields(1).toLongLong());
        }
    }

    // The table's entry for the account: a member naming it, or the empty
    // entry where one would go.
    template <class Same>
    Entry &find(size_t hash, Same &&same)
    {
        const auto tag = quint32(hash >> 32);
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            Entry &entry = m_table[at];
            if (entry.member < 0)
                return entry;
            if (entry.tag == tag && same(entry.member))
                return entry;
        }
    }

    const QStringList &m_accounts;
    size_t m_mask = 0;
    std::vector<Entry> m_table;
    qint64 m_distinct = 0; // accounts
    std::vector<qint32> m_first; // by member: the first member naming its account
    std::vector<qint64> m_rowid; // by first member: its contact's rowid, when found
    std::vector<bool> m_found;
};

HbqdError outOfOrder()
{
    return HbqdError(HbqdError::CommandFailed, QStringLiteral("The members were not read in their order."));
}

} // namespace

void read(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
          const QStringList &columns, const QString &changedText, const Row &row)
{
    const qint64 total = accounts.size();
    if (total == 0)
        return;
    const int fields = int(columns.size());
    const QString query = QStringLiteral("SELECT c.") + columns.join(QStringLiteral(", c."))
                          + QStringLiteral(", c.Account, a.key FROM json_each(?) AS a "
                                           "LEFT JOIN qdclients AS c ON c.rowid = a.value");
    MemberRowids rowids(accounts);
    rowids.read(connection);
    std::vector<QByteArrayView> values(static_cast<size_t>(fields));
    QByteArray json;
    for (qint64 first = 0; first < total; first += ChunkSize) {
        const qint64 count = std::min(ChunkSize, total - first);
        json = "[";
        for (qint64 k = first; k < first + count; ++k) {
            if (k > first)
                json += ',';
            rowids.appendRowid(json, k);
        }
        json += ']';
        db::Recordset rs;
        rs.Open(query, connection, {QString::fromLatin1(json)});
        qint64 position = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++position) {
            if (rs.Fields(fields + 1).toLongLong() != position)
                throw outOfOrder();
            const QByteArrayView account = rs.TextField(fields);
            if (!account.isNull() && !rowids.isAccountOf(first + position, account))
                throw HbqdError(HbqdError::CommandFailed, changedText);
            for (int f = 0; f < fields; ++f)
                values[size_t(f)] = rs.TextField(f);
            row(values.data());
        }
        if (position != count)
            throw outOfOrder();
    }
}

} // namespace MemberContactRows
