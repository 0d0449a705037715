/*
 * Implements the custom property statements: reads of definitions and choices, single-row writes
 * that take new keys from idgen, and transactions that delete a property or reorder definitions.
 * ValueRows loads the value rows of some accounts or property keys with one statement bound to a
 * JSON array. It keeps only the earliest row by rowid for each account and property pair, indexed
 * in a hash whose keys point into its own deque of rows and compare with ASCII case ignored.
 * remember and forget keep that index in step with what a save loop wrote, and ValueUpdates
 * prepares one update statement and rebinds it for each row.
 */
#include "hbQDSupport/records/CustomPropertyQueries.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/JsonList.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/db/Statement.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclientscustom.h"

#include <limits>

namespace CustomPropertyQueries {

// where is spliced into the statement text and must come with its own placeholders in params; an
// empty where reads every definition.
static std::vector<CustomProperty> readDefinitions(const Connection &connection, const QString &where,
                                                   const QVariantList &params)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT RecID, Caption, FieldType, FieldListType, Seq FROM qdcustomfielddef ") + where
                + QStringLiteral(" ORDER BY Seq, Caption;"),
            connection, params, db::adOpenForwardOnly);
    std::vector<CustomProperty> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        CustomProperty p;
        p.RecID = GeneralUtilities::NCString(rs.Fields(0));
        p.Caption = GeneralUtilities::NCString(rs.Fields(1));
        p.FieldType = GeneralUtilities::NCLong(rs.Fields(2));
        p.FieldListType = GeneralUtilities::NCLong(rs.Fields(3));
        p.Seq = GeneralUtilities::NCLong(rs.Fields(4));
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<CustomProperty> definitions(const Connection &connection)
{
    return readDefinitions(connection, QString(), {});
}

std::optional<CustomProperty> definition(const Connection &connection, const QString &key)
{
    std::vector<CustomProperty> found = readDefinitions(connection, QStringLiteral("WHERE RecID = ?"), {key});
    if (found.empty())
        return std::nullopt;
    // If several rows shared the key, the first in Seq, Caption order would be returned.
    return found.front();
}

void PropertyTable::read(const Connection &connection)
{
    properties = definitions(connection);
    // pickLists is rebuilt beside properties so that pickLists[i] belongs to properties[i]; read
    // issues one choices query per listed property.
    pickLists.clear();
    for (const CustomProperty &p : properties)
        pickLists.push_back(CustomPropertyQueries::pickList(connection, p));
}

QStringList PropertyTable::pickList(int index) const
{
    // An index past either end, e.g. -1 or size(), gives an empty list rather than failing.
    return index >= 0 && index < int(pickLists.size()) ? pickLists[index] : QStringList();
}

std::vector<Choice> storedChoices(const Connection &connection, const QString &propertyKey)
{
    db::Recordset rs;
    // rowid breaks ties between choices of equal Seq, so they keep the order they were stored in.
    rs.Open(QStringLiteral("SELECT RecID, CustomRecID, Seq, TextValue FROM qdcustomfieldlistdef WHERE CustomRecID = ? "
                           "ORDER BY Seq, rowid;"),
            connection, QVariantList{propertyKey}, db::adOpenForwardOnly);
    std::vector<Choice> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({GeneralUtilities::NCString(rs.Fields(0)), GeneralUtilities::NCString(rs.Fields(1)),
                       GeneralUtilities::NCLong(rs.Fields(2)), GeneralUtilities::NCString(rs.Fields(3))});
    return out;
}

QStringList choices(const Connection &connection, const QString &propertyKey)
{
    db::Recordset rs;
    // Unlike storedChoices, ties of Seq are ordered by the text itself.
    rs.Open(QStringLiteral("SELECT TextValue FROM qdcustomfieldlistdef WHERE CustomRecID = ? ORDER BY Seq, TextValue;"),
            connection, QVariantList{propertyKey}, db::adOpenForwardOnly);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext())
        out << GeneralUtilities::NCString(rs.Fields(0));
    return out;
}

