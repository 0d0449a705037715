/*
 * Moves each column's value between a record's typed data member and the forms the database, the
 * record XML and the statement builder use, and builds each table's layout. get and set reach the
 * member through the column's address function and cast it by kind, while each conversion switches
 * on the same five kinds. RecordLayout's constructor finds the key and secret columns once and
 * composes the four statement texts with "?" placeholders. In the insert the key's placeholder
 * comes first, then the others in column order; in the update the others come first and the key
 * last, and the bound values must follow that order.
 */
#include "hbQDSupport/records/RecordColumn.h"

#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/RecordBase.h"
#include "hbQDSupport/sql/SQLStatement.h"

using GU = GeneralUtilities;

QVariant RecordColumn::get(const RecordBase &record) const
{
    // The const_cast is needed only because address takes a non-const record; get only reads
    // through the pointer.
    void *p = address(const_cast<RecordBase &>(record));
    switch (kind) {
    case ColumnKind::Text:
        return *static_cast<QString *>(p);
    case ColumnKind::Long:
        return *static_cast<qint32 *>(p);
    case ColumnKind::Integer:
        // fromValue keeps the 16-bit type; a plain QVariant construction would promote the qint16
        // to int.
        return QVariant::fromValue(*static_cast<qint16 *>(p));
    case ColumnKind::Single:
        return *static_cast<float *>(p);
    case ColumnKind::DateTime:
        return *static_cast<QDateTime *>(p);
    }
    // Reached only if kind holds none of the five enumerators; the result is then an invalid
    // QVariant.
    return {};
}

void RecordColumn::set(RecordBase &record, const QVariant &value) const
{
    void *p = address(record);
    switch (kind) {
    case ColumnKind::Text:
        *static_cast<QString *>(p) = value.toString();
        return;
    case ColumnKind::Long:
        *static_cast<qint32 *>(p) = value.value<qint32>();
        return;
    case ColumnKind::Integer:
        *static_cast<qint16 *>(p) = value.value<qint16>();
        return;
    case ColumnKind::Single:
        *static_cast<float *>(p) = value.value<float>();
        return;
    case ColumnKind::DateTime:
        *static_cast<QDateTime *>(p) = value.toDateTime();
        return;
    }
}

QVariant RecordColumn::fromField(const QVariant &field) const
{
    switch (kind) {
    case ColumnKind::Text:
        return GU::NCString(field);
    case ColumnKind::Long:
        return GU::NCLong(field);
    case ColumnKind::Integer:
        return QVariant::fromValue(GU::NCInteger(field));
    case ColumnKind::Single:
        return GU::NCSingle(field);
    case ColumnKind::DateTime:
        return GU::NCDate(field);
    }
    return {};
}

QVariant RecordColumn::fromXmlText(const QString &text) const
{
    switch (kind) {
    case ColumnKind::Text:
        return text;
    case ColumnKind::DateTime:
        return GU::ODBCToDateTime(text);
    default:
        // Numbers are read as the number the text starts with, "." as the
        // decimal separator, then converted as a database value would be.
        return fromField(GU::leadingNumber(text));
    }
}

QString RecordColumn::toXmlText(const QVariant &value) const
{
    switch (kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Long:
    case ColumnKind::Integer:
        // Both integer widths are printed through toLongLong, so a Long and an Integer give the
        // same plain decimal text.
        return QString::number(value.toLongLong());
    case ColumnKind::Single:
        // Machine text: "." whatever the locale, so the reader gets it back.
        return SQLStatement::singleText(value.toFloat());
    case ColumnKind::DateTime:
        return GU::DateTimeToODBC(value.toDateTime());
    }
    return {};
}

void RecordColumn::addTo(SQLStatement &statement, const QVariant &value) const
{
    switch (kind) {
    case ColumnKind::Text:
        // A secret column goes through SetSecretString, so the composed text that failSave logs
        // shows it masked.
        if (secret)
            statement.SetSecretString(savedName, value.toString());
        else
            statement.SetString(savedName, value.toString());
        return;
    case ColumnKind::Long:
        statement.SetLong(savedName, value.value<qint32>());
        return;
    case ColumnKind::Integer:
        statement.SetInteger(savedName, value.value<qint16>());
        return;
    case ColumnKind::Single:
        statement.SetSingle(savedName, value.value<float>());
        return;
    case ColumnKind::DateTime:
        statement.SetTimeStamp(savedName, value);
        return;
    }
}

QVariant RecordColumn::boundValue(const QVariant &value) const
{
    switch (kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Long:
        return value.value<qint32>();
    case ColumnKind::Integer:
        // The value is first read as the member's 16-bit type, then bound as a plain int.
        return int(value.value<qint16>());
    case ColumnKind::Single:
        // The literal's text, which the column's REAL affinity reads with the
        // same conversion as the literal, so no float-to-double digits appear.
        return SQLStatement::singleText(value.value<float>());
    case ColumnKind::DateTime:
        return value.toDateTime(); // bound as the stored text, Null when unset
    }
    return {};
}

RecordLayout::RecordLayout(const QString &tableName, const QString &keyName, const QVector<RecordColumn> &cols)
    : table(tableName), key(keyName), rootTag(tableName.toUpper()), columns(cols)
{
    // Names are matched with case ignored; if more than one column matches the key, the last one
    // wins.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(key, Qt::CaseInsensitive) == 0)
            keyIndex = i;
        if (columns[i].secret) {
            Q_ASSERT(secretIndex < 0); // the store keeps one secret per row
            secretIndex = i;
        }
    }
    // Every later use of keyIndex, including keyColumn(), assumes a key column was found.
    Q_ASSERT(keyIndex >= 0);

    // The key's saved name starts the list so that the insert's first placeholder is the key, as
    // SaveData and RecordInsert bind it.
    QStringList names{columns[keyIndex].savedName}, assignments;
    for (int i = 0; i < columns.size(); ++i) {
        if (i == keyIndex)
            continue;
        names << columns[i].savedName;
        assignments << columns[i].savedName + QStringLiteral(" = ?");
    }
    // The load and key queries use the layout's key name, while the insert and update use each
    // column's savedName. For table t with key K and columns A, K, B: insert is "INSERT INTO t (K,
    // A, B) VALUES (?, ?, ?);" and update is "UPDATE t SET A = ?, B = ? WHERE K = ?;".
    loadQuery = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?;").arg(table, key);
    keyQuery = QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?;").arg(table, key);
    insertStatement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                          .arg(table, names.join(QStringLiteral(", ")),
                               QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    updateStatement = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?;")
                          .arg(table, assignments.join(QStringLiteral(", ")), key);
}

// The first column whose name matches, case ignored, is returned; the pointer stays valid only
// while columns is not changed.
const RecordColumn *RecordLayout::find(const QString &name) const
{
    for (const RecordColumn &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
