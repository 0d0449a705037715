#include "hbQDSupport/records/RecordBase.h"

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/sql/SQLStatement.h"
#include "hbQDSupport/records/SecretStore.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/SupportLogging.h"

std::shared_ptr<db::Connection> RecordBase::Connection()
{
    if (!m_connection)
        m_connection = std::make_shared<db::Connection>();
    return m_connection;
}

bool RecordBase::ConnectionOpen()
{
    return Connection()->State() == 1;
}

QString RecordBase::keyValue() const
{
    return layout().keyColumn().get(*this).toString();
}

bool RecordBase::IsNew() const
{
    return keyValue().trimmed().isEmpty();
}

QString RecordBase::withKey(const QString &head) const
{
    // The key is quoted like any other value, so a key holding a quote is
    // looked up as the text it is and cannot change the statement.
    return head + SQLStatement::Quote(keyValue()) + u';';
}

void RecordBase::fail(const QString &message, const QString &reason)
{
    Error = true;
    ErrorMessage = message;
    ErrorReason = reason;
}

void RecordBase::failSave(const QString &composedSql, const HbqdError &e)
{
    // The user reads why; the statement (secrets masked) is for the debug log.
    qCDebug(lcSupport).noquote() << "Save refused:" << SQLStatement::failureText(composedSql, e.number())
                                 << e.message();
    fail(e.message(), e.message());
}

void RecordBase::LoadDataFromDS(db::Recordset &rs)
{
    if (rs.Eof())
        return;
    for (const RecordColumn &c : layout().columns)
        c.set(*this, c.fromField(rs.Fields(c.name)));
    restoreSecret();
}

// The key is bound to the table's one load statement, prepared once per
// connection (bulk work loads a row per line); the statement text the
// builder would have composed, which ErrorMessage shows, is made only when a
// load fails.
void RecordBase::LoadData()
{
    Error = false;
    const RecordLayout &l = layout();
    db::Recordset rs;
    try {
        rs.Open(l.loadQuery, Connection(), {keyValue()}, db::adOpenForwardOnly);
    } catch (const HbqdError &e) {
        fail(SQLStatement::failureText(withKey(QStringLiteral("SELECT * FROM %1 WHERE %2 = ").arg(l.table, l.key)),
                                       e.number()));
        return;
    }
    try {
        LoadDataFromDS(rs);
    } catch (const HbqdError &) {
        fail(QString()); // the statement worked: it has no failure to show
    }
}

void RecordBase::Delete()
{
    Error = false;
    const RecordLayout &l = layout();
    const QString key = keyValue();
    SQLStatement statement(Connection());
    statement.setSql(withKey(QStringLiteral("DELETE FROM %1 WHERE %2 = ").arg(l.table, l.key)));
    statement.Execute();
    if (statement.Error()) {
        fail(statement.ErrorMessage());
        return;
    }
    dropSecret(key);
}

// The row is written through the table's prepared statements with bound
// values. A refused save puts the database's reason in ErrorMessage; the
// statement text the builder would have composed goes to the debug log, made
// only when a save fails.
bool RecordBase::SaveData()
{
    Error = false;
    ErrorReason.clear();
    const RecordLayout &l = layout();
    // SQLite would take the text only up to the NUL: refused with a reason
    // before any statement runs.
    for (const RecordColumn &c : l.columns) {
        const QVariant value = c.get(*this);
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
            fail(QStringLiteral("Cannot save: the value of %1 holds a NUL character (code 0), which cannot be stored.")
                     .arg(c.name));
            return false;
        }
    }
    const std::shared_ptr<db::Connection> connection = Connection();
    bool inserting = false;
    try {
        inserting = !connection->HasRow(l.keyQuery, {keyValue()});
    } catch (const HbqdError &e) {
        failSave(withKey(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ").arg(l.table, l.key)), e);
        return false;
    }
    if (inserting && !IDGenerator) {
        // Not the statement's failure: its message is empty, as the builder's would be.
        fail(QString());
        return false;
    }
    // The store's copy of the row's secret before this save: an update the
    // database refuses must not leave a new secret behind.
    std::optional<QString> heldSecret;
    QVariantList values;
    values.reserve(l.columns.size());
    if (inserting) {
        l.keyColumn().set(*this, IDGenerator->GetNextRecordID());
        values << keyValue();
    } else if (l.secretIndex >= 0) {
        heldSecret = SecretStore::read(l.table, keyValue());
    }
    for (int i = 0; i < l.columns.size(); ++i)
        if (i != l.keyIndex)
            values << l.columns[i].boundValue(savedValue(i));
    if (!inserting)
        values << keyValue();
    try {
        connection->Execute(inserting ? l.insertStatement : l.updateStatement, values);
    } catch (const HbqdError &e) {
        failSave(composedSave(inserting), e);
        if (heldSecret)
            SecretStore::write(l.table, keyValue(), *heldSecret);
        else
            dropSecret(keyValue());
        return false;
    }
    return true;
}

void RecordBase::Copy(const RecordBase &source)
{
    const RecordLayout &from = source.layout();
    for (const RecordColumn &c : layout().columns) {
        const RecordColumn *s = from.find(c.name);
        if (!s)
            throw HbqdError(HbqdError::PropertyMissing,
                            QStringLiteral("Object doesn't support this property or method"));
        c.set(*this, c.fromField(s->get(source)));
    }
}

QVariant RecordBase::savedValue(int column)
{
    const RecordLayout &l = layout();
    const QVariant value = l.columns[column].get(*this);
    if (column != l.secretIndex)
        return value;
    // The secret store holds it when one answers and the column stays empty;
    // otherwise the column holds it and the file is made private.
    if (SecretStore::write(l.table, keyValue(), value.toString()))
        return QString();
    if (!value.toString().isEmpty())
        SecretStore::protectDatabaseFile(Connection()->FileName());
    return value;
}

QString RecordBase::composedSave(bool inserting) const
{
    const RecordLayout &l = layout();
    SQLStatement statement;
    if (inserting) {
        statement.setSql(QStringLiteral("INSERT INTO %1 (?) VALUES (?);").arg(l.table));
        statement.SetString(l.keyColumn().savedName, keyValue());
    } else {
        statement.setSql(withKey(QStringLiteral("UPDATE %1 SET ? WHERE %2 = ").arg(l.table, l.key)));
    }
    // The secret column's value reads as asterisks whatever it holds.
    for (int i = 0; i < l.columns.size(); ++i)
        if (i != l.keyIndex)
            l.columns[i].addTo(statement, l.columns[i].get(*this));
    return statement.Sql();
}

// A secret column left empty in the row is held by the secret store; a
// non-empty column was written when no store answered and is the newer value.
void RecordBase::restoreSecret()
{
    const RecordLayout &l = layout();
    if (l.secretIndex < 0 || IsNew())
        return;
    const RecordColumn &c = l.columns[l.secretIndex];
    if (!c.get(*this).toString().isEmpty())
        return;
    if (const std::optional<QString> secret = SecretStore::read(l.table, keyValue()))
        c.set(*this, *secret);
}

void RecordBase::dropSecret(const QString &key)
{
    if (layout().secretIndex >= 0 && !key.trimmed().isEmpty())
        SecretStore::remove(layout().table, key);
}