QStringList pickList(const Connection &connection, const CustomProperty &property)
{
    using namespace CustomValueCodec;
    // Yes/no properties and those with ListNotUsed skip the query; CustomValueCodec::pickList then
    // builds the offered list.
    const bool listed = property.FieldType != YesNo && property.FieldListType != ListNotUsed;
    return CustomValueCodec::pickList(property.FieldType, property.FieldListType,
                                      listed ? choices(connection, property.RecID) : QStringList());
}

bool ValueRows::Key::equalTexts(const Key &other) const
{
    // Only reached after operator== found equal hashes; the pointed-to texts are compared through
    // AsciiCase, never folded copies.
    return AsciiCase::equal(*account, *other.account) && AsciiCase::equal(*property, *other.property);
}

size_t ValueRows::hashOf(size_t accountHash, size_t propertyHash)
{
    // The property hash is multiplied before the XOR, so the combination is not symmetric in its
    // inputs; the shifts and multiply then spread the bits before qHash mixes in the seed.
    quint64 h = accountHash ^ (propertyHash * 0x9E3779B97F4A7C15ULL);
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return size_t(h);
}

ValueRows::Key ValueRows::keyOf(const QString &account, const QString &propertyKey)
{
    // The key points at the caller's strings, so it serves only the lookup in progress and must
    // never be stored in m_first.
    return {&account, &propertyKey, hashOf(AsciiCase::hash(account), AsciiCase::hash(propertyKey))};
}

ValueRows::ValueRows(const Connection &connection, const QStringList &accounts)
{
    load(connection, "Account", accounts);
}

ValueRows::ValueRows(const Connection &connection, const OfProperties &properties)
{
    load(connection, "CustomRecID", properties.keys);
}

namespace {

// A text field as GeneralUtilities::NCString gives it; a plain text is made
// straight from the file's bytes.
QString stringField(const db::Statement &read, int column)
{
    return read.isText(column) ? QString::fromUtf8(read.text(column)) : GeneralUtilities::NCString(read.value(column));
}

// The texts that repeat from row to row (the account of a contact's rows,
// the property keys), each made and hashed once while it is among the last
// limit texts seen.
class RepeatedTexts
{
public:
    struct Text
    {
        QString text;
        size_t hash = 0;
    };
    explicit RepeatedTexts(qsizetype limit) : m_limit(limit) {}

    // The returned reference holds only until the next call on the same object, since that call
    // may overwrite m_other, clear the cache or grow the hash.
    const Text &of(const db::Statement &read, int column)
    {
        if (!read.isText(column)) // a Null or a number: read as any other field
            return made(m_other, stringField(read, column));
        const QByteArrayView utf8 = read.text(column);
        // fromRawData wraps the row's bytes without copying, only to probe the hash.
        const auto it = m_texts.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (it != m_texts.cend())
            return *it;
        // Reaching the limit empties the whole cache instead of evicting one entry; with limit 64,
        // the 65th distinct account starts a fresh cache.
        if (m_texts.size() >= m_limit)
            m_texts.clear();
        // The stored key is a deep copy made by toByteArray, since utf8 only views the statement's
        // current row.
        return made(m_texts[utf8.toByteArray()], QString::fromUtf8(utf8));
    }

private:
    static const Text &made(Text &t, QString text)
    {
        t.text = std::move(text);
        t.hash = AsciiCase::hash(t.text);
        return t;
    }

    qsizetype m_limit;
    QHash<QByteArray, Text> m_texts;
    // Holds the result of the latest non-text field; each such call overwrites it.
    Text m_other;
};

} // namespace

