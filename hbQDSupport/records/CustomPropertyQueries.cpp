#include "hbQDSupport/records/CustomPropertyQueries.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "common/core/AsciiCase.h"
#include "common/core/DateValues.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/JsonList.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclientscustom.h"

#include <limits>

namespace CustomPropertyQueries {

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
    return found.front();
}

void PropertyTable::read(const Connection &connection)
{
    properties = definitions(connection);
    pickLists.clear();
    for (const CustomProperty &p : properties)
        pickLists.push_back(CustomPropertyQueries::pickList(connection, p));
}

QStringList PropertyTable::pickList(int index) const
{
    return index >= 0 && index < int(pickLists.size()) ? pickLists[index] : QStringList();
}

std::vector<Choice> storedChoices(const Connection &connection, const QString &propertyKey)
{
    db::Recordset rs;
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
    const bool listed = property.FieldType != YesNo && property.FieldListType != ListNotUsed;
    return CustomValueCodec::pickList(property.FieldType, property.FieldListType,
                                      listed ? choices(connection, property.RecID) : QStringList());
}

ValueRows::Pair ValueRows::pairOf(const QString &account, const QString &propertyKey)
{
    return {AsciiCase::fold(account), AsciiCase::fold(propertyKey)};
}

ValueRows::ValueRows(const Connection &connection, const QStringList &accounts)
{
    load(connection, "Account", accounts);
}

ValueRows::ValueRows(const Connection &connection, const OfProperties &properties)
{
    load(connection, "CustomRecID", properties.keys);
}

void ValueRows::load(const Connection &connection, const char *keyColumn, const QStringList &keys)
{
    // One bound JSON array for any number of keys: one statement per load.
    // No sorting: the earliest row of a pair is found by its rowid.
    const QString list = db::jsonList(keys);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT RecID, Account, CustomRecID, TextValue, NumericValue, DateValue, BoolValue, rowid "
                           "FROM qdclientscustom WHERE %1 IN (SELECT value FROM json_each(?));")
                .arg(QLatin1String(keyColumn)),
            connection, QVariantList{list}, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        qdclientscustom &row = m_rows.emplace_back();
        row.RecID = GeneralUtilities::NCString(rs.Fields(0));
        row.Account = GeneralUtilities::NCString(rs.Fields(1));
        row.CustomRecID = GeneralUtilities::NCString(rs.Fields(2));
        row.TextValue = GeneralUtilities::NCString(rs.Fields(3));
        row.NumericValue = GeneralUtilities::NCSingle(rs.Fields(4));
        const QVariant date = rs.Fields(5);
        row.DateValue = date.isNull() ? DateValues::zeroDate() : GeneralUtilities::NCDate(date);
        row.BoolValue = GeneralUtilities::NCLong(rs.Fields(6));
        const qint64 rowid = rs.Fields(7).toLongLong();
        First &first = m_first[pairOf(row.Account, row.CustomRecID)];
        if (!first.row || rowid < first.rowid)
            first = {&row, rowid};
    }
}

ValueRows::~ValueRows() = default;

void ValueRows::remember(const qdclientscustom &row)
{
    // A row written over the pair's first row takes its place; a new row is kept.
    const auto it = m_first.find(pairOf(row.Account, row.CustomRecID));
    if (it != m_first.end() && it->row->RecID == row.RecID) {
        *it->row = row;
        return;
    }
    qdclientscustom &copy = m_rows.emplace_back(row);
    m_first.insert(pairOf(row.Account, row.CustomRecID), {&copy, std::numeric_limits<qint64>::max()});
}

void ValueRows::forget(const QString &account, const QString &propertyKey)
{
    m_first.remove(pairOf(account, propertyKey));
}

const qdclientscustom *ValueRows::find(const QString &account, const QString &propertyKey) const
{
    return m_first.value(pairOf(account, propertyKey)).row;
}

void deleteValue(const Connection &connection, const QString &valueKey)
{
    connection->Execute(QStringLiteral("DELETE FROM qdclientscustom WHERE RecID = ?;"), {valueKey});
}

// Each parameter list is made whole at once: a save writes one per cell, and
// growing a list by appends costs a reallocation each.
void updateValue(const Connection &connection, const qdclientscustom &row)
{
    connection->Execute(QStringLiteral("UPDATE qdclientscustom SET TextValue = ?, NumericValue = ?, DateValue = ?, "
                                       "BoolValue = ? WHERE RecID = ?;"),
                        {row.TextValue, double(row.NumericValue), DateValues::toStoredText(row.DateValue),
                         row.BoolValue, row.RecID});
}

void insertValue(const Connection &connection, idgen &ids, qdclientscustom &row)
{
    row.RecID = ids.GetNextRecordID();
    connection->Execute(QStringLiteral("INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, "
                                       "NumericValue, DateValue, BoolValue) VALUES (?, ?, ?, ?, ?, ?, ?);"),
                        {row.RecID, row.Account, row.CustomRecID, row.TextValue, double(row.NumericValue),
                         DateValues::toStoredText(row.DateValue), row.BoolValue});
}

void insertDefinition(const Connection &connection, idgen &ids, CustomProperty &property)
{
    property.RecID = ids.GetNextRecordID();
    property.Seq = 0;
    connection->Execute(QStringLiteral("INSERT INTO qdcustomfielddef (RecID, Caption, FieldType, FieldListType, Seq) "
                                       "VALUES (?, ?, ?, ?, 0);"),
                        {property.RecID, property.Caption, property.FieldType, property.FieldListType});
}

void updateDefinition(const Connection &connection, const CustomProperty &property)
{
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
    connection->Execute(QStringLiteral("DELETE FROM qdcustomfieldlistdef WHERE CustomRecID = ?;"), {propertyKey});
    connection->Execute(QStringLiteral("DELETE FROM qdclientscustom WHERE CustomRecID = ?;"), {propertyKey});
    connection->Execute(QStringLiteral("DELETE FROM qdcustomfielddef WHERE RecID = ?;"), {propertyKey});
    transaction.commit();
}

void setSequences(const Connection &connection, const std::vector<std::pair<QString, qint32>> &sequences)
{
    db::Transaction transaction(*connection);
    for (const auto &[key, seq] : sequences)
        connection->Execute(QStringLiteral("UPDATE qdcustomfielddef SET Seq = ? WHERE RecID = ?;"), {seq, key});
    transaction.commit();
}

} // namespace CustomPropertyQueries