void ValueRows::load(const Connection &connection, const char *keyColumn, const QStringList &keys)
{
    // One bound JSON array for any number of keys: one statement per load.
    // No sorting: the earliest row of a pair is found by its rowid.
    db::Statement read(*connection,
                       QStringLiteral("SELECT RecID, Account, CustomRecID, TextValue, NumericValue, DateValue, "
                                      "BoolValue, rowid FROM qdclientscustom WHERE %1 IN (SELECT value FROM "
                                      "json_each(?));")
                           .arg(QLatin1String(keyColumn)));
    // With an empty keys list json_each yields nothing, so no row is read.
    read.bind(1, db::jsonList(keys));
    // A separate cache per column, so the property lookup in a step cannot disturb the account
    // reference taken just before it.
    RepeatedTexts accounts(64), properties(1024);
    while (read.next()) {
        const RepeatedTexts::Text &account = accounts.of(read, 1);
        const RepeatedTexts::Text &property = properties.of(read, 2);
        const qint64 rowid = read.integer(7);
        // These pointers are to the caches' texts, valid for this step only; the key stored below
        // points into the kept row instead.
        const Key key{&account.text, &property.text, hashOf(account.hash, property.hash)};
        auto it = m_first.find(key);
        // Rows come unsorted, so a pair's earlier row may arrive second: rowids 9 then 4 keep 4,
        // and 4 then 9 also keep 4 and skip 9.
        if (it != m_first.end() && it->rowid < rowid) {
            // A later row of a pair is not kept; a number out of range in it
            // still fails the read, as for any row read.
            GeneralUtilities::NCSingle(read.value(4));
            GeneralUtilities::NCLong(read.value(6));
            continue;
        }
        // An earlier row of a known pair overwrites the kept row in place, so the stored key's
        // pointers stay valid; a new pair appends to the deque, whose emplace_back never moves
        // existing elements.
        qdclientscustom *row = it != m_first.end() ? it->row : &m_rows.emplace_back();
        row->RecID = stringField(read, 0);
        row->Account = account.text;
        row->CustomRecID = property.text;
        row->TextValue = stringField(read, 3);
        row->NumericValue = GeneralUtilities::NCSingle(read.value(4));
        const QVariant date = read.value(5);
        row->DateValue = date.isNull() ? DateValues::zeroDate() : GeneralUtilities::NCDate(date);
        row->BoolValue = GeneralUtilities::NCLong(read.value(6));
        // A replaced row keeps its entry and records the smaller rowid; a new pair's key is built
        // on the row's own Account and CustomRecID with the hash already computed.
        if (it != m_first.end())
            it->rowid = rowid;
        else
            m_first.insert(Key{&row->Account, &row->CustomRecID, key.hash}, First{row, rowid});
    }
}

ValueRows::~ValueRows() = default;

void ValueRows::remember(const qdclientscustom &row)
{
    // A row written over the pair's first row takes its place; a new row is kept.
    const auto it = m_first.find(keyOf(row.Account, row.CustomRecID));
    // Same pair and same RecID mean the kept row was written: it is copied over in place, unless
    // the caller passed that very object, as the non-const find allows.
    if (it != m_first.end() && it->row->RecID == row.RecID) {
        if (it->row != &row)
            *it->row = row;
        return;
    }
    // QHash::insert replaces any entry of the pair, so the appended copy becomes the pair's row,
    // and the maximal rowid places it after every row read.
    qdclientscustom &copy = m_rows.emplace_back(row);
    const Key key{&copy.Account, &copy.CustomRecID, keyOf(row.Account, row.CustomRecID).hash};
    m_first.insert(key, {&copy, std::numeric_limits<qint64>::max()});
}

void ValueRows::forget(const QString &account, const QString &propertyKey)
{
    // Only the index entry goes; the row stays in m_rows, where find no longer reaches it.
    m_first.remove(keyOf(account, propertyKey));
}

const qdclientscustom *ValueRows::find(const QString &account, const QString &propertyKey) const
{
    const auto it = m_first.constFind(keyOf(account, propertyKey));
    return it == m_first.cend() ? nullptr : it->row;
}

qdclientscustom *ValueRows::find(const QString &account, const QString &propertyKey)
{
    const auto it = m_first.constFind(keyOf(account, propertyKey));
    return it == m_first.cend() ? nullptr : it->row;
}

void deleteValue(const Connection &connection, const QString &valueKey)
{
    connection->Execute(QStringLiteral("DELETE FROM qdclientscustom WHERE RecID = ?;"), {valueKey});
}

void updateValue(const Connection &connection, const qdclientscustom &row)
{
    // Prepares the statement anew on each call; a loop writing many rows should hold one
    // ValueUpdates.
    ValueUpdates(connection).write(row);
}

ValueUpdates::ValueUpdates(const Connection &connection)
    : m_update(*connection, QStringLiteral("UPDATE qdclientscustom SET TextValue = ?, NumericValue = ?, "
                                           "DateValue = ?, BoolValue = ? WHERE RecID = ?;"))
{
}

void ValueUpdates::write(const qdclientscustom &row)
{
    m_update.bind(1, row.TextValue);
    // NumericValue is single precision in the row and widened to double for binding; the date goes
    // in as DateValues' stored text.
    m_update.bind(2, double(row.NumericValue));
    m_update.bind(3, DateValues::toStoredText(row.DateValue));
    m_update.bind(4, qint64(row.BoolValue));
    m_update.bind(5, row.RecID);
    m_update.execute();
}

void insertValue(const Connection &connection, idgen &ids, qdclientscustom &row)
{
    // The new key is written into the row before the insert, so the row holds it even when Execute
    // throws.
    row.RecID = ids.GetNextRecordID();
    connection->Execute(QStringLiteral("INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, "
                                       "NumericValue, DateValue, BoolValue) VALUES (?, ?, ?, ?, ?, ?, ?);"),
                        {row.RecID, row.Account, row.CustomRecID, row.TextValue, double(row.NumericValue),
                         DateValues::toStoredText(row.DateValue), row.BoolValue});
}

void insertDefinition(const Connection &connection, idgen &ids, CustomProperty &property)
{
    property.RecID = ids.GetNextRecordID();
    // Matches the literal 0 in the statement, so the object agrees with the stored row.
    property.Seq = 0;
    connection->Execute(QStringLiteral("INSERT INTO qdcustomfielddef (RecID, Caption, FieldType, FieldListType, Seq) "
                                       "VALUES (?, ?, ?, ?, 0);"),
                        {property.RecID, property.Caption, property.FieldType, property.FieldListType});
}

void updateDefinition(const Connection &connection, const CustomProperty &property)
{
    // setSequences is the only call here that changes Seq.
    connection->Execute(QStringLiteral("UPDATE qdcustomfielddef SET Caption = ?, FieldType = ?, FieldListType = ? "
                                       "WHERE RecID = ?;"),
                        {property.Caption, property.FieldType, property.FieldListType, property.RecID});
}

void deleteChoice(const Connection &connection, const QString &choiceKey)
{
    connection->Execute(QStringLiteral("DELETE FROM qdcustomfieldlistdef WHERE RecID = ?;"), {choiceKey});
}

void updateChoice(const Connection &connection, const Choice &choice)
{
    connection->Execute(QStringLiteral("UPDATE qdcustomfieldlistdef SET Seq = ?, TextValue = ? WHERE RecID = ?;"),
                        {choice.Seq, choice.TextValue, choice.RecID});
}

void insertChoice(const Connection &connection, idgen &ids, Choice &choice)
{
    choice.RecID = ids.GetNextRecordID();
    connection->Execute(QStringLiteral("INSERT INTO qdcustomfieldlistdef (RecID, CustomRecID, Seq, TextValue) "
                                       "VALUES (?, ?, ?, ?);"),
                        {choice.RecID, choice.CustomRecID, choice.Seq, choice.TextValue});
}

void deleteProperty(const Connection &connection, const QString &propertyKey)
{
    db::Transaction transaction(*connection);
    // The choices and the value rows go before the definition row they refer to.
    connection->Execute(QStringLiteral("DELETE FROM qdcustomfieldlistdef WHERE CustomRecID = ?;"), {propertyKey});
    connection->Execute(QStringLiteral("DELETE FROM qdclientscustom WHERE CustomRecID = ?;"), {propertyKey});
    connection->Execute(QStringLiteral("DELETE FROM qdcustomfielddef WHERE RecID = ?;"), {propertyKey});
    transaction.commit();
}

void setSequences(const Connection &connection, const std::vector<std::pair<QString, qint32>> &sequences)
{
    db::Transaction transaction(*connection);
    // Each pair is RecID and Seq; a key with no row updates nothing, and a repeated key ends with
    // its last Seq.
    for (const auto &[key, seq] : sequences)
        connection->Execute(QStringLiteral("UPDATE qdcustomfielddef SET Seq = ? WHERE RecID = ?;"), {seq, key});
    transaction.commit();
}

} // namespace CustomPropertyQueries
